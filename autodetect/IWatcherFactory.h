#pragma once

#include "autodetect/EventSources.h"
#include "autodetect/ICollector.h"
#include "autodetect/IDevicePathEnumerator.h"
#include "autodetect/IEnumerator.h"
#include "autodetect/IUsbInterfaceEnumerator.h"
#include "autodetect/IVolumeEnumerator.h"
#include "autodetect/SimulatedDevices.h"

#include <memory>

namespace Autodetect {

class NotifyWindow;

// What a device watcher is assembled from, so that tests can put fakes in its place. The watcher
// calls it on the GUI thread each time it starts; an enumerator that this build lacks is null.
class IWatcherFactory {
public:
    virtual EventSources GetEventSources() const = 0;
    // The window exists and runs for as long as the enumerator lives.
    virtual std::shared_ptr<IUsbInterfaceEnumerator> CreateUsbEnumerator(ICollector& collector, NotifyWindow& window) = 0;
    virtual std::shared_ptr<IVolumeEnumerator> CreateVolumeEnumerator(ICollector& collector) = 0;
    // The lookup may be null. Throws (or answers null) when the connection manager is missing.
    virtual std::shared_ptr<IEnumerator> CreateMobileEnumerator(ICollector& collector, IDevicePathEnumerator* lookup) = 0;
    // Reads the folder that GetEventSources names for simulated devices.
    virtual std::shared_ptr<Connection::SimulatedDeviceEnumerator> CreateSimulatedDeviceEnumerator(ICollector& collector) = 0;
    virtual ~IWatcherFactory() = default;
};

} // namespace Autodetect
