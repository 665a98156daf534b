#pragma once

#include "autodetect/IWatcherFactory.h"

namespace Autodetect {

// The watcher's parts on this machine: the system's event sources and the enumerators this build has.
class SystemWatcherFactory : public IWatcherFactory {
public:
    EventSources GetEventSources() const override;
    std::shared_ptr<IUsbInterfaceEnumerator> CreateUsbEnumerator(ICollector& collector, NotifyWindow& window) override;
    std::shared_ptr<IVolumeEnumerator> CreateVolumeEnumerator(ICollector& collector) override;
    std::shared_ptr<IEnumerator> CreateMobileEnumerator(ICollector& collector, IDevicePathEnumerator* lookup) override;
};

} // namespace Autodetect
