// A termination signal to a process whose database engine is loaded: the engine catches it, and the process must
// still end, also when the engine's close never ends. The case is opened in a child process, which the test then
// signals. The test's own process never loads the engine (a fork copies none of its threads), so every check that
// needs it runs in a child too.
#include "tests/model/CaseFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <ibase.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class EngineSignalsTest : public CaseFixture {
protected:
    // Opens the case in a child, runs `prepare` there, sends SIGTERM and returns the child's status and how long it
    // took to end; the test fails when it outlives a minute.
    std::pair<int, qint64> StatusAfterSigterm(const std::function<void()>& prepare)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const auto database = OpenEmptyCase(CasePath());
            prepare();
            const char opened = database->IsOpen() ? 'o' : 'f';
            if (::write(ready[1], &opened, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        EXPECT_EQ(::read(ready[0], &opened, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(opened, 'o');

        ::kill(child, SIGTERM);
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        while (::waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waited.elapsed() >= 60000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "SIGTERM left the process running";
        }
        return {status, waited.elapsed()};
    }

    void ExpectEndedBySigtermAndCaseOpensAgain(const int status)
    {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        const pid_t child = ::fork();
        if (child == 0) {
            bool opened = false;
            {
                Model::DatabaseModel database(nullptr);
                opened = database.Open(CasePath(), 9);
            }
            ::_exit(opened ? 0 : 1);
        }
        int openStatus = 0;
        ::waitpid(child, &openStatus, 0);
        EXPECT_TRUE(WIFEXITED(openStatus) && WEXITSTATUS(openStatus) == 0) << "the case did not open again";
    }
};

TEST_F(EngineSignalsTest, SigtermEndsAProcessWithAnOpenCase)
{
    ExpectEndedBySigtermAndCaseOpensAgain(StatusAfterSigterm([] {}).first);
}

int NeverConfirm(const int, const int, void*)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(EngineSignalsTest, SigtermEndsTheProcessWhenTheEnginesCloseNeverEnds)
{
    const auto [status, elapsed] = StatusAfterSigterm([] {
        ISC_STATUS_ARRAY result = {};
        fb_shutdown_callback(result, &NeverConfirm, fb_shut_confirmation, nullptr);
    });
    EXPECT_GE(elapsed, 9000);
    ExpectEndedBySigtermAndCaseOpensAgain(status);
}

} // namespace
