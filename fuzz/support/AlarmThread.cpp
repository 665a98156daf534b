/*
 * Blocks SIGALRM in the calling thread and unblocks it in one detached thread that does nothing
 * but pause, once however often the call is made.
 */
#include "fuzz/support/AlarmThread.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

sigset_t AlarmOnly()
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    return alarm;
}

} // namespace

void RouteAlarmsToAThreadOfTheirOwn()
{
    static std::once_flag routed;
    std::call_once(routed, [] {
        const sigset_t alarm = AlarmOnly();
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        // The new thread starts with its creator's signal mask, in which the alarm is already
        // blocked, so it has to unblock it for itself.
        std::thread([alarm] {
            pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
            for (;;)
                ::pause();
        }).detach();
    });
}
