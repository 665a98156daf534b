/*
 * Returns the process's QApplication and makes it when no application object exists yet.
 */
#include "tests/mvc/support/GuiApplication.h"

#include <cstdio>
#include <cstdlib>

QApplication& GuiApplication()
{
    // Static because QApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "vkr_tests";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) {
        std::fputs("A test made an application object without widgets before it needed one.\n", stderr);
        std::abort();
    }
    return *application;
}
