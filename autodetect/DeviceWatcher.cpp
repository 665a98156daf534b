/*
 * Ties the event thread to the enumerators that recognise devices. At a start it creates the event
 * window, then creates the enumerators and lets all but the Windows Mobile one scan for devices
 * already present. Afterwards the event thread calls the arrival and removal methods, which pass
 * arrivals to the matching enumerator and turn removals into Lost. The enumerators the event
 * thread uses are shared with the GUI thread under enumeratorsMutex_. A stop takes the window away
 * first and the enumerators after it.
 */
#include "autodetect/DeviceWatcher.h"

#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <exception>

namespace Autodetect {

DeviceWatcher::DeviceWatcher(IDeviceWatcherObserver* observer, std::shared_ptr<IWatcherFactory> factory)
    : ADeviceWatcher(observer)
    , factory_(std::move(factory))
{
}

DeviceWatcher::~DeviceWatcher()
{
    TRACE_METHOD("Autodetect::DeviceWatcher::~DeviceWatcher");
    // Stopping calls the virtual StopEnumerators, so it has to happen here: by the time the base
    // destructor runs, this class's override and members are gone.
    Stop();
}

// The mutex is held only for the copy. The caller's reference keeps the enumerator alive through
// its call even if a stop clears the member meanwhile; null means there is none at the moment.
std::shared_ptr<IUsbInterfaceEnumerator> DeviceWatcher::CurrentUsbEnumerator()
{
    std::lock_guard<std::mutex> lock(enumeratorsMutex_);
    return usbEnumerator_;
}

std::shared_ptr<IVolumeEnumerator> DeviceWatcher::CurrentVolumeEnumerator()
{
    std::lock_guard<std::mutex> lock(enumeratorsMutex_);
    return volumeEnumerator_;
}

std::shared_ptr<Connection::SimulatedDeviceEnumerator> DeviceWatcher::CurrentSimulatedDeviceEnumerator()
{
    std::lock_guard<std::mutex> lock(enumeratorsMutex_);
    return simulatedDeviceEnumerator_;
}

void DeviceWatcher::StartEnumerators()
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::StartEnumerators");
    // The window comes first because the USB enumerator is created with it.
    NotifyWindow& window = CreateNotifyWindow(factory_->GetEventSources());
    Tracer::PrintLevel1("Create Enumerators");

    auto usbEnumerator = factory_->CreateUsbEnumerator(*this, window);
    {
        std::lock_guard<std::mutex> lock(enumeratorsMutex_);
        // Set before the scan, so that an arrival during Collect finds the enumerator instead of
        // being dropped. A device found both ways is reported once, since the collector ignores
        // known paths. The two enumerators below follow the same order.
        usbEnumerator_ = usbEnumerator;
    }
    if (usbEnumerator)
        usbEnumerator->Collect(DeviceInfo());

    // Reports go through the lasting collector, so these devices stay known across a stop and are
    // not taken for lost when the next scan misses them.
    auto volumeEnumerator = factory_->CreateVolumeEnumerator(LastingSourceCollector());
    {
        std::lock_guard<std::mutex> lock(enumeratorsMutex_);
        volumeEnumerator_ = volumeEnumerator;
    }
    if (volumeEnumerator)
        volumeEnumerator->Collect(DeviceInfo());

    auto simulatedDeviceEnumerator = factory_->CreateSimulatedDeviceEnumerator(*this);
    {
        std::lock_guard<std::mutex> lock(enumeratorsMutex_);
        simulatedDeviceEnumerator_ = simulatedDeviceEnumerator;
    }
    if (simulatedDeviceEnumerator)
        simulatedDeviceEnumerator->Collect(DeviceInfo());

    std::shared_ptr<IEnumerator> mobileEnumerator;
    try {
        // The USB enumerator is passed as a plain pointer and may be null. Only this creation is
        // guarded; a throw from the ones above leaves StartEnumerators.
        mobileEnumerator = factory_->CreateMobileEnumerator(LastingSourceCollector(), usbEnumerator.get());
    } catch (const std::exception&) {
        // Without the connection manager the other detections go on.
    }
    // Covers both a factory that threw and one that returned null.
    if (!mobileEnumerator)
        Tracer::PrintError("Creating instance of WinCEEnumerator failed.");
    // Needs no mutex: no event method reads this member.
    mobileEnumerator_ = mobileEnumerator;
}

void DeviceWatcher::StopEnumerators()
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::StopEnumerators");
    // From here on no device change is handed on.
    RemoveNotifyWindow();
    Tracer::PrintLevel1("Remove Enumerators");
    std::shared_ptr<IUsbInterfaceEnumerator> usbEnumerator;
    std::shared_ptr<IVolumeEnumerator> volumeEnumerator;
    {
        std::lock_guard<std::mutex> lock(enumeratorsMutex_);
        // The swap leaves the members null, so a later Current call gets nothing while the local
        // references keep the objects until they are released below.
        usbEnumerator.swap(usbEnumerator_);
        volumeEnumerator.swap(volumeEnumerator_);
        simulatedDeviceEnumerator_.reset();
    }
    // Released outside the lock and in this order: the volume enumerator waits for its workers.
    usbEnumerator.reset();
    volumeEnumerator.reset();
    mobileEnumerator_.reset();
}

void DeviceWatcher::InterfaceArrival(const UsbInterfaceClass& interfaceClass)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::InterfaceArrival");
    if (const auto usbEnumerator = CurrentUsbEnumerator())
        usbEnumerator->OnInterfaceArrival(interfaceClass);
}

void DeviceWatcher::InterfaceRemoved(const std::u16string& interfacePath)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::InterfaceRemoved");
    // The path goes straight to the collector, with no enumerator involved; an interface that was
    // never reported as a device is unknown there and changes nothing.
    Lost(interfacePath);
}

void DeviceWatcher::VolumeArrival(const std::u16string& volume)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::VolumeArrival");
    if (const auto volumeEnumerator = CurrentVolumeEnumerator())
        volumeEnumerator->VolumeArrival(volume);
}

void DeviceWatcher::VolumeRemoved(const std::u16string& volume)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::VolumeRemoved");
    // The volume's worker is stopped first, so that a report it still makes comes before the loss.
    if (const auto volumeEnumerator = CurrentVolumeEnumerator())
        volumeEnumerator->VolumeRemoved(volume);
    // Runs even without an enumerator. The node is upper-cased for the lookup, so "/dev/sdb1"
    // removes the device known as "/DEV/SDB1".
    Lost(volume);
}

void DeviceWatcher::SimulatedDeviceArrival(const std::u16string& scenarioPath)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::SimulatedDeviceArrival");
    // An arrival that comes when no enumerator is set is dropped; the scan of the next start looks
    // for present devices again.
    if (const auto simulatedDeviceEnumerator = CurrentSimulatedDeviceEnumerator())
        simulatedDeviceEnumerator->OnScenarioArrival(Platform::Utf16ToUtf8(scenarioPath));
}

void DeviceWatcher::SimulatedDeviceRemoved(const std::u16string& scenarioPath)
{
    TRACE_METHOD_SYNC("Autodetect::DeviceWatcher::SimulatedDeviceRemoved");
    // Through the enumerator: a refused case twin of a reported file has no device of its own to lose.
    if (const auto simulatedDeviceEnumerator = CurrentSimulatedDeviceEnumerator())
        simulatedDeviceEnumerator->OnScenarioRemoval(Platform::Utf16ToUtf8(scenarioPath));
}

} // namespace Autodetect
