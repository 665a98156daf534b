#include "tests/plugins/TestApplication.h"

QCoreApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "plugin_tests";
    static char* argv[] = { name, nullptr };
    // Made once and kept to the end of the process, like the program's own.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    return *application;
}
