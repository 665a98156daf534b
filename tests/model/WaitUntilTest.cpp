// The wait that every worker's end goes through on the GUI thread: an end that was announced before the wait
// began, through a queued receiver that has not run yet, still ends it.

#include "model/threads/WaitUntil.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Far more than a pass of the event loop takes, and far less than the rescue below.
constexpr qint64 PromptMs = 1000;
constexpr int RescueMs = 3000;

// A thread that ends at once and can run again.
class InstantTask : public QThread {
    void run() override {}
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

} // namespace
