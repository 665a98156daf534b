#include "autodetect/ADeviceWatcher.h"

#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

namespace Autodetect {

ADeviceWatcher::ADeviceWatcher(IDeviceWatcherObserver* observer) : observer_(observer) {}

ADeviceWatcher::~ADeviceWatcher() = default;

void ADeviceWatcher::Found(const DeviceInfo& device)
{
    Platform::AutoCriticalSection guard(lock_);
    if (knownDevices_.count(device.GetPath()) != 0)
        return;
    Tracer::PrintLevel1("Found new device (%s)", Platform::Utf16ToUtf8(device.GetName()).c_str());
    Tracer::PrintLevel1("   Path       = %s", Platform::Utf16ToUtf8(device.GetPath()).c_str());
    Tracer::PrintLevel1("   Plug-in Id = %d", device.GetPluginId());
    knownDevices_.emplace(device.GetPath(), device);
    observer_->AppearedDevice(device);
}

void ADeviceWatcher::Lost(const std::u16string& path)
{
    Platform::AutoCriticalSection guard(lock_);
    const auto known = knownDevices_.find(DeviceKey(path));
    if (known == knownDevices_.end())
        return;
    Tracer::PrintLevel1("Lost device (%s)", Platform::Utf16ToUtf8(known->second.GetName()).c_str());
    observer_->DisappearedDevice(known->second);
    knownDevices_.erase(known);
}

void ADeviceWatcher::Start()
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::Start");
    // A second start would replace enumerators that the event thread may be using.
    if (started_) {
        Tracer::PrintLevel1("Device watcher is already started");
        return;
    }
    StartEnumerators();
    started_ = true;
}

void ADeviceWatcher::Stop()
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::Stop");
    // Also after a failed start: what it created stays until here.
    StopEnumerators();
    started_ = false;
    Platform::AutoCriticalSection guard(lock_);
    knownDevices_.clear();
}

NotifyWindow& ADeviceWatcher::CreateNotifyWindow(const EventSources& sources)
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::CreateNotifyWindow");
    if (!notifyWindow_) {
        Tracer::PrintLevel1("Create NotifyWindow");
        notifyWindow_ = std::make_unique<NotifyWindow>(this, sources);
    }
    return *notifyWindow_;
}

void ADeviceWatcher::RemoveNotifyWindow()
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::RemoveNotifyWindow");
    Tracer::PrintLevel1("Remove NotifyWindow");
    notifyWindow_.reset();
}

} // namespace Autodetect
