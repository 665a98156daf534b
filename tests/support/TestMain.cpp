#include "tests/support/TestSetUp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrepareTestProcess(&argc, argv);
    return RunTestsReportingSkips();
}
