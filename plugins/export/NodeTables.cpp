/*
 * Each read calls an entry of a host node table with the node's UserData and turns the answer into
 * Qt or standard containers. Names and properties arrive through receiver functions that fill a
 * local passed as context; the other reads use out-parameters. Require stops a null entry before
 * the call, and Check a zero answer after it. ChildrenOf does without Check because its answer is
 * a count, where zero means no children.
 */
#include "plugins/export/NodeTables.h"

#include <memory>
#include <stdexcept>

namespace WorkbookExport::NodeTables {

namespace {

template <typename Entry> Entry Require(Entry entry, const char* name)
{
    if (!entry)
        throw std::runtime_error(std::string("The case lacks the entry ") + name + ".");
    return entry;
}

// These entries answer zero for failure, the reverse of ExportPlugin::Export, which answers 0 on
// completion.
void Check(int32_t answer, const char* name)
{
    if (answer == 0)
        throw std::runtime_error(std::string("The case refused ") + name + ".");
}

QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

int32_t ReceiveName(void*, void* context, const char16_t* name)
{
    *static_cast<QString*>(context) = Text(name);
    return 1;
}

int32_t ReceiveProperties(void*, void* context, const PluginManager::PropertyData* items, int32_t count)
{
    auto* properties = static_cast<std::vector<Property>*>(context);
    // A null array ends the loop at once, whatever count says. Items are appended, so a second
    // call would add to the first.
    for (int32_t i = 0; items && i < count; ++i)
        properties->push_back({ Text(items[i].name), Text(items[i].value) });
    return 1;
}

} // namespace

QString NameOf(const PluginManager::INodeCallbacks& node)
{
    QString name;
    // The context is the address of a local, so the receiver has to run before GetName returns; if
    // it is not called, the name stays empty.
    Check(Require(node.GetName, "GetName")(node.UserData, &name, &ReceiveName), "GetName");
    return name;
}

std::vector<Property> PropertiesOf(const PluginManager::INodeCallbacks& node)
{
    std::vector<Property> properties;
    Check(Require(node.GetProperties, "GetProperties")(node.UserData, &properties, &ReceiveProperties), "GetProperties");
    return properties;
}

std::vector<PluginManager::ChildData> ChildrenOf(const PluginManager::FolderCallbacks& folder)
{
    PluginManager::ChildData* children = nullptr;
    const int32_t count = Require(folder.GetChildren, "GetChildren")(folder.Node.UserData, &children);
    if (count <= 0 || !children)
        return {};
    return std::vector<PluginManager::ChildData>(children, children + count);
}

QStringList CaptionsOf(const PluginManager::GridCallbacks& grid)
{
    PluginManager::CaptionData* captions = nullptr;
    int32_t count = 0;
    Check(Require(grid.GetCaptions, "GetCaptions")(grid.Node.UserData, &captions, &count), "GetCaptions");
    // The array is ours to free; the texts stay the host's.
    const std::unique_ptr<PluginManager::CaptionData[]> owned(captions);
    QStringList texts;
    for (int32_t i = 0; captions && i < count; ++i)
        texts.append(Text(captions[i].data));
    return texts;
}

int32_t RowCountOf(const PluginManager::GridCallbacks& grid)
{
    int32_t count = 0;
    int32_t* target = &count;
    // The entry gets the address of target, but the result is read from count, so the number must
    // be written through that pointer.
    Check(Require(grid.GetRowCount, "GetRowCount")(grid.Node.UserData, &target), "GetRowCount");
    return count;
}

QStringList RowOf(const PluginManager::GridCallbacks& grid, int32_t index)
{
    PluginManager::CellData* cells = nullptr;
    int32_t count = 0;
    Check(Require(grid.GetRow, "GetRow")(grid.Node.UserData, &cells, &count, index), "GetRow");
    // Owned before the loop, so the array is freed even if building the list throws.
    const std::unique_ptr<PluginManager::CellData[]> owned(cells);
    QStringList texts;
    for (int32_t i = 0; cells && i < count; ++i)
        texts.append(Text(static_cast<const char16_t*>(cells[i].data)));
    return texts;
}

} // namespace WorkbookExport::NodeTables
