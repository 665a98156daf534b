#pragma once

class QString;
class QWidget;

// Sets the widget's style sheet in place of the one its form set. Qt 5.15 keeps the parsed form of a widget's
// sheet until the widget is polished, so a second sheet set before that (as a constructor does after setupUi)
// is stored but never drawn while any other widget uses a sheet (measured: such a dialog showed its form's
// background).
void ReplaceStyleSheet(QWidget& widget, const QString& sheet);
