#pragma once

#include "pluginmanager/contract/ContractApi.h"

#include <map>
#include <string>

namespace PluginManager {

struct FolderCallbacks;

// A plug-in's memory of the folders it made in one session, by a key of its own choosing (a path, say),
// so that later features find a folder again instead of making a second one. The host never reads it.
class VKR_CONTRACT_API FolderManager {
public:
    FolderManager();
    FolderManager(const FolderManager&) = delete;
    FolderManager& operator=(const FolderManager&) = delete;
    ~FolderManager();

    std::map<std::u16string, FolderCallbacks*>& GetFolders();

private:
    std::map<std::u16string, FolderCallbacks*> folders_;
};

} // namespace PluginManager
