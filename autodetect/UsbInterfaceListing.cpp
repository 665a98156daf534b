/*
 * Lists the USB interfaces of one class from sysfs. Each bus entry is first matched by the class
 * in its uevent values; only a match has its attributes read and becomes a record. The class goes
 * through the same parser as event properties, so listing and events agree on what an interface
 * is.
 */
#include "autodetect/UsbInterfaceListing.h"

#include "autodetect/DeviceInterfaceListing.h"
#include "autodetect/UsbHardwareId.h"
#include "platform/text/Utf16.h"

#include <filesystem>

namespace Autodetect {

std::optional<UsbInterfaceClass> ReadUsbInterfaceClass(const SysfsReader& sysfs, const std::string& folder)
{
    if (sysfs.ReadUeventValue(folder, "DEVTYPE") != "usb_interface")
        return std::nullopt;
    const auto product = sysfs.ReadUeventValue(folder, "PRODUCT");
    const auto interface = sysfs.ReadUeventValue(folder, "INTERFACE");
    if (!product || !interface)
        return std::nullopt;
    return ParseUsbInterfaceClass(*product, *interface);
}

std::optional<PluginManager::ConnectionInfo> ReadUsbInterface(
    const SysfsReader& sysfs, const UsbInterfaceClass& wanted, const std::string& entry)
{
    // An entry without a readable class compares unequal to the wanted one too, so whole devices
    // are passed over here.
    if (ReadUsbInterfaceClass(sysfs, entry) != wanted)
        return std::nullopt;
    // Bus entries are links, so the path is resolved before its parent is taken: the parent of
    // ".../1-1/1-1:1.0" is the device "1-1", while the link's own parent is just the bus folder.
    // Missing texts become empty strings and do not drop the record.
    const std::string interfaceFolder = sysfs.CanonicalFolder(entry);
    const std::string deviceFolder = std::filesystem::path(interfaceFolder).parent_path().string();
    PluginManager::ConnectionInfo record;
    record.kind = PluginManager::ConnectionInfo::DeviceInterface;
    record.friendlyName = Platform::Utf8ToUtf16(sysfs.ReadAttribute(deviceFolder, "product").value_or(""));
    record.description = Platform::Utf8ToUtf16(sysfs.ReadAttribute(interfaceFolder, "interface").value_or(""));
    record.hardwareId = UsbHardwareId(sysfs, deviceFolder, interfaceFolder);
    record.devicePath = Platform::Utf8ToUtf16(interfaceFolder);
    return record;
}

std::vector<PluginManager::ConnectionInfo> ListUsbInterfaces(const SysfsReader& sysfs, const UsbInterfaceClass& wanted)
{
    const RecordReader reader
        = [&sysfs, &wanted](const std::string& entry, const std::u16string&) { return ReadUsbInterface(sysfs, wanted, entry); };
    return ListDeviceInterfaces(sysfs, sysfs.PathOf("bus/usb/devices"), reader, u"");
}

} // namespace Autodetect
