#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <string>
#include <utility>
#include <vector>

// What a plug-in does with the node tables: it holds only table pointers and calls their entries.
namespace TablePlugin {

using Properties = std::vector<std::pair<std::u16string, std::u16string>>;

// A folder tree as a plug-in writes it and reads it back.
struct Folder {
    std::u16string name;
    Properties properties;
    std::vector<Folder> children;

    bool operator==(const Folder& other) const
    {
        return name == other.name && properties == other.properties && children == other.children;
    }
};

std::u16string GetName(PluginManager::INodeCallbacks* node);
void SetName(PluginManager::INodeCallbacks* node, const std::u16string& name);
int GetType(PluginManager::INodeCallbacks* node, int initial = -100);
void SetType(PluginManager::INodeCallbacks* node, int type);
Properties GetProperties(PluginManager::INodeCallbacks* node);
// How often the last GetProperties call saw its receiver called, and with which array.
int LastReceiverCalls();
const PluginManager::PropertyData* LastReceivedArray();
void SetProperties(PluginManager::INodeCallbacks* node, const Properties& properties);
void UpdateProperties(PluginManager::INodeCallbacks* node, const Properties& properties);
PluginManager::FolderCallbacks* CreateFolder(PluginManager::FolderCallbacks* folder, const std::u16string& name);
std::vector<PluginManager::ChildData> GetChildren(PluginManager::FolderCallbacks* folder);

// Writes the folder's properties and its subtree under it (the folder itself exists).
void WriteContents(PluginManager::FolderCallbacks* folder, const Folder& contents);
// Reads a folder and every folder under it.
Folder Read(PluginManager::FolderCallbacks* folder);

} // namespace TablePlugin
