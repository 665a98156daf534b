#pragma once

// The plug-in factory exports that every plug-in has alike, VkrPluginContractVersion and
// VkrCreatePluginModule, are defined once (PluginEntry.cpp, the CMake object library "pluginentry" that
// each plug-in links) and serve every plug-in: the plug-in defines only its module below.

#include "pluginmanager/contract/PluginExports.h"

namespace PluginManager::PluginEntry {

// The plug-in's module object, owned by the caller.
IPluginModule* NewPluginModule();

} // namespace PluginManager::PluginEntry
