#pragma once

#include "autodetect/DeviceInfo.h"

namespace Autodetect {

// Told of every device the watcher reports and loses. Called while the watcher holds its lock, on
// whichever thread detected the change: it must not block and must not call back into the watcher.
class IDeviceWatcherObserver {
public:
    virtual void AppearedDevice(const DeviceInfo& device) = 0;
    virtual void DisappearedDevice(const DeviceInfo& device) = 0;
    virtual ~IDeviceWatcherObserver() = default;
};

} // namespace Autodetect
