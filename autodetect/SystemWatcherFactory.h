#pragma once

#include "autodetect/IWatcherFactory.h"

#include <string>

namespace Autodetect {

// The watcher's parts on this machine: the system's event sources and the enumerators this build has.
class SystemWatcherFactory : public IWatcherFactory {
public:
    // Simulated devices come from the folder "devices" beside the executable unless another is given.
    explicit SystemWatcherFactory(std::string simulatedDevicesFolder = Connection::SimulatedDevicesFolder());

    EventSources GetEventSources() const override;
    std::shared_ptr<IUsbInterfaceEnumerator> CreateUsbEnumerator(ICollector& collector, NotifyWindow& window) override;
    std::shared_ptr<IVolumeEnumerator> CreateVolumeEnumerator(ICollector& collector) override;
    std::shared_ptr<IEnumerator> CreateMobileEnumerator(ICollector& collector, IDevicePathEnumerator* lookup) override;
    std::shared_ptr<Connection::SimulatedDeviceEnumerator> CreateSimulatedDeviceEnumerator(ICollector& collector) override;

private:
    std::string simulatedDevicesFolder_;
};

} // namespace Autodetect
