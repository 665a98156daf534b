// Compiled into each plug-in: the loader looks the exports up on the plug-in's own handle.

#include "pluginmanager/contract/PluginEntry.h"

namespace PluginManager::PluginExports {

int32_t VkrPluginContractVersion()
{
    return ContractVersion;
}

IPluginModule* VkrCreatePluginModule()
{
    return PluginEntry::NewPluginModule();
}

} // namespace PluginManager::PluginExports
