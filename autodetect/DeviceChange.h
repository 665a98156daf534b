#pragma once

#include "autodetect/IDeviceChanged.h"
#include "autodetect/MountedDeviceSet.h"
#include "autodetect/UsbInterfaceClass.h"
#include "autodetect/linux/FolderWatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Autodetect {

// One device change as the event thread hands it on; its codes are those the log has always shown.
struct DeviceChange {
    enum Event : uint32_t { Arrival = 0x8000, RemoveComplete = 0x8004 };
    enum Type { Volume, Interface, SimulatedDevice };

    uint32_t event = Arrival;
    Type type = Volume;
    std::u16string name; // the volume's device node, the interface's sysfs path or the scenario file's path
    UsbInterfaceClass interfaceClass; // for an interface arrival
};

// What the device monitor says about one device.
struct DeviceEvent {
    std::string action; // "add", "change", "remove", …
    std::string subsystem; // "block", "usb", …
    std::string devType; // "disk", "partition", "usb_interface", …
    std::string devNode; // "/dev/sdb1"
    std::string sysPath; // "/sys/devices/…"
    std::string product; // PRODUCT of a USB interface
    std::string interface; // INTERFACE of a USB interface
};

// A block "add" or "change" (a card put into a reader comes as "change") is a volume arrival of the
// device node, a block "remove" its removal; a USB interface "add" or "remove" is an interface
// arrival or removal. Anything else is no change.
std::optional<DeviceChange> MapDeviceEvent(const DeviceEvent& event);

// A device node's first mount is a volume arrival, its last unmount a removal.
std::vector<DeviceChange> MapMountChanges(const MountedDeviceSet::Changes& changes);

// A scenario file that appears in the folder of simulated devices is a simulated device's arrival, one
// that disappears its removal; other files are no change.
std::vector<DeviceChange> MapSimulatedDeviceChanges(const std::vector<FolderWatch::Change>& changes);

// Hands one change to the sink, logging it; a failure of the sink's work is logged and absorbed so
// that the next change is handled.
void DispatchDeviceChange(const DeviceChange& change, IDeviceChanged& sink);

// The monitor's netlink source: "udev" when a udev daemon runs (its control socket exists), else "kernel".
const char* ChooseMonitorSource(const std::string& udevControlPath);

} // namespace Autodetect
