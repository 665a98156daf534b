#include "widgets/ModalSeam.h"

#include "platform/process/ProgramQuit.h"
#include "widgets/CompletionLists.h"

#include <QDialog>
#include <QMenu>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Modal runs happen on the GUI thread only, so the handlers need no lock.
ModalHandler& CurrentModalHandler()
{
    static ModalHandler handler;
    return handler;
}

MenuHandler& CurrentMenuHandler()
{
    static MenuHandler handler;
    return handler;
}

std::vector<const QWidget*>& WidgetsWithHandler()
{
    static std::vector<const QWidget*> widgets;
    return widgets;
}

// Marks the widget as handed to a handler for the length of the call; handlers may nest.
class WithHandler {
public:
    explicit WithHandler(const QWidget& widget)
        : widget_(&widget)
    {
        WidgetsWithHandler().push_back(widget_);
    }
    ~WithHandler()
    {
        auto& widgets = WidgetsWithHandler();
        widgets.erase(std::find(widgets.begin(), widgets.end(), widget_));
    }
    WithHandler(const WithHandler&) = delete;
    WithHandler& operator=(const WithHandler&) = delete;

private:
    const QWidget* widget_;
};

} // namespace

namespace {

int RunWithHandler(QDialog& dialog)
{
    // A loop begun after the quit would not end with it: the program would wait for an answer nobody gives.
    if (Platform::ProgramQuitAsked())
        return QDialog::Rejected;
    // A copy, so that a handler that installs another one for a nested dialog stays alive while it runs.
    const ModalHandler handler = CurrentModalHandler();
    if (!handler)
        return dialog.exec();
    WithHandler marked(dialog);
    return handler(dialog);
}

} // namespace

int RunModal(QDialog& dialog)
{
    const int result = RunWithHandler(dialog);
    ReleaseCompletionLists(dialog);
    return result;
}

QAction* RunMenu(QMenu& menu, const QPoint& position)
{
    if (Platform::ProgramQuitAsked())
        return nullptr;
    const MenuHandler handler = CurrentMenuHandler();
    if (!handler)
        return menu.exec(position);
    WithHandler marked(menu);
    return handler(menu, position);
}

bool IsWithHandler(const QWidget* widget)
{
    const auto& widgets = WidgetsWithHandler();
    return widget && std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

ScopedModalHandler::ScopedModalHandler(ModalHandler handler)
    : previous_(std::exchange(CurrentModalHandler(), std::move(handler)))
{
}

ScopedModalHandler::~ScopedModalHandler()
{
    CurrentModalHandler() = std::move(previous_);
}

ScopedMenuHandler::ScopedMenuHandler(MenuHandler handler)
    : previous_(std::exchange(CurrentMenuHandler(), std::move(handler)))
{
}

ScopedMenuHandler::~ScopedMenuHandler()
{
    CurrentMenuHandler() = std::move(previous_);
}
