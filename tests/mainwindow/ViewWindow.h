#pragma once

#include "mainwindow/VelmoraKR.h"
#include "platform/settings/Settings.h"
#include "tests/mainwindow/TestView.h"
#include "tests/mvc/support/FakeController.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Whether the view reads the export's outcome through a function the test gives it.
template <class View, class = void> struct TakesExportErrorText : std::false_type {
};
template <class View>
struct TakesExportErrorText<View, std::void_t<decltype(std::declval<View&>().SetExportErrorText(std::function<QString()>()))>>
    : std::true_type {
};

// A main window of one edition whose test edition table makes the view under test and, over it, the scripted
// controller (the base one or an edition's), wired to the view as the program's controller wires itself.
template <class ViewClass, class ControllerClass = FakeController> class FakeControlledWindow {
public:
    // Makes the view under test on the window's form; by default the view class itself, the base view with the
    // cases-folder mode 0.
    using ViewMaker = std::function<std::shared_ptr<ViewClass>(Ui::VelmoraKRClass*, VelmoraKR*)>;

    explicit FakeControlledWindow(int edition = 0, ViewMaker makeView = {})
    {
        if (!makeView)
            makeView = [](Ui::VelmoraKRClass* form, VelmoraKR* window) {
                if constexpr (std::is_constructible_v<ViewClass, Ui::VelmoraKRClass*, VelmoraKR*, int>)
                    return std::make_shared<ViewClass>(form, window, 0);
                else
                    return std::make_shared<ViewClass>(form, window);
            };
        EditionTable table;
        EditionEntry& entry = table.at(static_cast<size_t>(edition));
        entry.makeView = [this, makeView](Ui::VelmoraKRClass* form, VelmoraKR* window) {
            std::shared_ptr<ViewClass> view = makeView(form, window);
            view_ = view.get();
            form_ = form;
            return view;
        };
        entry.makeController = [this](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView* view) {
            auto controller = std::make_shared<ControllerClass>(view);
            controller_ = controller.get();
            // The view reads the export's outcome from the scripted export manager, not the program's.
            if constexpr (TakesExportErrorText<ViewClass>::value)
                view_->SetExportErrorText([exporter = &controller->exporter] { return exporter->GetErrorText(); });
            return FakeController::Handle(controller);
        };
        window_ = std::make_unique<VelmoraKR>(edition, nullptr, Qt::WindowFlags(), table);
    }

    VelmoraKR& Window() { return *window_; }
    ViewClass& View() { return *view_; }
    ControllerClass& Controller() { return *controller_; }
    Ui::VelmoraKRClass& Form() { return *form_; }

private:
    // The view's dialogs manager makes the default cases folder; here, not beside the shared test binaries.
    TempFolder casesParent_;
    Settings::ScopedDefaultCasesParent defaultCases_ { casesParent_.Path() };
    ViewClass* view_ = nullptr;
    ControllerClass* controller_ = nullptr;
    Ui::VelmoraKRClass* form_ = nullptr;
    std::unique_ptr<VelmoraKR> window_;
};

// The base view's window, made once for every test.
extern template class FakeControlledWindow<TestView>;
using ViewWindow = FakeControlledWindow<TestView>;
