#pragma once

#include "autodetect/EventSources.h"
#include "autodetect/IDeviceChanged.h"
#include "platform/sync/Thread.h"
#include "platform/sync/WaitObject.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Autodetect {

// The device event thread: polls the libudev monitor, the mount table, the folder of simulated devices
// and its stop event, and hands what it sees to the sink as volume, interface and simulated-device
// arrivals and removals. Every sink call runs on
// this thread, one change at a time. At most one exists in the process.
class NotifyWindow {
public:
    // Starts the thread and returns once it watches. Throws std::runtime_error when one exists
    // already or when the thread cannot set up its sources.
    explicit NotifyWindow(IDeviceChanged* sink, const EventSources& sources = EventSources::System());
    // Stops the thread and waits for it, also for a change it is handing on.
    virtual ~NotifyWindow();
    NotifyWindow(const NotifyWindow&) = delete;
    NotifyWindow& operator=(const NotifyWindow&) = delete;

private:
    static void ThreadFunction(void* argument);
    void Run();
    void Fail(const std::string& reason);

    std::atomic<bool> closing_ { false };
    Platform::Thread thread_;
    Platform::ManualResetEvent ready_;
    Platform::ManualResetEvent failed_;
    Platform::ManualResetEvent stop_;
    IDeviceChanged* sink_;
    EventSources sources_;
    std::mutex failureMutex_;
    std::string failure_;
};

} // namespace Autodetect
