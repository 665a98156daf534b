#pragma once

#include <cstdint>
#include <string>

namespace PluginManager {

// How an acquisition plug-in reaches a found device; handed to the plug-in's connect step.
// Texts keep their original case: Linux paths are case-sensitive.
struct ConnectionInfo {
    // Values of kind.
    enum Kind : int32_t { ByName = 0, SerialPort = 1, DeviceInterface = 2, SimCardReader = 4 };

    int32_t kind = ByName;
    std::u16string friendlyName;
    std::u16string devicePath; // what the plug-in opens: an interface path, a volume's node or a connection name
    std::u16string hardwareId; // the device's first hardware identifier
    std::u16string address; // a second path for the plug-in
    std::u16string description;
    std::u16string classGuid; // the device's class in registry text form, when it has one

    ConnectionInfo() = default;
    ConnectionInfo(int32_t kindValue, std::u16string friendly, std::u16string path, std::u16string hardware = {},
        std::u16string addressText = {}, std::u16string descriptionText = {}, std::u16string classText = {})
        : kind(kindValue)
        , friendlyName(std::move(friendly))
        , devicePath(std::move(path))
        , hardwareId(std::move(hardware))
        , address(std::move(addressText))
        , description(std::move(descriptionText))
        , classGuid(std::move(classText))
    {
    }

    bool operator==(const ConnectionInfo& other) const
    {
        return kind == other.kind && friendlyName == other.friendlyName && devicePath == other.devicePath
            && hardwareId == other.hardwareId && address == other.address && description == other.description
            && classGuid == other.classGuid;
    }
    bool operator!=(const ConnectionInfo& other) const { return !(*this == other); }
};

} // namespace PluginManager
