#pragma once

#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>

// The window's named parts, as the form names them. A part that is missing throws std::runtime_error, which
// fails the step that asked for it.
template <typename Part> Part& FindPart(QWidget& window, const char* name)
{
    Part* part = window.findChild<Part*>(QLatin1String(name));
    if (!part)
        throw std::runtime_error(std::string("the window has no ") + Part::staticMetaObject.className() + " named " + name);
    return *part;
}
