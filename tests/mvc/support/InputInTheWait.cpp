/*
 * A timer makes the requests inside the wait while the working thread polls for later keys;
 * atomics carry the state between them.
 */
#include "tests/mvc/support/InputInTheWait.h"

#include <QTest>

#include <thread>
#include <utility>

InputInTheWait::InputInTheWait(std::vector<Request> requests)
    : requests_(std::move(requests))
{
    look_.setInterval(InputStallProbe::SendEveryMs);
}

bool InputInTheWait::KeysFlow(int deadlineMs)
{
    return QTest::qWaitFor([this] { return keys_.Delivered() > 2; }, deadlineMs);
}

void InputInTheWait::MakeRequestsInTheWait(std::function<bool()> inTheWait)
{
    QObject::connect(&look_, &QTimer::timeout, [this, inTheWait = std::move(inTheWait)] {
        if (!inTheWait())
            return;
        // Stopped first, so that a request which processes events cannot have them all made again.
        look_.stop();
        keysAtRequests_ = keys_.Delivered();
        for (const Request& request : requests_)
            request.make();
        requestsMade_ = true;
    });
    look_.start();
}

bool InputInTheWait::KeysCame() const
{
    // The key count is stored before the flag, so whoever sees the flag has the count. With 10
    // keys at the requests, the 13th is enough.
    return requestsMade_ && keys_.Delivered() > keysAtRequests_ + 2;
}

bool InputInTheWait::HoldUntilKeysCame(std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!KeysCame() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(InputStallProbe::SendEveryMs));
    return KeysCame();
}
