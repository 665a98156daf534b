/*
 * Builds the record of a found device and the upper-cased key by which its path is looked up.
 */
#include "autodetect/DeviceInfo.h"

#include <QString>

namespace Autodetect {

std::u16string DeviceKey(const std::u16string& path)
{
    // The length is taken from the result, since upper-casing can lengthen a text: "ß" becomes
    // "SS".
    const QString upper = QString::fromUtf16(path.data(), static_cast<int>(path.size())).toUpper();
    return std::u16string(reinterpret_cast<const char16_t*>(upper.utf16()), static_cast<size_t>(upper.size()));
}

DeviceInfo::DeviceInfo(
    const std::u16string& path, const std::u16string& name, int32_t pluginId, const PluginManager::ConnectionInfo& connection)
    : path_(DeviceKey(path))
    , pluginId_(pluginId)
    , name_(name)
    , connection_(connection)
{
}

bool DeviceInfo::operator==(const DeviceInfo& other) const
{
    // Both paths are already keys, so their case makes no difference here.
    return path_ == other.path_ && pluginId_ == other.pluginId_ && name_ == other.name_ && connection_ == other.connection_;
}

} // namespace Autodetect
