#include "model/EngineProcess.h"
#include "tests/support/TestSetUp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrepareTestProcess(&argc, argv);
    // As the program makes it, before a test starts a thread.
    const Model::EngineProcess engine;
    return RunTestsReportingSkips();
}
