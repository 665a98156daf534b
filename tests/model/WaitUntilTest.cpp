// The wait that every worker's end goes through on the GUI thread: an end that was announced before the wait
// began, through a queued receiver that has not run yet, still ends it; a join asks the thread itself, asks its
// stop again until the run has ended, and delivers the run's questions meanwhile.

#include "model/threads/WaitUntil.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Far more than a pass of the event loop takes, and far less than the rescue below.
constexpr qint64 PromptMs = 1000;
constexpr int RescueMs = 3000;

// A thread that ends at once and can run again.
class InstantTask : public QThread {
    void run() override { }
};

// A thread whose run is the given work.
class WorkThread : public QThread {
public:
    explicit WorkThread(std::function<void()> work)
        : work_(std::move(work))
    {
    }

private:
    void run() override { work_(); }

    std::function<void()> work_;
};

TEST(WaitUntilTest, AThreadThatEndedBeforeTheWaitBeganEndsItAtOnce)
{
    TestApplication();
    const auto task = std::make_unique<InstantTask>();
    bool ended = false;
    // Queued to this thread, as a worker's end reaches its owner.
    QObject::connect(task.get(), &QThread::finished, task.get(), [&ended] { ended = true; });
    task->start();
    // The losing order of the race: the thread has emitted its end before the wait connects to it.
    ASSERT_TRUE(task->wait(10000));
    ASSERT_FALSE(ended);
    // Should the wait miss the end, a second run of the thread ends it, and the test fails on the time.
    QTimer::singleShot(RescueMs, task.get(), [&task] { task->start(); });
    QElapsedTimer elapsed;
    elapsed.start();
    Model::WaitUntil(task.get(), &QThread::finished, [&ended] { return ended; });
    EXPECT_LT(elapsed.elapsed(), PromptMs);
    EXPECT_TRUE(ended);
    task->wait();
}

TEST(JoinThreadTest, EndsPromptlyWhenTheThreadHasEnded)
{
    TestApplication();
    const struct {
        const char* name;
        bool start;
        bool endBeforeTheWait;
        unsigned long runMs;
    } cases[] = {
        { "never started", false, false, 0 },
        { "ended before the wait", true, true, 0 },
        { "ends during the wait", true, false, 300 },
    };
    for (const auto& entry : cases) {
        WorkThread task([&entry] { QThread::msleep(entry.runMs); });
        if (entry.start)
            task.start();
        if (entry.endBeforeTheWait) {
            ASSERT_TRUE(task.wait(10000)) << entry.name;
        }
        // Should the join miss the end, another run ends it, and the case fails on the time.
        QTimer::singleShot(RescueMs, &task, [&task] { task.start(); });
        QElapsedTimer elapsed;
        elapsed.start();
        Model::JoinThread(task);
        EXPECT_LT(elapsed.elapsed(), static_cast<qint64>(entry.runMs) + PromptMs) << entry.name;
        EXPECT_FALSE(task.isRunning()) << entry.name;
    }
}

// A run that clears its flag as it begins, after the first request to stop, still ends: the stop is asked again.
TEST(JoinThreadTest, AsksTheStopAgainUntilTheRunHasEnded)
{
    TestApplication();
    std::atomic_bool stop { false };
    QSemaphore begun;
    WorkThread task([&stop, &begun] {
        begun.acquire();
        stop = false;
        while (!stop)
            QThread::msleep(1);
    });
    task.start();
    bool rescued = false;
    QTimer::singleShot(RescueMs, &task, [&stop, &rescued] {
        rescued = true;
        stop = true;
    });
    Model::JoinThread(task, [&stop, &begun] {
        stop = true;
        begun.release();
    });
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(task.isFinished());
}

// The run's question to this thread is answered while the join waits; otherwise the run would wait on it for ever.
TEST(JoinThreadTest, DeliversTheRunsQuestionWhileWaiting)
{
    TestApplication();
    QObject receiver;
    QSemaphore answered;
    bool answeredInTime = false;
    WorkThread task([&receiver, &answered, &answeredInTime] {
        QMetaObject::invokeMethod(
            &receiver, [&answered] { answered.release(); }, Qt::QueuedConnection);
        answeredInTime = answered.tryAcquire(1, RescueMs);
    });
    task.start();
    Model::JoinThread(task);
    EXPECT_TRUE(answeredInTime);
}

} // namespace
