#pragma once

#include <QString>

class QWidget;

// "class 'object name' titled 'title'" and, for a message box, its text: how the test support names a dialog or
// menu that nobody answered.
QString DescribeWidget(const QWidget& widget);
