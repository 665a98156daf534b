/*
 * Sets the platform variable before the static QApplication is constructed, since that is when Qt
 * reads it.
 */
#include "fuzz/support/GuiApplication.h"

#include <QApplication>

void EnsureGuiApplication()
{
    // Static, as QApplication refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static const bool platformChosen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)platformChosen;
    static QApplication application(argc, argv);
}
