// The worker of the view tests and the GUI bench: its wait serves what the script hands over as soon as it comes, ends
// with every signal the script queued delivered, and gives up at its deadline.
#include "tests/mvc/support/ScriptWorker.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSemaphore>

namespace {

// As many hand-overs as a search with hits makes in a few seconds. A wait that sleeps 10 ms between passes of the
// loop serves one per pass: at least 20 s for these, twice the deadline.
constexpr int HandOvers = 2000;
constexpr int GenerousMs = 10000;

TEST(ScriptWorkerTest, HandOversTheWorkerWaitsForAreServedWithoutPausesBetweenThem)
{
    QObject receiver;
    int served = 0;
    ScriptWorker worker;
    ASSERT_TRUE(worker.OnWorker(
        [&] {
            for (int i = 0; i < HandOvers; ++i)
                QMetaObject::invokeMethod(
                    &receiver, [&served] { ++served; }, Qt::BlockingQueuedConnection);
        },
        GenerousMs));
    EXPECT_EQ(served, HandOvers);
}

TEST(ScriptWorkerTest, EverySignalTheScriptQueuedHasBeenDeliveredWhenTheWaitEnds)
{
    QObject receiver;
    int delivered = 0;
    ScriptWorker worker;
    ASSERT_TRUE(worker.OnWorker(
        [&] {
            for (int i = 0; i < HandOvers; ++i)
                QMetaObject::invokeMethod(
                    &receiver, [&delivered] { ++delivered; }, Qt::QueuedConnection);
        },
        GenerousMs));
    EXPECT_EQ(delivered, HandOvers);
}

TEST(ScriptWorkerTest, AScriptThatHasNotEndedByTheDeadlineIsReportedAndStillJoined)
{
    QSemaphore release;
    bool ended = false;
    {
        ScriptWorker worker;
        EXPECT_FALSE(worker.OnWorker([&] { release.acquire(); }, 50));
        release.release();
        // The queued call's end still comes, on the worker, after the wait has given up.
        EXPECT_TRUE(worker.OnWorker([&ended] { ended = true; }, GenerousMs));
    }
    EXPECT_TRUE(ended);
}

} // namespace
