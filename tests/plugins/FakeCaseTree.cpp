/*
 * Serves a tree of nodes held in memory through the callback tables that an export walks. A
 * table's UserData points back to its node, and GetChildren hands out the tables of the children,
 * which is how a caller gets from the root downwards. Parents own their children, so the root must
 * outlive any use of the tables. Child and property records stay with the node and are rebuilt on
 * the next call, whereas caption and cell arrays are allocated anew for the caller.
 */
#include "tests/plugins/FakeCaseTree.h"

#include "pluginmanager/pluginside/Value.h"

FakeNode::FakeNode(Kind kind, std::u16string name)
    : kind_(kind)
    , name_(std::move(name))
{
    PluginManager::INodeCallbacks node {};
    // The tables hold the raw address of the node, so a node must not be moved or copied; the
    // factories below put it on the heap, where it stays put.
    node.UserData = this;
    node.GetName = &FakeNode::GetName;
    node.GetProperties = &FakeNode::GetProperties;
    // All three tables are filled whatever the kind; GetChildren picks the one that fits.
    folderTable_.Node = node;
    folderTable_.GetChildren = &FakeNode::GetChildren;
    gridTable_.Node = node;
    gridTable_.GetCaptions = &FakeNode::GetCaptions;
    gridTable_.GetRowCount = &FakeNode::GetRowCount;
    gridTable_.GetRow = &FakeNode::GetRow;
    binaryTable_.Node = node;
}

std::unique_ptr<FakeNode> FakeNode::Root(const std::u16string& name)
{
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FakeNode>(new FakeNode(Kind::Folder, name));
}

FakeNode& FakeNode::Add(std::unique_ptr<FakeNode> child)
{
    children_.push_back(std::move(child));
    // The vector holds pointers, so this reference stays valid when more children are added.
    return *children_.back();
}

FakeNode& FakeNode::AddFolder(const std::u16string& name)
{
    return Add(std::unique_ptr<FakeNode>(new FakeNode(Kind::Folder, name)));
}

FakeNode& FakeNode::AddGrid(const std::u16string& name, const Texts& captions, const std::vector<Texts>& rows)
{
    FakeNode& grid = Add(std::unique_ptr<FakeNode>(new FakeNode(Kind::Grid, name)));
    grid.captions_ = captions;
    grid.rows_ = rows;
    return grid;
}

FakeNode& FakeNode::AddBinary(const std::u16string& name, const Properties& properties)
{
    FakeNode& binary = Add(std::unique_ptr<FakeNode>(new FakeNode(Kind::Binary, name)));
    binary.properties_ = properties;
    return binary;
}

int32_t FakeNode::GetName(void* userData, void* context, PluginManager::NameReceiver receiver)
{
    FakeNode& node = Of(userData);
    // A failing node returns 0 without calling the receiver. The flag stays set, so later calls
    // fail as well.
    if (node.failName_)
        return 0;
    receiver(userData, context, node.name_.c_str());
    return 1;
}

int32_t FakeNode::GetProperties(void* userData, void* context, PluginManager::PropertiesReceiver receiver)
{
    FakeNode& node = Of(userData);
    // The records point into the stored strings and last until the next GetProperties call on this
    // node.
    node.propertyRecords_.clear();
    for (const auto& [name, value] : node.properties_)
        node.propertyRecords_.push_back({ name.c_str(), value.c_str() });
    receiver(userData, context, node.propertyRecords_.empty() ? nullptr : node.propertyRecords_.data(),
        static_cast<int32_t>(node.propertyRecords_.size()));
    return 1;
}

int32_t FakeNode::GetChildren(void* userData, PluginManager::ChildData** children)
{
    FakeNode& node = Of(userData);
    node.childRecords_.clear();
    for (const auto& child : node.children_) {
        switch (child->kind_) {
        case Kind::Folder:
            // The number beside the table tells the caller which kind of table it has: 3 for a
            // folder, 5 for a grid, 4 for a binary.
            node.childRecords_.push_back({ &child->folderTable_, 3 });
            break;
        case Kind::Grid:
            node.childRecords_.push_back({ &child->gridTable_, 5 });
            break;
        case Kind::Binary:
            node.childRecords_.push_back({ &child->binaryTable_, 4 });
            break;
        }
    }
    // Without children the caller's pointer is left untouched and only the returned 0 tells.
    // Unlike the other callbacks, this one returns a count and not a success flag.
    if (!node.childRecords_.empty())
        *children = node.childRecords_.data();
    return static_cast<int32_t>(node.childRecords_.size());
}

int32_t FakeNode::GetCaptions(void* userData, PluginManager::CaptionData** captions, int32_t* count)
{
    FakeNode& node = Of(userData);
    const size_t n = node.captions_.size();
    // The host allocates the records with array new; the plug-in frees them.
    auto* records = new PluginManager::CaptionData[n];
    for (size_t i = 0; i < n; ++i) {
        records[i].data = node.captions_[i].c_str();
        // Sizes are in bytes and include the terminator: "Name" gives (4 + 1) * 2 = 10. The text
        // itself still belongs to the node.
        records[i].size = static_cast<int32_t>((node.captions_[i].size() + 1) * sizeof(char16_t));
    }
    *captions = records;
    *count = static_cast<int32_t>(n);
    return 1;
}

// The caller provides the integer, and the count is written through both pointers.
int32_t FakeNode::GetRowCount(void* userData, int32_t** count)
{
    **count = static_cast<int32_t>(Of(userData).rows_.size());
    return 1;
}

int32_t FakeNode::GetRow(void* userData, PluginManager::CellData** cells, int32_t* count, int32_t rowIndex)
{
    FakeNode& node = Of(userData);
    // A row index outside the grid throws std::out_of_range; a negative one becomes a huge size_t
    // and is caught the same way.
    const Texts& row = node.rows_.at(static_cast<size_t>(rowIndex));
    // A new array on each call that the node does not keep, though its cells point to texts the
    // node owns.
    auto* records = new PluginManager::CellData[row.size()];
    // Texts with their terminators, as the host hands stored texts.
    for (size_t i = 0; i < row.size(); ++i)
        if (!row[i].empty())
            records[i] = { PluginManager::ValueText, row[i].c_str(), static_cast<int32_t>(2 * (row[i].size() + 1)) };
    *cells = records;
    *count = static_cast<int32_t>(row.size());
    return 1;
}
