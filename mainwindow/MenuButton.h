#pragma once

#include <QPushButton>

class QMenu;

// The push button of the header's four menus. It behaves as a plain push button; its own type marks the buttons
// onto which the view hangs the drop-down menus.
class MenuButton : public QPushButton {
public:
    explicit MenuButton(QWidget* parent = nullptr);
    ~MenuButton() override;

protected:
    bool event(QEvent* event) override;
};

// Keeps a header button's drop-down menu inside the button's window: the header's buttons sit at its right edge, and
// a menu wider than the room right of its button would run past the window. Such a menu ends at the button's right
// edge instead, and never starts left of the window.
void KeepMenuInsideWindow(QMenu& menu, const QPushButton& button);
