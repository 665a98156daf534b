#include "bench/StallProbe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Delivers events until the probe has ticked more often than it had.
void WaitForTick(const StallProbe& probe)
{
    const int ticks = probe.Ticks();
    while (probe.Ticks() == ticks)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(StallProbeTest, ReportsABlockOfTheGuiThreadAsAtLeastItsLength)
{
    StallProbe probe;
    WaitForTick(probe);
    probe.Reset();
    WaitForTick(probe);
    // The block under measurement, not a wait for anything.
    std::this_thread::sleep_for(200ms);
    WaitForTick(probe);
    EXPECT_GE(probe.LongestStall(), 200ms);
    probe.Reset();
    EXPECT_LT(probe.LongestStall(), 200ms) << "a reset forgets the block";
}

TEST(StallProbeTest, ResultLineGivesTheStallOver50MsAndTheModesFields)
{
    EXPECT_EQ(StallResultLine("table", 75ms), "RESULT table ratio=1.50");
    EXPECT_EQ(StallResultLine("gallery", 20ms, { { "rows", "1000" }, { "scaling", "1.10" } }),
        "RESULT gallery ratio=0.40 rows=1000 scaling=1.10");
}

} // namespace
