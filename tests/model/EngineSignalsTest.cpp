// A termination signal to a process whose database engine is loaded: the engine catches it, and the process must
// still end, also when the engine's close never ends. The case is opened in a child process, which the test then
// signals. The test's own process never loads the engine (a fork copies none of its threads), so every check that
// needs it runs in a child too.
#include "model/EngineSignals.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/SleepUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <ibase.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class EngineSignalsTest : public CaseFixture {
protected:
    // Runs `open` in a child, which keeps what it opened and waits for a signal once it has answered; the test fails
    // when the open's outcome is not `expectOpened`, or a check failed in the child ('x').
    static pid_t StartChild(const std::function<bool()>& open, const bool expectOpened)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ForkChild();
        if (child == 0) {
            ::close(ready[0]);
            const bool opened = open();
            const char answer = ChildCheckHasFailed() ? 'x' : opened ? 'o' : 'f';
            if (::write(ready[1], &answer, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        EXPECT_EQ(::read(ready[0], &opened, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(opened, expectOpened ? 'o' : 'f');
        return child;
    }

    // StartChild, then SIGTERM: the child's status and how long it took to end; the test fails when it outlives a
    // minute.
    static std::pair<int, qint64> StatusAfterSigterm(const std::function<bool()>& open, const bool expectOpened = true)
    {
        const pid_t child = StartChild(open, expectOpened);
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
        return { status, waited.elapsed() };
    }

    // The empty case opened in the child, which keeps it open until it ends.
    std::function<bool()> OpenTheEmptyCase(const std::function<void()>& prepare = [] {})
    {
        return [this, prepare] {
            childDatabase_ = OpenEmptyCase(CasePath());
            prepare();
            return childDatabase_->IsOpen();
        };
    }

    std::unique_ptr<Model::DatabaseModel> childDatabase_;

    void ExpectEndedBySigtermAndCaseOpensAgain(const int status)
    {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        const pid_t child = ForkChild();
        if (child == 0) {
            bool opened = false;
            {
                Model::DatabaseModel database(nullptr);
                opened = database.Open(CasePath(), 9);
            }
            LeaveChild(opened ? 0 : 1);
        }
        int openStatus = 0;
        ::waitpid(child, &openStatus, 0);
        EXPECT_TRUE(WIFEXITED(openStatus) && WEXITSTATUS(openStatus) == 0) << "the case did not open again";
    }
};

TEST_F(EngineSignalsTest, SigtermEndsAProcessWithAnOpenCase)
{
    ExpectEndedBySigtermAndCaseOpensAgain(StatusAfterSigterm(OpenTheEmptyCase()).first);
}

int NeverConfirm(const int, const int, void*)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(EngineSignalsTest, SigtermEndsTheProcessWhenTheEnginesCloseNeverEnds)
{
    const auto [status, elapsed] = StatusAfterSigterm(OpenTheEmptyCase([] {
        ISC_STATUS_ARRAY result = {};
        fb_shutdown_callback(result, &NeverConfirm, fb_shut_confirmation, nullptr);
    }));
    EXPECT_GE(elapsed, 9000);
    ExpectEndedBySigtermAndCaseOpensAgain(status);
}

// A failed open has loaded the engine too, whose handlers then swallow the signal unless they are guarded.
TEST_F(EngineSignalsTest, SigtermEndsAProcessWhoseOpenFailed)
{
    const struct {
        const char* name;
        std::function<pid_t()> prepare; // the process that holds the case, or 0
    } cases[] = {
        { "a text file named as a case",
            [this] {
                QFile text(CasePath());
                EXPECT_TRUE(text.open(QIODevice::WriteOnly) && text.write("no case, only text\n") > 0);
                return pid_t(0);
            } },
        { "a case that another process holds", [this] { return StartChild(OpenTheEmptyCase(), true); } },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        QFile::remove(CasePath());
        const pid_t holder = item.prepare();
        const auto [status, elapsed] = StatusAfterSigterm(
            [this] {
                Model::DatabaseModel database(nullptr);
                return database.Open(CasePath(), 9);
            },
            false);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        // After a failed attachment the engine's own close may never start: then the 10-second deadline ends the
        // process, a few scheduling moments past the signal on a busy machine. Unguarded, it would never end.
        EXPECT_LT(elapsed, 12000);
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
    }
}

// While the program closes its cases itself, the signal reaches its own thread alone. Delivered to a thread that waits
// (here the main thread, as the event loop waits), it would cut that wait short; it once left the engine's detach of
// the case running until the deadline. The wait ends only when the quit is asked, on another thread, and once the
// guard goes the process ends as SIGTERM ends it.
TEST_F(EngineSignalsTest, ATerminationSignalInterruptsNoWaitAndAsksTheQuitOnce)
{
    for (const int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // Each round starts from a case of its own, never from the one the round before left.
        const QString casePath = CasePath(QStringLiteral("case-%1.kr").arg(signal));
        int asked[2];
        int report[2];
        ASSERT_EQ(::pipe(asked), 0);
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ForkChild();
        if (child == 0) {
            {
                const pid_t main = ::gettid();
                const Model::QuitOnTerminationSignal guard([&asked] {
                    const pid_t asker = ::gettid();
                    if (::write(asked[1], &asker, sizeof asker) != sizeof asker)
                        ::_exit(3);
                });
                // The engine is loaded, with the handlers it installs for both signals.
                childDatabase_ = OpenEmptyCase(casePath);
                char state = ChildCheckHasFailed() ? 'x' : childDatabase_->IsOpen() ? 'o' : 'f';
                if (::write(report[1], &state, 1) != 1)
                    ::_exit(3);
                pollfd wait { asked[0], POLLIN, 0 };
                const int woken = ::poll(&wait, 1, 60000);
                pid_t asker = 0;
                if (woken < 0)
                    state = errno == EINTR ? 'i' : 'e';
                else if (woken == 0)
                    state = 't';
                else
                    state = ::read(asked[0], &asker, sizeof asker) == sizeof asker && asker != main ? 'q' : 'm';
                // Asked once: nothing more comes.
                pollfd again { asked[0], POLLIN, 0 };
                if (state == 'q' && ::poll(&again, 1, 500) != 0)
                    state = '2';
                if (::write(report[1], &state, 1) != 1)
                    ::_exit(3);
                childDatabase_.reset();
            }
            ::_exit(0);
        }
        ::close(report[1]);
        char opened = 0;
        ASSERT_EQ(::read(report[0], &opened, 1), 1);
        EXPECT_EQ(opened, 'o');
        ::kill(child, signal);
        char woken = 0;
        EXPECT_EQ(::read(report[0], &woken, 1), 1);
        // 'i': the wait was interrupted; 'm': the quit was asked on the waiting thread; '2': asked twice.
        EXPECT_EQ(woken, 'q');
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        for (const int descriptor : { asked[0], asked[1], report[0] })
            ::close(descriptor);
    }
}

// A seal is never cut off: the deadline after a termination signal that came during a seal waits for the seal, says
// so in the log with the seal's progress, and counts again from the seal's end. Here the close never comes: once the
// seal has ended, the deadline ends the process.
TEST_F(EngineSignalsTest, TheDeadlineWaitsForASealAndCountsAgainFromItsEnd)
{
    constexpr std::chrono::milliseconds ShortDeadline { 300 };
    int go[2];
    int report[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ForkChild();
    if (child == 0) {
        const Model::QuitOnTerminationSignal guard([] {}, ShortDeadline);
        {
            const Model::SealUnderWay seal;
            Model::SealUnderWay::Report(42);
            char signal = 0;
            if (::write(report[1], "s", 1) != 1 || ::read(go[0], &signal, 1) != 1)
                ::_exit(3);
        }
        // Alive once the seal has ended, long past the deadline.
        if (::write(report[1], "e", 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    char state = 0;
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    EXPECT_EQ(state, 's');
    ::kill(child, SIGTERM);
    // The seal holds until the deadline has come and the end waits for it.
    EXPECT_TRUE(SleepUntil([this] { return LogHas("sealed (42%): the end waits for the seal"); }, 30000))
        << "the end did not wait for the seal";
    EXPECT_EQ(::write(go[1], "g", 1), 1);
    state = 0;
    EXPECT_EQ(::read(report[0], &state, 1), 1);
    EXPECT_EQ(state, 'e') << "the deadline cut the seal off";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_TRUE(LogHas("The cases were not closed within 0.3 s of the end of a seal"));
    for (const int descriptor : { go[0], go[1], report[0] })
        ::close(descriptor);
}

} // namespace
