#include "autodetect/SystemWatcherFactory.h"

#include "autodetect/massstorage/MSEnumerator.h"

namespace Autodetect {

EventSources SystemWatcherFactory::GetEventSources() const
{
    return EventSources::System();
}

// The USB-interface and Windows Mobile enumerators are not part of this build yet: the watcher runs
// without them and logs the missing connection manager.

std::shared_ptr<IUsbInterfaceEnumerator> SystemWatcherFactory::CreateUsbEnumerator(ICollector&, NotifyWindow&)
{
    return nullptr;
}

std::shared_ptr<IVolumeEnumerator> SystemWatcherFactory::CreateVolumeEnumerator(ICollector& collector)
{
    return std::make_shared<Connection::MSEnumerator>(collector);
}

std::shared_ptr<IEnumerator> SystemWatcherFactory::CreateMobileEnumerator(ICollector&, IDevicePathEnumerator*)
{
    return nullptr;
}

} // namespace Autodetect
