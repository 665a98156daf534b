#pragma once

#include "autodetect/UsbInterfaceClass.h"

#include <string>

namespace Autodetect {

// The device changes that the event thread hands on. A volume is named by its block device node
// ("/dev/sdb1"); a USB interface by its sysfs device path ("/sys/devices/…/1-1:1.2"); a simulated device
// by the path of its scenario file. Names come in their own case: whoever keys on them upper-cases them
// (DeviceKey).
class IDeviceChanged {
public:
    virtual void InterfaceArrival(const UsbInterfaceClass& interfaceClass) = 0;
    virtual void InterfaceRemoved(const std::u16string& interfacePath) = 0;
    virtual void VolumeArrival(const std::u16string& volume) = 0;
    virtual void VolumeRemoved(const std::u16string& volume) = 0;
    virtual void SimulatedDeviceArrival(const std::u16string& scenarioPath) = 0;
    virtual void SimulatedDeviceRemoved(const std::u16string& scenarioPath) = 0;
    virtual ~IDeviceChanged() = default;
};

} // namespace Autodetect
