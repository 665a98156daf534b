#include "mainwindow/MenuButton.h"

MenuButton::MenuButton(QWidget* parent)
    : QPushButton(parent)
{
}

MenuButton::~MenuButton() = default;

bool MenuButton::event(QEvent* event)
{
    return QPushButton::event(event);
}
