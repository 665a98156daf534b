#pragma once

#include "oblin/PluginLibrary.h"
#include "pluginmanager/LoaderExports.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Oblin {

// The plug-ins found at initialisation and the sessions made for them. A session keeps its library
// open, so that deinitialising never unloads code that a live session still runs.
class PluginRegistry {
public:
    static PluginRegistry& Instance();

    // Lists the plug-in libraries (*.so) of folder, not its subfolders, in file-name order; a library
    // that is not a plug-in of this contract is logged and skipped. -1 when the folder cannot be read.
    int Initialize(const std::string& folder, const int32_t hostVersion[4], Loader::PluginInfoCallback callback);
    void Deinitialize();

    PluginManager::ASession* CreateSession(const std::u16string& path, PluginManager::SessionCallbacks* table);
    PluginManager::ASession* CreateImportSession(const std::u16string& path, PluginManager::ImportCallbacks* table);
    PluginManager::ASession* CreateExportSession(const std::u16string& path, PluginManager::ExportCallbacks* table);
    // The session's plug-in instance, made on the first request; null for a session not made here.
    PluginManager::IPlugin* GetPluginInstance(PluginManager::ASession* session);
    // Deletes the plug-in instance, then the session; a session not made here is left alone.
    void FreeInstance(PluginManager::ASession* session);

private:
    struct LiveSession {
        // Declared first so that it is released last, after the objects whose code it holds.
        std::shared_ptr<PluginLibrary> library;
        std::unique_ptr<PluginManager::ASession> session;
        std::unique_ptr<PluginManager::IPlugin> plugin;
    };

    std::shared_ptr<PluginLibrary> Find(const std::u16string& path) const;
    template <typename Table, typename Create>
    PluginManager::ASession* Register(const std::u16string& path, Table* table, Create create);

    mutable std::mutex lock_;
    int32_t hostVersion_[4] = {};
    std::vector<std::shared_ptr<PluginLibrary>> plugins_;
    std::map<PluginManager::ASession*, LiveSession> sessions_;
};

} // namespace Oblin
