#pragma once

#include "autodetect/UsbInterfaceClass.h"
#include "autodetect/linux/SysfsReader.h"
#include "pluginmanager/contract/ConnectionInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace Autodetect {

// The phone's multiplexing interface, through which its services are reached.
constexpr UsbInterfaceClass IPhoneMultiplexingInterface { 0x05ac, 0xff, 0xfe, 0x02 };

// The class of the USB interface in `folder`, read as the device events announce it; none when the folder is
// no USB interface.
std::optional<UsbInterfaceClass> ReadUsbInterfaceClass(const SysfsReader& sysfs, const std::string& folder);

// The record of a USB interface entry of the class (kind 2): friendly name from the device's product text,
// description from the interface's own text, the hardware identifier, and the interface's resolved sysfs path
// in its own case as the device path (the path its removal event names). None for an entry of another class.
std::optional<PluginManager::ConnectionInfo> ReadUsbInterface(
    const SysfsReader& sysfs, const UsbInterfaceClass& wanted, const std::string& entry);

// The accepted records of the present USB interfaces of the class.
std::vector<PluginManager::ConnectionInfo> ListUsbInterfaces(const SysfsReader& sysfs, const UsbInterfaceClass& wanted);

} // namespace Autodetect
