#include "autodetect/SystemWatcherFactory.h"

namespace Autodetect {

EventSources SystemWatcherFactory::GetEventSources() const
{
    return EventSources::System();
}

// The enumerators below are not part of this build yet: the watcher runs without them and logs the
// missing connection manager.

std::shared_ptr<IUsbInterfaceEnumerator> SystemWatcherFactory::CreateUsbEnumerator(ICollector&, NotifyWindow&)
{
    return nullptr;
}

std::shared_ptr<IVolumeEnumerator> SystemWatcherFactory::CreateVolumeEnumerator(ICollector&)
{
    return nullptr;
}

std::shared_ptr<IEnumerator> SystemWatcherFactory::CreateMobileEnumerator(ICollector&, IDevicePathEnumerator*)
{
    return nullptr;
}

} // namespace Autodetect
