#pragma once

#include "mainwindow/MVC_View_KRBOX.h"
#include "mainwindow/VelmoraKR.h"
#include "platform/settings/Settings.h"
#include "tests/mvc/support/FakeKrboxController.h"
#include "tests/support/TempFolder.h"

#include <memory>

// A main window of the KRBOX edition with the edition's view and, over it, the scripted KRBOX controller, wired to
// the view as the program's KRBOX controller wires itself.
class KrboxWindow {
public:
    KrboxWindow();

    VelmoraKR& Window() { return *window_; }
    ModelViewController::MVC_View_KRBOX& View() { return *view_; }
    FakeKrboxController& Controller() { return *controller_; }
    Ui::VelmoraKRClass& Form() { return *form_; }

private:
    // The view's dialogs manager makes the default cases folder; here, not beside the shared test binaries.
    TempFolder casesParent_;
    Settings::ScopedDefaultCasesParent defaultCases_ { casesParent_.Path() };
    ModelViewController::MVC_View_KRBOX* view_ = nullptr;
    FakeKrboxController* controller_ = nullptr;
    Ui::VelmoraKRClass* form_ = nullptr;
    std::unique_ptr<VelmoraKR> window_;
};
