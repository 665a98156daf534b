/*
 * A precise timer ticks through the thread's event loop, so when that loop is held up the next
 * tick comes late and the gap since the last one measures the delay.
 */
#include "bench/StallProbe.h"

#include <algorithm>
#include <cstdio>

namespace {

// A stall longer than this is one the examiner notices.
constexpr double NoticeableStallMs = 50.0;

} // namespace

StallProbe::StallProbe(QObject* parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallProbe::Tick);
    sinceTick_.start();
    timer_.start(TickMs);
}

std::chrono::milliseconds StallProbe::LongestStall() const
{
    // A block's late tick may still be undelivered here: with 12 ms kept and 80 ms running, this
    // gives 80.
    return std::chrono::milliseconds(std::max(longestMs_, sinceTick_.elapsed()));
}

void StallProbe::Reset()
{
    longestMs_ = 0;
    // Otherwise time from before the reset would count in the next gap.
    sinceTick_.restart();
}

void StallProbe::Tick()
{
    // One call reads the gap and starts the next, so no time is lost between them.
    longestMs_ = std::max(longestMs_, sinceTick_.restart());
    ++ticks_;
}

std::string StallResultLine(
    const char* mode, std::chrono::milliseconds longestStall, const std::vector<std::pair<std::string, std::string>>& fields)
{
    char ratio[32];
    // 125 ms gives 2.50; above 1.00 the stall is noticeable.
    std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(longestStall.count()) / NoticeableStallMs);
    std::string line = std::string("RESULT ") + mode + " ratio=" + ratio;
    for (const auto& [key, value] : fields)
        line += " " + key + "=" + value;
    return line;
}
