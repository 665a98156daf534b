/*
 * Turns poll into a wait with a deadline, and an eventfd counter into an event: nonzero means
 * signalled, and Wait reads nothing from it, so the event stays set for other waiters.
 */
#include "platform/sync/WaitObject.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Platform {

bool WaitObject::Wait(uint32_t milliseconds)
{
    if (Get() == InvalidHandle)
        return true;
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps interrupted waits within the time: of 500 ms, a signal after 200
    // leaves at most 300 for the next poll.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int timeout = -1;
        if (milliseconds != Infinite) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd descriptor { Get(), POLLIN, 0 };
        const int ready = ::poll(&descriptor, 1, timeout);
        // Poll also returns for an error or hang-up alone, which counts as failure.
        if (ready > 0)
            return (descriptor.revents & POLLIN) != 0;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

ManualResetEvent::ManualResetEvent()
    : WaitObject(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

bool ManualResetEvent::Set()
{
    // Sets add up in the counter, and a single read takes the whole sum.
    const uint64_t one = 1;
    return ::write(Get(), &one, sizeof one) == static_cast<ssize_t>(sizeof one);
}

bool ManualResetEvent::Reset()
{
    uint64_t count = 0;
    // Draining a counter that is already zero fails with EAGAIN: the event was not set, which is success.
    return ::read(Get(), &count, sizeof count) == static_cast<ssize_t>(sizeof count) || errno == EAGAIN;
}

} // namespace Platform
