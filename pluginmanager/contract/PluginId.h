#pragma once

#include <cstdint>

namespace PluginManager {

// Identifiers of the plug-ins the host knows by number; plug-ins may report others, which the host
// carries without giving them a meaning.
enum PluginIdEnum : int32_t {
    PluginIdSimCardReader = 3,
    PluginIdWindowsMobile = 20,
    PluginIdGarminGps = 28,
    // A device type for which only the all-data acquisition is offered, as for the iPhone.
    PluginIdAllDataOnlyDevice = 31,
    PluginIdIPhoneUsb = 37,
    PluginIdExport = 16385,
};

} // namespace PluginManager
