/*
 * An event filter moves a header button's menu back inside the window when the menu's Show event
 * arrives. MenuButton itself passes its events on to QPushButton unchanged.
 */
#include "mainwindow/MenuButton.h"

#include <QEvent>
#include <QMenu>

#include <algorithm>

namespace {

// Moves its menu each time the menu shows, before it appears.
class MenuInsideWindow : public QObject {
public:
    MenuInsideWindow(QMenu& menu, const QPushButton& button)
        : QObject(&menu)
        , button_(button)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // By the Show event the menu has its size and place, so Place can measure it.
        if (event->type() == QEvent::Show)
            Place(*static_cast<QMenu*>(watched));
        return false;
    }

private:
    void Place(QMenu& menu) const
    {
        const QWidget& window = *button_.window();
        const int windowLeft = window.mapToGlobal(QPoint(0, 0)).x();
        const int windowRight = windowLeft + window.width();
        const QRect shown = menu.geometry();
        if (shown.x() + shown.width() <= windowRight)
            return;
        const int buttonRight = button_.mapToGlobal(QPoint(button_.width(), 0)).x();
        // With a window from 100 to 900, a button ending at 880 and a 200 wide menu at 850, the
        // menu moves to 680.
        menu.move(std::max(windowLeft, buttonRight - shown.width()), shown.y());
    }

    // Held by reference: the button must live as long as its menu can show.
    const QPushButton& button_;
};

} // namespace

MenuButton::MenuButton(QWidget* parent)
    : QPushButton(parent)
{
}

MenuButton::~MenuButton() = default;

bool MenuButton::event(QEvent* event)
{
    return QPushButton::event(event);
}

void KeepMenuInsideWindow(QMenu& menu, const QPushButton& button)
{
    menu.installEventFilter(new MenuInsideWindow(menu, button));
}
