/*
 * Turns raw device reports into DeviceChange records and hands them to an IDeviceChanged sink.
 * Three mappers feed it: monitor events, mount-table differences and changes in the folder of
 * simulated devices. Each fills the same record, so DispatchDeviceChange needs no knowledge of
 * where a change came from. It picks the sink call by type first and then by arrival or removal.
 * The mappers keep no state, and a report that means nothing to detection yields no record instead
 * of an error.
 */
#include "autodetect/DeviceChange.h"

#include "autodetect/SimulatedDevices.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <exception>
#include <unistd.h>

namespace Autodetect {

namespace {

    // Block events and mounts both build their record here, so one node gets the same name from
    // either source. Adding and then mounting /dev/sdb1 gives two equal arrivals, so a sink has to
    // expect repeats.
    DeviceChange VolumeChange(uint32_t event, const std::string& node)
    {
        DeviceChange change;
        change.event = event;
        change.type = DeviceChange::Volume;
        change.name = Platform::Utf8ToUtf16(node);
        return change;
    }

    std::optional<DeviceChange> MapBlockEvent(const DeviceEvent& event)
    {
        // The node is the only name a volume has, so without one neither its arrival nor its
        // removal could be matched to a device.
        if (event.devNode.empty())
            return std::nullopt;
        if (event.action == "add" || event.action == "change")
            return VolumeChange(DeviceChange::Arrival, event.devNode);
        if (event.action == "remove")
            return VolumeChange(DeviceChange::RemoveComplete, event.devNode);
        return std::nullopt;
    }

    std::optional<DeviceChange> MapInterfaceEvent(const DeviceEvent& event)
    {
        if (event.sysPath.empty())
            return std::nullopt;
        DeviceChange change;
        change.type = DeviceChange::Interface;
        change.name = Platform::Utf8ToUtf16(event.sysPath);
        // A removal is settled before the class is parsed: the sink is told only the path, so
        // PRODUCT and INTERFACE may be missing from the event.
        if (event.action == "remove") {
            change.event = DeviceChange::RemoveComplete;
            return change;
        }
        if (event.action != "add")
            return std::nullopt;
        // An arrival is passed on by its class, so one whose PRODUCT and INTERFACE do not parse is
        // dropped.
        const auto interfaceClass = ParseUsbInterfaceClass(event.product, event.interface);
        if (!interfaceClass)
            return std::nullopt;
        change.event = DeviceChange::Arrival;
        change.interfaceClass = *interfaceClass;
        return change;
    }

    // Whatever is not Arrival counts as a removal. An interface arrival carries the class while
    // its removal carries the sysfs path; volumes and simulated devices are named the same way
    // both times.
    void HandOn(const DeviceChange& change, IDeviceChanged& sink)
    {
        const bool arrival = change.event == DeviceChange::Arrival;
        if (change.type == DeviceChange::Volume) {
            Tracer::PrintLevel3Sync("   devicetype == DBT_DEVTYP_VOLUME");
            if (arrival)
                sink.VolumeArrival(change.name);
            else
                sink.VolumeRemoved(change.name);
            return;
        }
        if (change.type == DeviceChange::SimulatedDevice) {
            Tracer::PrintLevel3Sync("   devicetype == simulated device");
            if (arrival)
                sink.SimulatedDeviceArrival(change.name);
            else
                sink.SimulatedDeviceRemoved(change.name);
            return;
        }
        Tracer::PrintLevel3Sync("   devicetype == DBT_DEVTYP_DEVICEINTERFACE");
        if (arrival)
            sink.InterfaceArrival(change.interfaceClass);
        else
            sink.InterfaceRemoved(change.name);
    }

} // namespace

std::optional<DeviceChange> MapDeviceEvent(const DeviceEvent& event)
{
    if (event.subsystem == "block")
        return MapBlockEvent(event);
    // The subsystem "usb" also reports whole devices; the devType test keeps only their
    // interfaces.
    if (event.subsystem == "usb" && event.devType == "usb_interface")
        return MapInterfaceEvent(event);
    return std::nullopt;
}

std::vector<DeviceChange> MapMountChanges(const MountedDeviceSet::Changes& changes)
{
    std::vector<DeviceChange> result;
    // Arrivals come before removals in the result, each group in the order of its set.
    for (const std::string& node : changes.mounted)
        result.push_back(VolumeChange(DeviceChange::Arrival, node));
    for (const std::string& node : changes.unmounted)
        result.push_back(VolumeChange(DeviceChange::RemoveComplete, node));
    return result;
}

std::vector<DeviceChange> MapSimulatedDeviceChanges(const std::vector<FolderWatch::Change>& changes)
{
    std::vector<DeviceChange> result;
    for (const auto& fileChange : changes) {
        if (!Connection::IsScenarioFile(fileChange.path))
            continue;
        // The name is converted to UTF-16 below and back to UTF-8 by the watcher, so a file whose
        // name does not pass this check is left out.
        if (!Connection::HasDecodableName(fileChange.path, fileChange.appeared))
            continue;
        DeviceChange change;
        change.event = fileChange.appeared ? DeviceChange::Arrival : DeviceChange::RemoveComplete;
        change.type = DeviceChange::SimulatedDevice;
        change.name = Platform::Utf8ToUtf16(fileChange.path);
        result.push_back(change);
    }
    return result;
}

void DispatchDeviceChange(const DeviceChange& change, IDeviceChanged& sink)
{
    TRACE_METHOD_SYNC("Autodetect::NotifyWindow::WndProc");
    Tracer::PrintLevel3Sync("NotifyWindow::Received WM_DEVICECHANGE [BEGIN] (wParam = 0x%X)", change.event);
    try {
        HandOn(change, sink);
    } catch (const std::exception& error) {
        // The event thread must go on with the next change whatever one sink call did.
        Tracer::PrintErrorSync("ERROR: Processing WM_DEVICECHANGE failed (%s)", error.what());
    }
    // Reached after a caught failure too, so the BEGIN line still gets its END.
    Tracer::PrintLevel3Sync("NotifyWindow::Received WM_DEVICECHANGE [END]");
}

// F_OK asks only whether the path exists, not whether it may be opened. An empty path, as in
// EventSources::None, gives "kernel" without touching the file system.
const char* ChooseMonitorSource(const std::string& udevControlPath)
{
    return !udevControlPath.empty() && ::access(udevControlPath.c_str(), F_OK) == 0 ? "udev" : "kernel";
}

} // namespace Autodetect
