#pragma once

#include "acquisition/ElapsedClock.h"

// A run's clock that ticks only when the test lets time pass, and only while the acquisition manager runs it.
class ManualClock : public Acquisition::ElapsedClock {
public:
    void Start() override { running_ = true; }
    void Stop() override { running_ = false; }
    bool IsRunning() const override { return running_; }

    // One tick for each second while the clock runs.
    void Pass(int seconds)
    {
        for (int second = 0; second < seconds && running_; ++second)
            emit signalTick();
    }

private:
    bool running_ = false;
};
