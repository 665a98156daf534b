#include "autodetect/PortListing.h"

#include "autodetect/DeviceInterfaceListing.h"
#include "autodetect/UsbHardwareId.h"
#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Autodetect {

namespace {

    constexpr const char* UsbCommunicationsClass = "02";
    // A serial-core port of this type has no hardware behind it.
    constexpr const char* UnknownPortType = "0";

    bool ByFriendlyName(const PluginManager::ConnectionInfo& first, const PluginManager::ConnectionInfo& second)
    {
        return first.friendlyName < second.friendlyName;
    }

    std::vector<PluginManager::ConnectionInfo> SortedByFriendlyName(std::vector<PluginManager::ConnectionInfo> records)
    {
        std::stable_sort(records.begin(), records.end(), ByFriendlyName);
        return records;
    }

    // What a USB port's device calls itself: its interface's text or its product; other ports have no name of their own.
    std::string PortLabel(const SysfsReader& sysfs, const std::optional<std::string>& interfaceFolder,
        const std::optional<std::string>& usbDeviceFolder)
    {
        std::string label;
        if (interfaceFolder)
            label = sysfs.ReadAttribute(*interfaceFolder, "interface").value_or("");
        if (label.empty() && usbDeviceFolder)
            label = sysfs.ReadAttribute(*usbDeviceFolder, "product").value_or("");
        return label;
    }

    std::string Utf8(const std::u16string& text)
    {
        return Platform::Utf16ToUtf8(text);
    }

    // A port or modem whose identifier names no vendor or product (a port that is not on USB, or a device that gave
    // no revision) is no match; it must not end the search for the others.
    bool IsSameUsbDevice(const std::u16string& first, const std::u16string& second)
    {
        try {
            return HaveSameVidPid(first, second);
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    // The ports of the listing whose friendly name contains `name`, as ListPorts with that name as its filter gives
    // them: the filter is the last test a port passes. Filtering one reading of the tree, rather than reading it once
    // per name, keeps every name's list to the same state of the tree.
    std::vector<PluginManager::ConnectionInfo> PortsNamed(
        const std::vector<PluginManager::ConnectionInfo>& ports, const std::u16string& name)
    {
        std::vector<PluginManager::ConnectionInfo> named;
        std::copy_if(ports.begin(), ports.end(), std::back_inserter(named),
            [&name](const PluginManager::ConnectionInfo& port) { return Contains(port.friendlyName, name); });
        return named;
    }

    // The diagnostic ports among every port, sorted by friendly name, each name once.
    std::vector<PluginManager::ConnectionInfo> DiagnosticPortsAmong(const std::vector<PluginManager::ConnectionInfo>& ports)
    {
        std::vector<PluginManager::ConnectionInfo> result;
        for (const auto& name : DiagnosticPortNames()) {
            const auto found = SortedByFriendlyName(PortsNamed(ports, name));
            const auto sofar = SortedByFriendlyName(result);
            result.clear();
            // Of equal names the record already in the result stays.
            std::set_union(sofar.begin(), sofar.end(), found.begin(), found.end(), std::back_inserter(result), ByFriendlyName);
        }
        return result;
    }

} // namespace

const std::vector<std::u16string>& DiagnosticPortNames()
{
    static const std::vector<std::u16string> names { u"WDM", u"Diagnostic Serial Port", u"Sanyo Usb Com Port",
        u"SANYO Serial Port", u"Kyocera Control Port", u"LGE Mobile USB Serial Port", u"LGE CDMA USB Serial Port",
        u"SAMSUNG CDMA Modem Diagnostic Serial Port", u"SAMSUNG Mobile Modem Diagnostic Serial Port",
        u"SANYO USB Modem SY02 Diagnostic Serial Port" };
    return names;
}

std::optional<PluginManager::ConnectionInfo> ReadPortDevice(
    const SysfsReader& sysfs, const std::string& entry, const std::u16string& filter)
{
    // Most terminals (consoles, pseudo-terminals) have no device behind them.
    const std::string deviceLink = Platform::JoinPath(entry, "device");
    std::error_code error;
    if (!std::filesystem::exists(deviceLink, error) || sysfs.ReadAttribute(entry, "type") == UnknownPortType)
        return std::nullopt;
    const std::string deviceFolder = sysfs.CanonicalFolder(deviceLink);
    const std::string nodeName = std::filesystem::path(entry).filename().string();
    const auto interfaceFolder = sysfs.FindAncestorWithUevent(deviceFolder, "DEVTYPE", "usb_interface");
    const auto usbDeviceFolder = sysfs.FindAncestorWithUevent(deviceFolder, "DEVTYPE", "usb_device");
    const std::string label = PortLabel(sysfs, interfaceFolder, usbDeviceFolder);

    PluginManager::ConnectionInfo record;
    const bool isModem = interfaceFolder && sysfs.ReadAttribute(*interfaceFolder, "bInterfaceClass") == UsbCommunicationsClass;
    record.kind = isModem ? PluginManager::ConnectionInfo::DeviceInterface : PluginManager::ConnectionInfo::SerialPort;
    record.friendlyName = Platform::Utf8ToUtf16(label.empty() ? nodeName : label + " (" + nodeName + ")");
    record.devicePath = Platform::Utf8ToUtf16("/dev/" + nodeName);
    if (usbDeviceFolder)
        record.hardwareId = UsbHardwareId(sysfs, *usbDeviceFolder, interfaceFolder.value_or(""));
    record.address = Platform::Utf8ToUtf16(deviceFolder);
    if (!Contains(record.friendlyName, filter))
        return std::nullopt;
    return record;
}

std::vector<PluginManager::ConnectionInfo> ListPorts(const std::u16string& filter, const SysfsReader& sysfs)
{
    const RecordReader reader
        = [&sysfs](const std::string& entry, const std::u16string& text) { return ReadPortDevice(sysfs, entry, text); };
    return ListDeviceInterfaces(sysfs, sysfs.PathOf("class/tty"), reader, filter);
}

std::vector<PluginManager::ConnectionInfo> ListDiagnosticPorts(const SysfsReader& sysfs)
{
    return DiagnosticPortsAmong(ListPorts(u"", sysfs));
}

std::vector<PluginManager::ConnectionInfo> ListNonDiagnosticPorts(const SysfsReader& sysfs)
{
    const auto ports = ListPorts(u"", sysfs);
    const auto diagnostic = DiagnosticPortsAmong(ports);
    std::vector<PluginManager::ConnectionInfo> result;
    for (const auto& port : SortedByFriendlyName(ports))
        if (!std::binary_search(diagnostic.begin(), diagnostic.end(), port, ByFriendlyName))
            result.push_back(port);
    return result;
}

bool FindModemDiagnosticPort(
    const PluginManager::ConnectionInfo& modem, PluginManager::ConnectionInfo& port, const SysfsReader& sysfs)
{
    Tracer::PrintLevel1("Modem hardware ID: %s", Utf8(modem.hardwareId).c_str());
    for (const auto& candidate : ListDiagnosticPorts(sysfs)) {
        Tracer::PrintLevel1("Check hardware ID: %s, Name: %s, Path: %s, Device Name: %s", Utf8(candidate.hardwareId).c_str(),
            Utf8(candidate.friendlyName).c_str(), Utf8(candidate.devicePath).c_str(), Utf8(candidate.address).c_str());
        if (IsSameUsbDevice(candidate.hardwareId, modem.hardwareId)) {
            port = candidate;
            Tracer::PrintLevel1("Device found: %s", Utf8(port.friendlyName).c_str());
            return true;
        }
    }
    return false;
}

} // namespace Autodetect
