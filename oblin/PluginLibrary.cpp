/*
 * Opens a plug-in's shared library, resolves its factory functions by name and forwards creation
 * requests to them. Open is the only way to get an object: it checks the exports, then the
 * contract version, then asks a short-lived module for the plug-in's description. A refusal at any
 * step drops the shared pointer, which closes the library again.
 */
#include "oblin/PluginLibrary.h"

#include "platform/text/Utf16.h"
#include "pluginmanager/contract/IPluginModule.h"

#include <dlfcn.h>

namespace Oblin {

// Takes over the handle, which must not be null because the destructor closes it unconditionally.
PluginLibrary::PluginLibrary(void* handle)
    : handle_(handle)
{
}

// Once the library is unloaded, the code of its sessions and plug-ins is gone, so they must be
// destroyed before the last reference to this object.
PluginLibrary::~PluginLibrary()
{
    dlclose(handle_);
}

// Gives null for a missing symbol. Nothing checks that Function matches the exported signature;
// only the contract version vouches for it.
template <typename Function> Function PluginLibrary::Find(const char* name) const
{
    return reinterpret_cast<Function>(dlsym(handle_, name));
}

std::shared_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string& whyNot)
{
    // Local symbols: two plug-ins never see each other's code, nor their static copies of our libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* error = dlerror();
        whyNot = error ? error : "it cannot be loaded";
        return nullptr;
    }
    // From here the shared pointer owns the handle, so each early return or exception below closes
    // the library. The private constructor rules out make_shared.
    std::shared_ptr<PluginLibrary> library(new PluginLibrary(handle));
    const auto version = library->Find<PluginManager::ContractVersionFunction>("VkrPluginContractVersion");
    library->createModule_ = library->Find<PluginManager::CreatePluginModuleFunction>("VkrCreatePluginModule");
    library->createPlugin_ = library->Find<PluginManager::CreatePluginFunction>("VkrCreatePlugin");
    library->createSession_ = library->Find<PluginManager::CreateSessionFunction>("VkrCreateSession");
    library->createImportSession_ = library->Find<PluginManager::CreateImportSessionFunction>("VkrCreateImportSession");
    library->createExportSession_ = library->Find<PluginManager::CreateExportSessionFunction>("VkrCreateExportSession");
    // One kind of session is enough: a plug-in with only VkrCreateImportSession passes, and the
    // other two Create calls then answer null.
    if (!version || !library->createModule_ || !library->createPlugin_
        || !(library->createSession_ || library->createImportSession_ || library->createExportSession_)) {
        whyNot = "it lacks the plug-in factory functions";
        return nullptr;
    }
    // Checked before any factory is called, since their signatures and types hold only for the
    // same contract.
    if (version() != PluginManager::ContractVersion) {
        whyNot = "it was built for contract version " + std::to_string(version()) + ", not "
            + std::to_string(PluginManager::ContractVersion);
        return nullptr;
    }
    // Declared after library, so the module is destroyed while its code is still loaded.
    std::unique_ptr<PluginManager::IPluginModule> module(library->createModule_());
    if (!module) {
        whyNot = "it made no module";
        return nullptr;
    }
    module->GetPluginInfo(&library->info_);
    // Set after GetPluginInfo so that this path stands whatever the plug-in filled in;
    // PluginRegistry::Find compares against it.
    library->info_.SetPath(Platform::Utf8ToUtf16(path));
    return library;
}

PluginManager::ASession* PluginLibrary::CreateSession(const int32_t hostVersion[4], PluginManager::SessionCallbacks* table) const
{
    return createSession_ ? createSession_(hostVersion, table) : nullptr;
}

PluginManager::ASession* PluginLibrary::CreateImportSession(
    const int32_t hostVersion[4], PluginManager::ImportCallbacks* table) const
{
    return createImportSession_ ? createImportSession_(hostVersion, table) : nullptr;
}

PluginManager::ASession* PluginLibrary::CreateExportSession(
    const int32_t hostVersion[4], PluginManager::ExportCallbacks* table) const
{
    return createExportSession_ ? createExportSession_(hostVersion, table) : nullptr;
}

// Needs no null test, because Open refuses a library without this function.
PluginManager::IPlugin* PluginLibrary::CreatePlugin(PluginManager::ASession* session) const
{
    return createPlugin_(session);
}

} // namespace Oblin
