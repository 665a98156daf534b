#pragma once

#include "bench/InputStallProbe.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The examiner's keys and requests while the controller waits on work that the test holds: keys come through the X
// server to a window of the probe, and once the controller's thread is inside the wait the requests are made there,
// from a timer (timers fire inside every wait, one that holds input back too). Make it on the GUI thread.
class InputInTheWait {
public:
    // A request the examiner makes inside the wait, and the log line that says it was refused or put off.
    struct Request {
        const char* name;
        std::function<void()> make;
        std::string logLine;
    };

    explicit InputInTheWait(std::vector<Request> requests);

    // Whether keys reach the probe's window within the deadline, as they must before the wait.
    bool KeysFlow(int deadlineMs);
    // From now on, looks every few milliseconds whether the controller's thread is inside the wait, and makes the
    // requests once it is.
    void MakeRequestsInTheWait(std::function<bool()> inTheWait);
    // Holds the calling thread, the one whose work the wait is for, until the requests have been made and keys sent
    // after them have reached the window, or until the deadline; whether they did. A wait that holds input back never
    // lets them through.
    bool HoldUntilKeysCame(std::chrono::milliseconds deadline);

    bool RequestsMade() const { return requestsMade_; }
    const std::vector<Request>& Requests() const { return requests_; }

private:
    bool KeysCame() const;

    std::vector<Request> requests_;
    InputStallProbe keys_;
    QTimer look_;
    std::atomic<bool> requestsMade_ { false };
    std::atomic<int> keysAtRequests_ { 0 };
};
