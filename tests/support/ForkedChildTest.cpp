// A child forked by a test that had already failed reports only the checks that failed in the child itself.
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Failure { None, NonFatal, Fatal };

const char* Name(const Failure failure)
{
    switch (failure) {
    case Failure::None:
        return "none";
    case Failure::NonFatal:
        return "a non-fatal failure";
    case Failure::Fatal:
        return "a fatal failure";
    }
    return "?";
}

void Fail(const Failure failure)
{
    if (failure == Failure::NonFatal)
        ADD_FAILURE() << "meant";
    else if (failure == Failure::Fatal)
        [] { FAIL() << "meant"; }();
}

// What the child says of itself: 2 a fatal failure of its own, 1 a non-fatal one, 0 none.
int OwnFailureStatus()
{
    return ChildCheckHasFailedFatally() ? 2 : ChildCheckHasFailed() ? 1 : 0;
}

int StatusOf(const pid_t child)
{
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A test process of its own (its failures, meant ones, never reach this test) fails as the row says, then forks a
// child that fails as the row says; the child's status.
int ChildStatusAfter(const Failure inTheTest, const Failure inTheChild)
{
    const pid_t test = ::fork();
    if (test == 0) {
        // The meant failures would only fill the suite's output.
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        Fail(inTheTest);
        const pid_t child = ForkChild();
        if (child == 0) {
            Fail(inTheChild);
            ::_exit(OwnFailureStatus());
        }
        ::_exit(StatusOf(child) & 0xff);
    }
    return StatusOf(test);
}

TEST(ForkedChildTest, AChildReportsOnlyTheChecksThatFailedInIt)
{
    for (const Failure inTheTest : { Failure::None, Failure::NonFatal, Failure::Fatal })
        for (const Failure inTheChild : { Failure::None, Failure::NonFatal, Failure::Fatal }) {
            SCOPED_TRACE(std::string("in the test: ") + Name(inTheTest) + ", in the child: " + Name(inTheChild));
            EXPECT_EQ(ChildStatusAfter(inTheTest, inTheChild), static_cast<int>(inTheChild));
        }
}

} // namespace
