#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"

// The entries of the session tables that reach the open case.
namespace Acquisition::CaseEntries {

int32_t OnCreateRootNode(const char16_t* name, PluginManager::FolderCallbacks** outRoot);
int32_t OnGetRootNode(PluginManager::FolderCallbacks** outRoot);
int32_t OnCheckFreeSpace(int64_t requiredBytes);

} // namespace Acquisition::CaseEntries
