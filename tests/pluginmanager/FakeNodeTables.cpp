/*
 * Keeps a plug-in host in memory, as tables of plain functions that work on a tree of nodes. The
 * constructor puts the node's own address in its three tables, the plug-in side hands that address
 * back as the first argument, and the entries turn it into the node again. Writes change the
 * node's fields and later reads are served from them, so a saved grid can be read back. The
 * entries also add a line to one list shared by all nodes, which a test must clear itself.
 */
#include "tests/pluginmanager/FakeNodeTables.h"

#include <stdexcept>

namespace {

FakeNode& NodeOf(void* userData)
{
    return *static_cast<FakeNode*>(userData);
}

void Note(const std::string& call)
{
    FakeNode::Calls().push_back(call);
}

int32_t GetName(void* userData, void* context, PluginManager::NameReceiver receiver)
{
    FakeNode& node = NodeOf(userData);
    Note("GetName");
    receiver(userData, context, node.name.c_str());
    return node.answer;
}

int32_t SetName(void* userData, const char16_t* name)
{
    Note("SetName " + Narrow(name));
    NodeOf(userData).name = name;
    return NodeOf(userData).answer;
}

int32_t GetType(void* userData, int32_t* type)
{
    Note("GetType");
    *type = NodeOf(userData).type;
    return NodeOf(userData).answer;
}

int32_t SetType(void* userData, int32_t type)
{
    Note("SetType " + std::to_string(type));
    NodeOf(userData).type = type;
    return NodeOf(userData).answer;
}

int32_t GetProperties(void* userData, void* context, PluginManager::PropertiesReceiver receiver)
{
    FakeNode& node = NodeOf(userData);
    Note("GetProperties");
    std::vector<PluginManager::PropertyData> items;
    // Taking each property by reference matters: the items point into its strings, and a copy
    // would be gone before the receiver runs.
    for (const auto& property : node.properties)
        items.push_back({ property.first.c_str(), property.second.c_str() });
    // An empty list goes out as null with count 0. The array dies when this entry returns, so a
    // receiver has to copy whatever it keeps.
    receiver(userData, context, items.empty() ? nullptr : items.data(), static_cast<int32_t>(items.size()));
    return node.answer;
}

// Set and update both replace the whole list and differ just in the noted name; count 0 leaves the
// node without properties.
int32_t StoreProperties(const char* entry, void* userData, const PluginManager::PropertyData* items, int32_t count)
{
    FakeNode& node = NodeOf(userData);
    Note(std::string(entry) + " " + std::to_string(count));
    node.properties.clear();
    for (int32_t i = 0; i < count; ++i)
        node.properties.emplace_back(items[i].name, items[i].value);
    return node.answer;
}

int32_t SetProperties(void* userData, const PluginManager::PropertyData* items, int32_t count)
{
    return StoreProperties("SetProperties", userData, items, count);
}

int32_t UpdateProperties(void* userData, const PluginManager::PropertyData* items, int32_t count)
{
    return StoreProperties("UpdateProperties", userData, items, count);
}

int32_t GetInternalInfo(void* userData, PluginManager::InternalInfo*)
{
    Note("GetInternalInfo");
    return NodeOf(userData).answer;
}

int32_t SetInternalInfo(void* userData, PluginManager::InternalInfo)
{
    Note("SetInternalInfo");
    return NodeOf(userData).answer;
}

// The result is in the written pointer, null for a root. The returned 0 is the same in both cases,
// and the node's answer plays no part.
int32_t GetParent(void* userData, PluginManager::FolderCallbacks** parentTable)
{
    Note("GetParent");
    FakeNode* parent = NodeOf(userData).parent;
    *parentTable = parent ? &parent->folderTable : nullptr;
    return 0;
}

int32_t HasParent(void* userData)
{
    Note("HasParent");
    return NodeOf(userData).parent ? 1 : 0;
}

int32_t Remove(void* userData)
{
    Note("Remove " + Narrow(NodeOf(userData).name));
    return 1;
}

// Shared by the three create entries: a node carries all three tables, and the member pointer
// picks which one of the new child is given out. The return value is 0 either way, so failure
// shows only as an out pointer left unwritten, with no child added.
template <typename Table>
int32_t CreateChild(const char* entry, void* userData, const char16_t* name, Table** out, Table FakeNode::*table)
{
    FakeNode& node = NodeOf(userData);
    Note(std::string(entry) + " " + Narrow(name));
    if (!node.writesChildTables)
        return 0;
    // Children are held through unique_ptr so that their addresses survive growth of the vector;
    // their tables and their own children's parent pointers refer to those addresses.
    node.children.push_back(std::make_unique<FakeNode>());
    FakeNode& child = *node.children.back();
    child.name = name;
    child.parent = &node;
    *out = &(child.*table);
    return 0;
}

int32_t CreateGrid(void* userData, const char16_t* name, PluginManager::GridCallbacks** out)
{
    return CreateChild<PluginManager::GridCallbacks>("CreateGrid", userData, name, out, &FakeNode::gridTable);
}

int32_t CreateFolder(void* userData, const char16_t* name, PluginManager::FolderCallbacks** out)
{
    return CreateChild<PluginManager::FolderCallbacks>("CreateFolder", userData, name, out, &FakeNode::folderTable);
}

int32_t CreateBinary(void* userData, const char16_t* name, PluginManager::BinaryCallbacks** out)
{
    return CreateChild<PluginManager::BinaryCallbacks>("CreateBinary", userData, name, out, &FakeNode::binaryTable);
}

int32_t GetChildren(void* userData, PluginManager::ChildData**)
{
    Note("GetChildren");
    return static_cast<int32_t>(NodeOf(userData).children.size());
}

int32_t SetCaptions(void* userData, const PluginManager::CaptionData* captions, int32_t count)
{
    FakeNode& node = NodeOf(userData);
    std::string call = "SetCaptions";
    for (int32_t i = 0; i < count; ++i) {
        call += " " + Narrow(captions[i].data) + "/" + std::to_string(captions[i].type) + "/" + std::to_string(captions[i].size);
        node.storedCaptions.push_back(captions[i].data);
    }
    Note(call);
    return node.answer;
}

int32_t AddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex)
{
    FakeNode& node = NodeOf(userData);
    std::string call = "AddRow " + std::to_string(rowIndex) + ":";
    for (int32_t i = 0; i < count; ++i)
        call += " " + std::to_string(cells[i].type) + "/" + std::to_string(cells[i].size) + (cells[i].data ? "" : "/null");
    Note(call);
    // The call is already noted and nothing is stored yet, so storedRows holds accepted rows only.
    // The default -1 matches no row counted from 0.
    if (rowIndex == node.throwingRow)
        throw std::runtime_error("Columns count != records count.");
    if (rowIndex == node.refusedRow)
        return 0;
    // Texts are kept as texts, up to their terminator; other values are not read back.
    std::vector<std::u16string> row;
    for (int32_t i = 0; i < count; ++i) {
        const auto* units = static_cast<const char16_t*>(cells[i].data);
        const bool text = cells[i].type >= 1 && cells[i].type <= 3 && units;
        // Size is in bytes: a cell of 8 bytes gives 4 units, "Ann" and its terminator, and going
        // through c_str() drops the terminator to leave 3.
        row.push_back(text ? std::u16string(units, static_cast<size_t>(cells[i].size) / 2).c_str() : std::u16string());
    }
    node.storedRows.push_back(row);
    return 1;
}

int32_t EndRows(void* userData)
{
    Note("EndRows");
    if (NodeOf(userData).endRowsThrows)
        throw std::runtime_error("Error executing Query.");
    return NodeOf(userData).endRowsAnswer;
}

int32_t GetRow(void* userData, PluginManager::CellData** cells, int32_t* count, int32_t rowIndex)
{
    FakeNode& node = NodeOf(userData);
    Note("GetRow " + std::to_string(rowIndex));
    const auto& row = node.storedRows.at(static_cast<size_t>(rowIndex));
    *cells = new PluginManager::CellData[row.size()];
    // Texts are served as type 1 whatever type they were stored with, and "Bob" gets size 2 * (3 +
    // 1) = 8. Empty texts are skipped, so their cells stay as created. The text pointers still
    // belong to the node.
    for (size_t i = 0; i < row.size(); ++i)
        if (!row[i].empty())
            (*cells)[i] = { 1, row[i].c_str(), static_cast<int32_t>(2 * (row[i].size() + 1)) };
    *count = static_cast<int32_t>(row.size());
    return 1;
}

int32_t GetRowCount(void* userData, int32_t** count)
{
    Note("GetRowCount");
    **count = static_cast<int32_t>(NodeOf(userData).storedRows.size());
    return NodeOf(userData).answer;
}

int32_t GetCaptions(void* userData, PluginManager::CaptionData** captions, int32_t* count)
{
    FakeNode& node = NodeOf(userData);
    Note("GetCaptions");
    *captions = new PluginManager::CaptionData[node.storedCaptions.size()];
    for (size_t i = 0; i < node.storedCaptions.size(); ++i)
        (*captions)[i] = { 1, node.storedCaptions[i].c_str(), 0 };
    *count = static_cast<int32_t>(node.storedCaptions.size());
    return 1;
}

PluginManager::INStream* OpenStream(void*, int32_t mode)
{
    Note("OpenStream " + std::to_string(mode));
    // The node classes only pass the stream on; any distinct address serves.
    static char stream;
    return reinterpret_cast<PluginManager::INStream*>(&stream);
}

} // namespace

FakeNode::FakeNode()
{
    // The braces fill the tables by position, so the order must follow the members of the callback
    // structures. Each table gets a copy of this part with the same this pointer, which is why a
    // FakeNode must stay at one address.
    PluginManager::INodeCallbacks node { this, GetName, SetName, GetType, SetType, GetProperties, SetProperties, UpdateProperties,
        GetInternalInfo, SetInternalInfo, GetParent, HasParent, Remove };
    folderTable = { node, CreateGrid, CreateFolder, CreateBinary, GetChildren };
    gridTable = { node, AddRow, EndRows, SetCaptions, GetRow, GetRowCount, GetCaptions };
    binaryTable = { node, OpenStream };
}

std::vector<std::string>& FakeNode::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t unit : text)
        narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    return narrow;
}
