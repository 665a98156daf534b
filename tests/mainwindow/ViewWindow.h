#pragma once

#include "mainwindow/VelmoraKR.h"
#include "platform/settings/Settings.h"
#include "tests/mainwindow/TestView.h"
#include "tests/mvc/support/FakeController.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>

// A main window of one edition whose test edition table makes the base view under test and, over it, the scripted
// controller, wired to the view as the program's controller wires itself.
class ViewWindow {
public:
    // Makes the view under test on the window's form; by default a plain TestView.
    using ViewMaker = std::function<std::shared_ptr<TestView>(Ui::VelmoraKRClass*, VelmoraKR*)>;

    explicit ViewWindow(int edition = 0, ViewMaker makeView = {});

    VelmoraKR& Window() { return *window_; }
    TestView& View() { return *view_; }
    FakeController& Controller() { return *controller_; }
    Ui::VelmoraKRClass& Form() { return *form_; }

private:
    // The view's dialogs manager makes the default cases folder; here, not beside the shared test binaries.
    TempFolder casesParent_;
    Settings::ScopedDefaultCasesParent defaultCases_ { casesParent_.Path() };
    TestView* view_ = nullptr;
    FakeController* controller_ = nullptr;
    Ui::VelmoraKRClass* form_ = nullptr;
    std::unique_ptr<VelmoraKR> window_;
};
