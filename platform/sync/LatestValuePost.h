#pragma once

#include <QObject>

#include <atomic>
#include <functional>

namespace Platform {

// Hands values reported on any thread to a receiver on the thread this object lives on, the latest one only: a report
// that comes while an earlier one still waits for that thread replaces it. A worker that reports faster than the
// window draws (the seal of a small case reports every percent within milliseconds) then costs the window one
// drawing per turn of its loop, not one per report. What still waits when the object goes is dropped.
class LatestValuePost : public QObject {
public:
    explicit LatestValuePost(std::function<void(int)> receive);

    // From any thread.
    void Report(int value);

private:
    void Deliver();

    const std::function<void(int)> receive_;
    std::atomic<int> latest_ { 0 };
    std::atomic_bool posted_ { false };
};

} // namespace Platform
