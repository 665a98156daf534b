#pragma once

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Measures how long the GUI thread keeps the examiner's input waiting: a thread of its own sends a key press, stamped
// with its send time, to a small window of the probe through the X server every 5 ms, and the window keeps the
// longest delay between a press's sending and its delivery. The presses come as the examiner's keys come, through
// the window system's queue, so a wait that holds input back counts although its timers keep firing. Needs the xcb
// platform on an X server (xvfb-run); throws std::runtime_error without one. Make it on the GUI thread.
class InputStallProbe {
public:
    static constexpr int SendEveryMs = 5;

    InputStallProbe();
    ~InputStallProbe();
    InputStallProbe(const InputStallProbe&) = delete;
    InputStallProbe& operator=(const InputStallProbe&) = delete;

    // The longest delay of a delivered press so far, or the age of the oldest press still waiting when that is longer.
    std::chrono::milliseconds LongestStall() const;
    // How many presses the window has received; from any thread.
    int Delivered() const { return delivered_; }
    // Forgets the delays so far, for a measurement that starts now: a press sent before counts from now.
    void Reset();

private:
    class Target;

    qint64 Now() const { return clock_.elapsed(); }
    void Receive(qint64 sentAt);
    void Send(unsigned long window, std::chrono::steady_clock::time_point firstSend);

    QElapsedTimer clock_;
    std::unique_ptr<Target> target_;
    std::atomic<int> delivered_ { 0 };
    std::atomic<qint64> lastSent_ { -1 };
    qint64 lastDelivered_ = -1;
    qint64 longestMs_ = 0;
    qint64 resetAt_ = 0;
    std::atomic<bool> stop_ { false };
    std::thread sender_;
};
