#pragma once

class QStyle;
class QWidget;

// The process's one "plastique" style, made on first use and owned by the application object, or null when
// Qt's style plug-in is missing. One shared object: a style made per widget would never be freed.
QStyle* PlastiqueStyle();

// Gives the widget the "plastique" style; without the plug-in the widget keeps the application's style.
void ApplyPlastiqueStyle(QWidget& widget);
