/*
 * Runs a function on a std::thread and adds the timed wait that join lacks: ThreadProc sets
 * finished_ under the mutex once the function has ended, and Wait sleeps on that flag before it
 * joins. The mutex guards only the flag, so Start, Wait and destruction must not overlap on
 * different threads.
 */
#include "platform/sync/Thread.h"

#include "platform/sync/AutoHandle.h"
#include "platform/sync/WaitObject.h"
#include "platform/tracing/Tracer.h"

#include <chrono>
#include <system_error>

namespace Platform {

Thread::Thread(ThreadFunction function)
    : function_(function)
{
}

Thread::~Thread()
{
    Wait(Infinite);
}

std::thread::native_handle_type Thread::Start(void* argument)
{
    if (thread_.joinable())
        throw AutoHandleException("Thread is already started");
    argument_ = argument;
    {
        // Cleared before the new thread exists; otherwise the flag left by an earlier run would
        // end the next wait at once.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = false;
    }
    try {
        thread_ = std::thread(&Thread::ThreadProc, this);
    } catch (const std::system_error&) {
        throw AutoHandleException("Cannot create thread");
    }
    return thread_.native_handle();
}

bool Thread::Wait(uint32_t milliseconds)
{
    if (!thread_.joinable())
        return true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto finished = [this] { return finished_; };
        if (milliseconds == Infinite)
            finishedChanged_.wait(lock, finished);
        else if (!finishedChanged_.wait_until(
                     lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds), finished))
            return false;
    }
    // The worker has only its return left by now, so the join is short; it also makes the object
    // startable again.
    thread_.join();
    return true;
}

void Thread::ThreadProc()
{
    try {
        function_(argument_);
    } catch (const std::exception& error) {
        // No exception may end the process from a worker: it is logged and the thread ends normally.
        Tracer::PrintError("<Platform::Thread::ThreadProc> Unhandled exception: %s", error.what());
    } catch (...) {
        Tracer::PrintError("<Platform::Thread::ThreadProc> Unhandled exception.");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    finishedChanged_.notify_all();
}

} // namespace Platform
