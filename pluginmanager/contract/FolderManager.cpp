/*
 * Holds a key-to-folder-table map and returns it by reference, so callers edit it directly.
 */
#include "pluginmanager/contract/FolderManager.h"

namespace PluginManager {

FolderManager::FolderManager() = default;
FolderManager::~FolderManager() = default;

std::map<std::u16string, FolderCallbacks*>& FolderManager::GetFolders()
{
    return folders_;
}

} // namespace PluginManager
