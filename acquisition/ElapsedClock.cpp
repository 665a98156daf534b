/*
 * Forwards the timeouts of a repeating Qt timer as clock ticks, so ticks arrive only while the
 * timer's thread runs an event loop.
 */
#include "acquisition/ElapsedClock.h"

namespace Acquisition {

namespace {

    constexpr int TickMilliseconds = 1000;

} // namespace

ElapsedClock::~ElapsedClock() = default;

SecondsClock::SecondsClock()
{
    timer_.setInterval(TickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &ElapsedClock::signalTick);
}

void SecondsClock::Start()
{
    timer_.start();
}

void SecondsClock::Stop()
{
    timer_.stop();
}

bool SecondsClock::IsRunning() const
{
    return timer_.isActive();
}

} // namespace Acquisition
