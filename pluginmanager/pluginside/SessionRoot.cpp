// The session's root-node operations hand out plug-in side folders, so they are built into the plug-in.

#include "pluginmanager/contract/Session.h"
#include "pluginmanager/pluginside/Folder.h"

#include <stdexcept>

namespace PluginManager {

Folder ASession::GetRootNode()
{
    // Only the table pointer tells the outcome; the entry's answer is not read.
    FolderCallbacks* root = nullptr;
    if (entries_.OnGetRootNode)
        entries_.OnGetRootNode(&root);
    if (!root)
        throw std::runtime_error("Can't get root node");
    return Folder(root);
}

Folder ASession::CreateRootNode(const std::u16string& name)
{
    FolderCallbacks* root = nullptr;
    if (entries_.OnCreateRootNode)
        entries_.OnCreateRootNode(name.c_str(), &root);
    if (!root)
        throw std::runtime_error("Can't create root node");
    return Folder(root);
}

} // namespace PluginManager
