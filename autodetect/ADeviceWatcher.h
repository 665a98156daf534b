#pragma once

#include "autodetect/EventSources.h"
#include "autodetect/ICollector.h"
#include "autodetect/IDeviceChanged.h"
#include "autodetect/IDeviceWatcherObserver.h"
#include "autodetect/NotifyWindow.h"
#include "platform/sync/CriticalSection.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace Autodetect {

// The hub of detection: keeps the known devices under one lock and tells the observer of each new
// and lost one; owns the event thread whose changes it routes to its enumerators.
// A device reported to it directly, or by a start-up scan, is one that the next start-up scan finds
// again while it is present. One reported otherwise through LastingSourceCollector is not (a SIM-card
// reader is found only when its volume arrives), so it stays known across a stop.
class ADeviceWatcher : public ICollector, public IDeviceChanged {
public:
    explicit ADeviceWatcher(IDeviceWatcherObserver* observer);
    ADeviceWatcher(const ADeviceWatcher&) = delete;
    ADeviceWatcher& operator=(const ADeviceWatcher&) = delete;
    ~ADeviceWatcher() override;

    void Found(const DeviceInfo& device) override;
    void Lost(const std::u16string& path) override;

    // GUI thread only. Start on a started watcher and Stop on a stopped one only log. A Start that
    // throws leaves what it created until the next Stop. Stop tells the observer nothing; the next
    // Start's scan reports the devices present again, then reports as lost each device known before the
    // stop that the scan could have found and did not.
    void Start();
    void Stop();
    bool IsStarted() const { return started_; }

protected:
    virtual void StartEnumerators() = 0;
    virtual void StopEnumerators() = 0;

    NotifyWindow& CreateNotifyWindow(const EventSources& sources);
    void RemoveNotifyWindow();
    ICollector& LastingSourceCollector() { return lastingSource_; }

private:
    struct KnownDevice {
        DeviceInfo device;
        bool outlivesStop; // the start-up scan cannot find it again
    };

    class LastingSource : public ICollector {
    public:
        explicit LastingSource(ADeviceWatcher& watcher)
            : watcher_(watcher)
        {
        }
        void Found(const DeviceInfo& device) override { watcher_.Remember(device, true); }
        void Lost(const std::u16string& path) override { watcher_.Lost(path); }

    private:
        ADeviceWatcher& watcher_;
    };

    void Remember(const DeviceInfo& device, bool outlivesStop);
    void ReportWhatWentWhileStopped();

    std::map<std::u16string, KnownDevice> knownDevices_;
    // What the observer was told of before the last stop and has not heard gone.
    std::map<std::u16string, KnownDevice> stoppedDevices_;
    LastingSource lastingSource_ { *this };
    IDeviceWatcherObserver* observer_;
    Platform::CriticalSection lock_;
    std::unique_ptr<NotifyWindow> notifyWindow_;
    std::atomic<bool> started_ { false };
    // The thread running the start-up scans, while they run.
    std::atomic<std::thread::id> scanningThread_ {};
};

} // namespace Autodetect
