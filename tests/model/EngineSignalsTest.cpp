// A termination signal to a process whose database engine is loaded: the engine catches it, and the process must
// still end. The case is opened in a child process, which the test then signals.
#include "tests/model/CaseFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class EngineSignalsTest : public CaseFixture {};

TEST_F(EngineSignalsTest, SigtermEndsAProcessWithAnOpenCase)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const auto database = OpenEmptyCase(CasePath());
        const char opened = database->IsOpen() ? 'o' : 'f';
        if (::write(ready[1], &opened, 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(opened, 'o');

    ::kill(child, SIGTERM);
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waited.elapsed() >= 60000) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "SIGTERM left the process running";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    // The engine closed the case before the end: it opens again.
    Model::DatabaseModel database(nullptr);
    EXPECT_TRUE(database.Open(CasePath(), 9));
}

} // namespace
