#pragma once

#include "autodetect/linux/SysfsReader.h"

#include <string>

namespace Autodetect {

// The first hardware identifier of a USB device, in the form the plug-ins know:
// "USB\VID_05AC&PID_12A8&REV_0510", followed by "&MI_01" for one interface of a composite device.
// `interfaceFolder` may be empty (the device as a whole). Empty when the device has no vendor or product.
std::u16string UsbHardwareId(const SysfsReader& sysfs, const std::string& deviceFolder, const std::string& interfaceFolder);

// The value after `key` ("VID_" or "PID_") in a hardware identifier, compared without case, up to the next '&',
// or the next '_' when no '&' follows. Throws std::runtime_error "ID not found!" when the key or an end is missing.
std::u16string GetIdValue(const std::u16string& key, const std::u16string& hardwareId);

// True when both identifiers name the same vendor and product.
bool HaveSameVidPid(const std::u16string& first, const std::u16string& second);

} // namespace Autodetect
