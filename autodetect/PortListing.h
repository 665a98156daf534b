#pragma once

#include "autodetect/linux/SysfsReader.h"
#include "pluginmanager/contract/ConnectionInfo.h"

#include <optional>
#include <string>
#include <vector>

// Serial and modem ports as connection records, with the phone makers' diagnostic ports among them, read from
// the sysfs tree (the live one unless a test passes a fixture).
namespace Autodetect {

// The friendly names of phone makers' diagnostic ports, in search order.
const std::vector<std::u16string>& DiagnosticPortNames();

// The record of one entry of class/tty: kind 2 for a USB communications (modem) interface, otherwise 1;
// friendly name "<what the USB device calls itself> (<node name>)", or the node name of another port; device path the /dev node;
// the USB hardware identifier, or empty; the device's resolved sysfs path as the address. None for an entry with no device behind
// it, a serial-core port with no hardware, or a friendly name that does not contain the filter text.
std::optional<PluginManager::ConnectionInfo> ReadPortDevice(
    const SysfsReader& sysfs, const std::string& entry, const std::u16string& filter);

// The accepted ports whose friendly name contains the filter (case-sensitive; an empty filter takes every port).
std::vector<PluginManager::ConnectionInfo> ListPorts(const std::u16string& filter, const SysfsReader& sysfs = SysfsReader());

// The diagnostic ports, sorted by friendly name, each name once.
std::vector<PluginManager::ConnectionInfo> ListDiagnosticPorts(const SysfsReader& sysfs = SysfsReader());

// The ports whose friendly name is no diagnostic port's, sorted by friendly name.
std::vector<PluginManager::ConnectionInfo> ListNonDiagnosticPorts(const SysfsReader& sysfs = SysfsReader());

// Copies into `port` the diagnostic port with the modem's USB vendor and product; false when there is none.
bool FindModemDiagnosticPort(
    const PluginManager::ConnectionInfo& modem, PluginManager::ConnectionInfo& port, const SysfsReader& sysfs = SysfsReader());

} // namespace Autodetect
