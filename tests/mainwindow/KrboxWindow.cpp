/*
 * Builds a main window whose edition table has one slot filled in, so that the window makes the
 * real view and a scripted controller through its own factories while the fixture keeps pointers
 * to them.
 */
#include "tests/mainwindow/KrboxWindow.h"

namespace {

constexpr int KrboxEdition = 2;

} // namespace

KrboxWindow::KrboxWindow()
{
    EditionTable table;
    EditionEntry& entry = table.at(KrboxEdition);
    entry.makeView = [this](Ui::VelmoraKRClass* form, VelmoraKR* window) {
        auto view = std::make_shared<ModelViewController::MVC_View_KRBOX>(form, window);
        // An observing pointer: the returned shared pointer carries the ownership.
        view_ = view.get();
        form_ = form;
        return view;
    };
    entry.makeController = [this](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView* view) {
        auto controller = std::make_shared<FakeKrboxController>(view);
        controller_ = controller.get();
        return FakeController::Handle(controller);
    };
    window_ = std::make_unique<VelmoraKR>(KrboxEdition, nullptr, Qt::WindowFlags(), table);
}
