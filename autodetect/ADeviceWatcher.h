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

namespace Autodetect {

// The hub of detection: keeps the known devices under one lock and tells the observer of each new
// and lost one; owns the event thread whose changes it routes to its enumerators.
class ADeviceWatcher : public ICollector, public IDeviceChanged {
public:
    explicit ADeviceWatcher(IDeviceWatcherObserver* observer);
    ADeviceWatcher(const ADeviceWatcher&) = delete;
    ADeviceWatcher& operator=(const ADeviceWatcher&) = delete;
    ~ADeviceWatcher() override;

    void Found(const DeviceInfo& device) override;
    void Lost(const std::u16string& path) override;

    // GUI thread only. Start on a started watcher and Stop on a stopped one only log. A Start that
    // throws leaves what it created until the next Stop. Stop forgets the known devices silently.
    void Start();
    void Stop();
    bool IsStarted() const { return started_; }

protected:
    virtual void StartEnumerators() = 0;
    virtual void StopEnumerators() = 0;

    NotifyWindow& CreateNotifyWindow(const EventSources& sources);
    void RemoveNotifyWindow();

private:
    std::map<std::u16string, DeviceInfo> knownDevices_;
    IDeviceWatcherObserver* observer_;
    Platform::CriticalSection lock_;
    std::unique_ptr<NotifyWindow> notifyWindow_;
    std::atomic<bool> started_{false};
};

} // namespace Autodetect
