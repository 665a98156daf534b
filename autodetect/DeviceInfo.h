#pragma once

#include "pluginmanager/contract/ConnectionInfo.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Autodetect {

// The key under which a device path is known: upper-cased. Every lookup goes through it.
std::u16string DeviceKey(const std::u16string& path);

// One found device, as detection reports it to the device manager and the view.
class DeviceInfo {
public:
    DeviceInfo() = default;
    // Keeps the path as a key (upper-cased); the connection record keeps it in its own case.
    DeviceInfo(const std::u16string& path, const std::u16string& name, int32_t pluginId,
        const PluginManager::ConnectionInfo& connection);

    const std::u16string& GetPath() const { return path_; }
    const std::u16string& GetName() const { return name_; }
    int32_t GetPluginId() const { return pluginId_; }
    const PluginManager::ConnectionInfo& GetConnectionInfo() const { return connection_; }

    void SetName(const std::u16string& name) { name_ = name; }
    void SetPluginId(int32_t pluginId) { pluginId_ = pluginId; }

    bool operator==(const DeviceInfo& other) const;
    bool operator!=(const DeviceInfo& other) const { return !(*this == other); }

private:
    std::u16string path_;
    int32_t pluginId_ = 0;
    std::u16string name_;
    PluginManager::ConnectionInfo connection_;
};

} // namespace Autodetect

Q_DECLARE_METATYPE(Autodetect::DeviceInfo)
