#include "bench/InputStallProbe.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int KeysWaitMs = 30000;
constexpr auto Hold = 600ms;

// Waits until the probe's window has received more keys than it had.
bool MoreKeysCome(const InputStallProbe& probe)
{
    const int delivered = probe.Delivered();
    return QTest::qWaitFor([&] { return probe.Delivered() > delivered + 2; }, KeysWaitMs);
}

// A wait of this thread whose events go on counts only when it holds the examiner's input back; its timers fire
// either way, so a timer's ticks could not tell the two apart.
TEST(InputStallProbeTest, AWaitThatHoldsInputBackCountsAndOneThatLetsItThroughDoesNot)
{
    const struct {
        const char* name;
        QEventLoop::ProcessEventsFlags flags;
        bool counted;
    } rows[] = {
        { "input held back", QEventLoop::ExcludeUserInputEvents, true },
        { "input let through", QEventLoop::AllEvents, false },
    };
    InputStallProbe probe;
    ASSERT_TRUE(MoreKeysCome(probe));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        probe.Reset();
        QEventLoop wait;
        QTimer::singleShot(Hold, &wait, &QEventLoop::quit);
        wait.exec(row.flags);
        // The keys held back come once the wait is over.
        ASSERT_TRUE(MoreKeysCome(probe));
        if (row.counted)
            EXPECT_GE(probe.LongestStall(), Hold);
        else
            EXPECT_LT(probe.LongestStall(), Hold / 2);
    }
}

} // namespace
