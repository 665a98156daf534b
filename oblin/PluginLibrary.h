#pragma once

#include "pluginmanager/contract/PluginExports.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <memory>
#include <string>

namespace Oblin {

// One plug-in library, open for as long as its record or any of its sessions needs it.
class PluginLibrary {
public:
    // Opens the library at path and checks that it is a plug-in of this contract; null, with the
    // reason in whyNot, when it is not.
    static std::shared_ptr<PluginLibrary> Open(const std::string& path, std::string& whyNot);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The plug-in's own description, with the library's path as the loader's key.
    const PluginManager::PluginInfo& GetInfo() const { return info_; }

    // Null when the plug-in does not serve that kind of session.
    PluginManager::ASession* CreateSession(const int32_t hostVersion[4], PluginManager::SessionCallbacks* table) const;
    PluginManager::ASession* CreateImportSession(const int32_t hostVersion[4], PluginManager::ImportCallbacks* table) const;
    PluginManager::ASession* CreateExportSession(const int32_t hostVersion[4], PluginManager::ExportCallbacks* table) const;
    PluginManager::IPlugin* CreatePlugin(PluginManager::ASession* session) const;

private:
    explicit PluginLibrary(void* handle);
    template <typename Function> Function Find(const char* name) const;

    void* handle_;
    PluginManager::CreatePluginModuleFunction createModule_ = nullptr;
    PluginManager::CreateSessionFunction createSession_ = nullptr;
    PluginManager::CreateImportSessionFunction createImportSession_ = nullptr;
    PluginManager::CreateExportSessionFunction createExportSession_ = nullptr;
    PluginManager::CreatePluginFunction createPlugin_ = nullptr;
    PluginManager::PluginInfo info_;
};

} // namespace Oblin
