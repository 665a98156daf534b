#pragma once

#include "tests/support/SleepUntil.h"

#include <QObject>
#include <QTimer>

#include <atomic>

// Counts the ticks of a 5 ms timer on the thread that makes it. A worker that waits for a few of them learns that this
// thread goes on handling its events; a thread held in a step shows as ticks that never come.
class EventTicks {
public:
    EventTicks()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
        timer_.start(5);
    }

    // On another thread: sleeps until that many more ticks have come, at most for the time given; whether they came.
    bool WaitForMore(int more, int milliseconds) const
    {
        const int from = ticks_;
        return SleepUntil([this, from, more] { return ticks_ >= from + more; }, milliseconds);
    }

private:
    QTimer timer_;
    std::atomic_int ticks_ { 0 };
};
