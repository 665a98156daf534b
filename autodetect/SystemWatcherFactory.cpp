#include "autodetect/SystemWatcherFactory.h"

#include "autodetect/UsbEnumerator.h"
#include "autodetect/massstorage/MSEnumerator.h"

namespace Autodetect {

SystemWatcherFactory::SystemWatcherFactory(std::string simulatedDevicesFolder)
    : simulatedDevicesFolder_(std::move(simulatedDevicesFolder))
{
}

EventSources SystemWatcherFactory::GetEventSources() const
{
    EventSources sources = EventSources::System();
    sources.simulatedDevices = simulatedDevicesFolder_;
    return sources;
}

// The USB interface events reach every enumerator through the event thread, so the window needs no
// registration for the enumerator's classes.
std::shared_ptr<IUsbInterfaceEnumerator> SystemWatcherFactory::CreateUsbEnumerator(ICollector& collector, NotifyWindow&)
{
    return std::make_shared<Connection::UsbEnumerator>(&collector);
}

std::shared_ptr<IVolumeEnumerator> SystemWatcherFactory::CreateVolumeEnumerator(ICollector& collector)
{
    return std::make_shared<Connection::MSEnumerator>(collector);
}

// Linux has no connection manager, so there is nothing to attempt: an enumerator made without one would only fail
// in its constructor, and its scope's exception line would come first in every start's log. The watcher logs the
// absence.
std::shared_ptr<IEnumerator> SystemWatcherFactory::CreateMobileEnumerator(ICollector&, IDevicePathEnumerator*)
{
    return nullptr;
}

std::shared_ptr<Connection::SimulatedDeviceEnumerator> SystemWatcherFactory::CreateSimulatedDeviceEnumerator(
    ICollector& collector)
{
    return std::make_shared<Connection::SimulatedDeviceEnumerator>(&collector, simulatedDevicesFolder_);
}

} // namespace Autodetect
