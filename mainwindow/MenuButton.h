#pragma once

#include <QPushButton>

// The push button of the header's four menus. It behaves as a plain push button; its own type marks the buttons
// onto which the view hangs the drop-down menus.
class MenuButton : public QPushButton {
public:
    explicit MenuButton(QWidget* parent = nullptr);
    ~MenuButton() override;

protected:
    bool event(QEvent* event) override;
};
