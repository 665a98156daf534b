/*
 * Lists the devices of one sysfs folder by passing each entry to the caller's reader and dropping
 * records whose friendly name marks them as unusable. Trouble with the folder gives an empty list
 * and trouble with one entry costs only that entry.
 */
#include "autodetect/DeviceInterfaceListing.h"

#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace Autodetect {

namespace {

    bool BeginsWith(const std::u16string& text, const std::u16string& prefix)
    {
        // A text shorter than the prefix compares unequal, so it needs no length check.
        return text.compare(0, prefix.size(), prefix) == 0;
    }

} // namespace

bool Contains(const std::u16string& text, const std::u16string& part)
{
    return text.find(part) != std::u16string::npos;
}

bool IsAcceptedDevice(const PluginManager::ConnectionInfo& record)
{
    // The tests respect case. "Nokia" and "Modem" must both occur, in any order: "Nokia USB Modem"
    // is refused, "Nokia USB" is kept.
    const std::u16string& name = record.friendlyName;
    return !BeginsWith(name, u"Standard Modem") && !BeginsWith(name, u"RIM Virtual Serial Port")
        && !(Contains(name, u"Nokia") && Contains(name, u"Modem")) && !BeginsWith(name, u"PC Connectivity Bluetooth Modem");
}

std::vector<PluginManager::ConnectionInfo> ListDeviceInterfaces(
    const SysfsReader& sysfs, const std::string& folder, const RecordReader& reader, const std::u16string& filter)
{
    std::error_code error;
    // The error_code form does not throw; a failed check counts as a missing folder and is not
    // logged.
    if (!std::filesystem::exists(folder, error))
        return {};
    std::vector<std::string> entries;
    try {
        entries = sysfs.ListFolders(folder);
    } catch (const std::exception&) {
        Tracer::PrintError("Can't Find Class Devises");
        return {};
    }
    std::vector<PluginManager::ConnectionInfo> records;
    for (const auto& entry : entries) {
        try {
            const auto record = reader(Platform::JoinPath(folder, entry), filter);
            if (record && IsAcceptedDevice(*record))
                records.push_back(*record);
        } catch (const std::exception&) {
            // A device that vanished or cannot be read is left out of this listing only.
        }
    }
    return records;
}

} // namespace Autodetect
