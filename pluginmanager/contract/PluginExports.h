#pragma once

// The functions every plug-in library exports for the loader, declared once for both sides. A library
// without the version, the module and the plug-in factories, or with another contract version, is not
// a plug-in.

#include "pluginmanager/contract/ContractApi.h"

#include <cstdint>
#include <type_traits>

namespace PluginManager {

class ASession;
class IPlugin;
class IPluginModule;
struct SessionCallbacks;
struct ImportCallbacks;
struct ExportCallbacks;

// Raised whenever the layout of a type that crosses to the plug-ins changes.
constexpr int32_t ContractVersion = 2;

namespace PluginExports {
    extern "C" {

    VKR_CONTRACT_API int32_t VkrPluginContractVersion();
    // A new module object, owned by the caller.
    VKR_CONTRACT_API IPluginModule* VkrCreatePluginModule();
    // Sessions of the three kinds, or null for a kind the plug-in does not serve. The table must outlive
    // the session.
    VKR_CONTRACT_API ASession* VkrCreateSession(const int32_t hostVersion[4], SessionCallbacks* callbacks);
    VKR_CONTRACT_API ASession* VkrCreateImportSession(const int32_t hostVersion[4], ImportCallbacks* callbacks);
    VKR_CONTRACT_API ASession* VkrCreateExportSession(const int32_t hostVersion[4], ExportCallbacks* callbacks);
    // The plug-in instance that serves a session, owned by the caller.
    VKR_CONTRACT_API IPlugin* VkrCreatePlugin(ASession* session);

    } // extern "C"
} // namespace PluginExports

using ContractVersionFunction = decltype(&PluginExports::VkrPluginContractVersion);
using CreatePluginModuleFunction = decltype(&PluginExports::VkrCreatePluginModule);
using CreateSessionFunction = decltype(&PluginExports::VkrCreateSession);
using CreateImportSessionFunction = decltype(&PluginExports::VkrCreateImportSession);
using CreateExportSessionFunction = decltype(&PluginExports::VkrCreateExportSession);
using CreatePluginFunction = decltype(&PluginExports::VkrCreatePlugin);

} // namespace PluginManager
