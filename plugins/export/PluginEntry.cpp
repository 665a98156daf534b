// The factories through which the loader reaches the export plug-in; it serves export sessions only.

#include "pluginmanager/contract/PluginEntry.h"
#include "plugins/export/ExportPlugin.h"

PluginManager::IPluginModule* PluginManager::PluginEntry::NewPluginModule()
{
    return new WorkbookExport::ExportModule;
}

namespace PluginManager::PluginExports {

ASession* VkrCreateSession(const int32_t[4], SessionCallbacks*)
{
    return nullptr;
}

ASession* VkrCreateImportSession(const int32_t[4], ImportCallbacks*)
{
    return nullptr;
}

ASession* VkrCreateExportSession(const int32_t hostVersion[4], ExportCallbacks* callbacks)
{
    return new WorkbookExport::ExportSession(hostVersion, callbacks);
}

IPlugin* VkrCreatePlugin(ASession*)
{
    return new WorkbookExport::ExportPlugin;
}

} // namespace PluginManager::PluginExports
