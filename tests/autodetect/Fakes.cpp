/*
 * Converts UTF-16 text to UTF-8 for journal entries and builds devices whose path and name also
 * fill their connection data.
 */
#include "tests/autodetect/Fakes.h"

#include "platform/text/Utf16.h"

std::string Narrow(const std::u16string& text)
{
    return Platform::Utf16ToUtf8(text);
}

Autodetect::DeviceInfo MakeDevice(const std::u16string& path, int32_t pluginId, const std::u16string& name)
{
    return Autodetect::DeviceInfo(
        path, name, pluginId, PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::DeviceInterface, name, path));
}
