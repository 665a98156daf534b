#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct FailedChecks {
    int any = 0;
    int fatal = 0;
};

// The checks made so far where gtest records them now: in the test, or around it (a suite's set-up, the program's).
const ::testing::TestResult& CurrentResult()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (const ::testing::TestInfo* test = unit.current_test_info())
        return *test->result();
    if (const ::testing::TestSuite* suite = unit.current_test_suite())
        return suite->ad_hoc_test_result();
    return unit.ad_hoc_test_result();
}

FailedChecks CountFailedChecks()
{
    const ::testing::TestResult& result = CurrentResult();
    FailedChecks counted;
    for (int part = 0; part < result.total_part_count(); ++part) {
        const ::testing::TestPartResult& check = result.GetTestPartResult(part);
        counted.any += check.failed() ? 1 : 0;
        counted.fatal += check.fatally_failed() ? 1 : 0;
    }
    return counted;
}

// In a child, the parent's failed checks at the fork; in the test's own process none.
FailedChecks failedBeforeFork;

} // namespace

pid_t ForkChild()
{
    const FailedChecks before = CountFailedChecks();
    const pid_t child = ::fork();
    if (child == 0)
        failedBeforeFork = before;
    return child;
}

bool ChildCheckHasFailed()
{
    return CountFailedChecks().any > failedBeforeFork.any;
}

bool ChildCheckHasFailedFatally()
{
    return CountFailedChecks().fatal > failedBeforeFork.fatal;
}

void LeaveChild(const int status)
{
    ::_exit(ChildCheckHasFailed() ? ChildCheckFailed : status);
}
