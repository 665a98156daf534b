#include "tests/mainwindow/ViewWindow.h"

ViewWindow::ViewWindow(int edition, ViewMaker makeView)
{
    if (!makeView)
        makeView = [](Ui::VelmoraKRClass* form, VelmoraKR* window) { return std::make_shared<TestView>(form, window, 0); };
    EditionTable table;
    EditionEntry& entry = table.at(static_cast<size_t>(edition));
    entry.makeView = [this, makeView](Ui::VelmoraKRClass* form, VelmoraKR* window) {
        std::shared_ptr<TestView> view = makeView(form, window);
        view_ = view.get();
        form_ = form;
        return view;
    };
    entry.makeController = [this](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView* view) {
        auto controller = std::make_shared<FakeController>(view);
        controller_ = controller.get();
        // The view reads the export's outcome from the scripted export manager, not the program's.
        view_->SetExportErrorText([exporter = &controller->exporter] { return exporter->GetErrorText(); });
        return FakeController::Handle(controller);
    };
    window_ = std::make_unique<VelmoraKR>(edition, nullptr, Qt::WindowFlags(), table);
}
