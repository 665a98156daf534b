/*
 * Calls the entries of node and folder tables through their pointers and turns the results into
 * C++ values, with failures thrown as std::runtime_error. Names and properties arrive through
 * receiver functions, which copy them into the container passed as context. WriteContents() and
 * Read() combine the single calls to write and read whole folder trees recursively.
 * GetProperties() also records how its receiver was called in variables shared by the whole file
 * without a lock, so it belongs on one thread at a time.
 */
#include "tests/model/TablePlugin.h"

#include <stdexcept>

namespace TablePlugin {

namespace {

    int receiverCalls = 0;
    // The address as the receiver got it, not a copy; the copied texts are in the Properties that
    // GetProperties() returns.
    const PluginManager::PropertyData* receivedArray = nullptr;

    // Node entries report success as 1, unlike CreateFolder below, where 0 is success.
    void Check(int32_t result, const char* entry)
    {
        if (result != 1)
            throw std::runtime_error(std::string(entry) + " failed");
    }

    int32_t ReceiveName(void*, void* context, const char16_t* name)
    {
        *static_cast<std::u16string*>(context) = name;
        return 1;
    }

    int32_t ReceiveProperties(void*, void* context, const PluginManager::PropertyData* items, int32_t count)
    {
        // Items are appended, so the records of several calls would add up, and the counter shows
        // how many calls there were.
        ++receiverCalls;
        receivedArray = items;
        auto* properties = static_cast<Properties*>(context);
        for (int32_t index = 0; index < count; ++index)
            properties->emplace_back(items[index].name, items[index].value);
        return 1;
    }

    // The records point into the strings of properties, which must stay alive and unchanged while
    // the records are in use.
    std::vector<PluginManager::PropertyData> Records(const Properties& properties)
    {
        std::vector<PluginManager::PropertyData> records;
        for (const auto& property : properties)
            records.push_back({ property.first.c_str(), property.second.c_str() });
        return records;
    }

} // namespace

std::u16string GetName(PluginManager::INodeCallbacks* node)
{
    std::u16string name;
    Check(node->GetName(node->UserData, &name, &ReceiveName), "GetName");
    return name;
}

void SetName(PluginManager::INodeCallbacks* node, const std::u16string& name)
{
    Check(node->SetName(node->UserData, name.c_str()), "SetName");
}

int GetType(PluginManager::INodeCallbacks* node, int initial)
{
    // Handing initial in lets the caller notice an entry that returns 1 without writing a type.
    int32_t type = initial;
    Check(node->GetType(node->UserData, &type), "GetType");
    return type;
}

void SetType(PluginManager::INodeCallbacks* node, int type)
{
    Check(node->SetType(node->UserData, type), "SetType");
}

Properties GetProperties(PluginManager::INodeCallbacks* node)
{
    Properties properties;
    // Only the count starts afresh. If the receiver is not called, LastReceivedArray() still gives
    // the array of an earlier call.
    receiverCalls = 0;
    Check(node->GetProperties(node->UserData, &properties, &ReceiveProperties), "GetProperties");
    return properties;
}

int LastReceiverCalls()
{
    return receiverCalls;
}

const PluginManager::PropertyData* LastReceivedArray()
{
    return receivedArray;
}

void SetProperties(PluginManager::INodeCallbacks* node, const Properties& properties)
{
    const auto records = Records(properties);
    Check(node->SetProperties(node->UserData, records.data(), static_cast<int32_t>(records.size())), "SetProperties");
}

void UpdateProperties(PluginManager::INodeCallbacks* node, const Properties& properties)
{
    const auto records = Records(properties);
    Check(node->UpdateProperties(node->UserData, records.data(), static_cast<int32_t>(records.size())), "UpdateProperties");
}

PluginManager::FolderCallbacks* CreateFolder(PluginManager::FolderCallbacks* folder, const std::u16string& name)
{
    PluginManager::FolderCallbacks* child = nullptr;
    if (folder->CreateFolder(folder->Node.UserData, name.c_str(), &child) != 0 || !child)
        throw std::runtime_error("CreateFolder failed");
    return child;
}

std::vector<PluginManager::ChildData> GetChildren(PluginManager::FolderCallbacks* folder)
{
    PluginManager::ChildData* children = nullptr;
    // The array is copied, but the table pointers inside the copied records still refer to the
    // callee's tables.
    const int32_t count = folder->GetChildren(folder->Node.UserData, &children);
    if (count == 0)
        return {};
    return std::vector<PluginManager::ChildData>(children, children + count);
}

void WriteContents(PluginManager::FolderCallbacks* folder, const Folder& contents)
{
    // The name of the top folder is not written, since that folder already exists; children get
    // theirs from CreateFolder().
    if (!contents.properties.empty())
        SetProperties(&folder->Node, contents.properties);
    for (const Folder& child : contents.children)
        WriteContents(CreateFolder(folder, child.name), child);
}

Folder Read(PluginManager::FolderCallbacks* folder)
{
    Folder result { GetName(&folder->Node), GetProperties(&folder->Node), {} };
    for (const auto& child : GetChildren(folder)) {
        // The cast below holds only for folder tables, so any other meaning is refused first.
        if (child.meaning != 2 && child.meaning != 3)
            throw std::runtime_error("a folder holds a child that is not a folder");
        result.children.push_back(Read(static_cast<PluginManager::FolderCallbacks*>(child.table)));
    }
    return result;
}

} // namespace TablePlugin
