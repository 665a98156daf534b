#pragma once

#include "autodetect/linux/SysfsReader.h"
#include "pluginmanager/contract/ConnectionInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Autodetect {

// Reads the connection record of one entry of a device folder: none when the entry is not a device of the
// listing or its friendly name does not contain the filter text. A read that fails throws std::exception.
using RecordReader
    = std::function<std::optional<PluginManager::ConnectionInfo>(const std::string& entry, const std::u16string& filter)>;

// False for the system's own modem and virtual-port entries that no plug-in can use.
bool IsAcceptedDevice(const PluginManager::ConnectionInfo& record);

// The accepted records of the entries of a device folder (such as bus/usb/devices below the sysfs root), in
// name order. An entry whose read fails is skipped; a folder that is missing (the kernel has no such
// subsystem) gives none, one that cannot be read is logged and gives none.
std::vector<PluginManager::ConnectionInfo> ListDeviceInterfaces(
    const SysfsReader& sysfs, const std::string& folder, const RecordReader& reader, const std::u16string& filter);

// Whether `text` contains `part`; an empty part is in every text.
bool Contains(const std::u16string& text, const std::u16string& part);

} // namespace Autodetect
