#include "tests/support/TestApplication.h"

QCoreApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "vkr_tests";
    static char* argv[] = { name, nullptr };
    // Made once and kept to the end of the process, like the program's own.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}
