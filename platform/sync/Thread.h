#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Platform {

// A plain worker thread that runs one function with one argument. It may be started again once a
// wait has seen it end; destroying it waits for the function to return.
class Thread {
public:
    using ThreadFunction = void (*)(void*);

    explicit Thread(ThreadFunction function);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Throws AutoHandleException "Thread is already started" or "Cannot create thread".
    std::thread::native_handle_type Start(void* argument);

    // True when no thread runs or it ends within the time (steady clock); the thread is then joined.
    virtual bool Wait(uint32_t milliseconds);

private:
    void ThreadProc();

    ThreadFunction function_;
    void* argument_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
};

} // namespace Platform
