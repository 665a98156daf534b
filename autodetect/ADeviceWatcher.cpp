/*
 * Tracks connected devices by path and tells the observer when one appears or goes. Enumerators
 * report through Found, Remember and Lost, possibly from several threads, so one lock covers both
 * device maps. Stop sets the known devices aside without telling the observer. The next Start
 * scans again and then compares, so that devices that went in between are reported as lost.
 */
#include "autodetect/ADeviceWatcher.h"

#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ScopedAction.h"

namespace Autodetect {

ADeviceWatcher::ADeviceWatcher(IDeviceWatcherObserver* observer)
    : observer_(observer)
{
}

ADeviceWatcher::~ADeviceWatcher() = default;

void ADeviceWatcher::Found(const DeviceInfo& device)
{
    Remember(device, false);
}

void ADeviceWatcher::Remember(const DeviceInfo& device, bool outlivesStop)
{
    // A device found by Start's own scan would be found by the next scan too, so its absence then
    // proves that it went. The flag is therefore kept only for devices reported outside the scan.
    if (scanningThread_.load() == std::this_thread::get_id())
        outlivesStop = false;
    Platform::AutoCriticalSection guard(lock_);
    if (knownDevices_.count(device.GetPath()) != 0)
        return;
    Tracer::PrintLevel1("Found new device (%s)", Platform::Utf16ToUtf8(device.GetName()).c_str());
    Tracer::PrintLevel1("   Path       = %s", Platform::Utf16ToUtf8(device.GetPath()).c_str());
    Tracer::PrintLevel1("   Plug-in Id = %d", device.GetPluginId());
    knownDevices_.emplace(device.GetPath(), KnownDevice { device, outlivesStop });
    // Called with the lock held, so the observer hears of changes in the order in which the maps
    // record them. A device found again after a stop is announced again, since only the known
    // devices are checked for duplicates.
    observer_->AppearedDevice(device);
}

void ADeviceWatcher::Lost(const std::u16string& path)
{
    Platform::AutoCriticalSection guard(lock_);
    // A device known before a stop and not yet found again is lost as well: the observer still shows it.
    for (auto* devices : { &knownDevices_, &stoppedDevices_ }) {
        const auto known = devices->find(DeviceKey(path));
        if (known == devices->end())
            continue;
        Tracer::PrintLevel1("Lost device (%s)", Platform::Utf16ToUtf8(known->second.device.GetName()).c_str());
        // Reported before the erase, because the reference points into the map entry.
        observer_->DisappearedDevice(known->second.device);
        devices->erase(known);
        return;
    }
}

void ADeviceWatcher::Start()
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::Start");
    // A second start would replace enumerators that the event thread may be using.
    if (started_) {
        Tracer::PrintLevel1("Device watcher is already started");
        return;
    }
    {
        scanningThread_ = std::this_thread::get_id();
        // Clears the thread mark even if the enumerators throw. In that case started_ stays false
        // and Start can be tried again.
        const Utilities::Common::ScopedAction scanned([this] { scanningThread_ = std::thread::id(); });
        StartEnumerators();
    }
    started_ = true;
    // Has to follow the scan; before it, devices still connected would look lost.
    ReportWhatWentWhileStopped();
}

void ADeviceWatcher::ReportWhatWentWhileStopped()
{
    Platform::AutoCriticalSection guard(lock_);
    // With A and B known before the stop and only A found by the scan, B is reported as lost. A
    // device C that is missing but marked outlivesStop returns to the known devices without a
    // report.
    for (const auto& [key, stopped] : stoppedDevices_) {
        if (knownDevices_.count(key) != 0)
            continue;
        if (stopped.outlivesStop) {
            // Whether it went cannot be told now; its later removal is reported.
            knownDevices_.emplace(key, stopped);
            continue;
        }
        Tracer::PrintLevel1("Lost device (%s)", Platform::Utf16ToUtf8(stopped.device.GetName()).c_str());
        observer_->DisappearedDevice(stopped.device);
    }
    stoppedDevices_.clear();
}

void ADeviceWatcher::Stop()
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::Stop");
    // Also after a failed start: what it created stays until here.
    StopEnumerators();
    started_ = false;
    Platform::AutoCriticalSection guard(lock_);
    // Merged into the devices set aside earlier, so those from before a failed start are not
    // forgotten; for the same path the newer entry wins.
    for (auto& [key, known] : knownDevices_)
        stoppedDevices_.insert_or_assign(key, std::move(known));
    knownDevices_.clear();
}

NotifyWindow& ADeviceWatcher::CreateNotifyWindow(const EventSources& sources)
{
    TRACE_METHOD_SYNC("Autodetect::ADeviceWatcher::CreateNotifyWindow");
    // An existing window is reused and the sources passed in are then ignored. New sources take
    // effect only after RemoveNotifyWindow, which also ends the validity of the returned
    // reference.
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
