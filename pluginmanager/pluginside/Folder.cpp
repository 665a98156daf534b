/*
 * Creates and lists the children of a folder through the entries of the host's table. The three
 * create methods share CreateChild, which looks up the entry, calls it and hands back the table
 * the host wrote, to be wrapped in a handle of the matching kind. The path lives on the plug-in's
 * side only: the host is given just the new child's name.
 */
#include "pluginmanager/pluginside/Folder.h"

#include "pluginmanager/pluginside/Binary.h"
#include "pluginmanager/pluginside/Grid.h"

#include <stdexcept>
#include <utility>

namespace PluginManager {

// A folder's table begins with the node table's words, so the two addresses are one.
static_assert(offsetof(FolderCallbacks, Node) == 0);

// The address of Node is taken only from a real table, so a null table gives a detached folder.
Folder::Folder(FolderCallbacks* table)
    : INode(table ? &table->Node : nullptr)
{
}

Folder::Folder(FolderCallbacks* table, Path path)
    : INode(table ? &table->Node : nullptr)
    , path_(std::move(path))
{
}

bool Folder::operator==(const Folder& other) const
{
    return table_ == other.table_ && path_ == other.path_;
}

bool Folder::operator!=(const Folder& other) const
{
    return !(*this == other);
}

FolderCallbacks* Folder::GetCallbacks() const
{
    // Reverses the constructor's conversion, which works because Node is at offset 0 and the
    // pointer came from a FolderCallbacks.
    return reinterpret_cast<FolderCallbacks*>(table_);
}

template <typename Table, typename Entry>
Table* Folder::CreateChild(Entry FolderCallbacks::*entry, const std::u16string& name, const char* failureText)
{
    FolderCallbacks* table = GetCallbacks();
    if (!table || !(table->*entry))
        throw std::runtime_error(failureText);
    // The host answers 0 on success; only the table it writes tells the outcome.
    Table* child = nullptr;
    (table->*entry)(table->Node.UserData, name.c_str(), &child);
    if (!child)
        throw std::runtime_error(failureText);
    return child;
}

Grid Folder::CreateGrid(const std::u16string& name)
{
    return Grid(CreateChild<GridCallbacks>(&FolderCallbacks::CreateGrid, name, "<CreateGrid> [ERROR]: Can't create grid"));
}

Folder Folder::CreateFolder(const std::u16string& name)
{
    // Works on a copy, so this folder's path is unchanged: path {a, b} with the name c gives the
    // child {a, b, c}.
    Path path = path_;
    path.push_back(name);
    return CreateFolder(name, std::move(path));
}

Folder Folder::CreateFolder(const std::u16string& name, Path path)
{
    return Folder(
        CreateChild<FolderCallbacks>(&FolderCallbacks::CreateFolder, name, "<CreateFolder> [ERROR]: Can't create folder"),
        std::move(path));
}

Binary Folder::CreateBinary(const std::u16string& name)
{
    return Binary(
        CreateChild<BinaryCallbacks>(&FolderCallbacks::CreateBinary, name, "<CreateBinary> [ERROR]: Can't create binary"));
}

int32_t Folder::GetChildren(ChildData** children)
{
    FolderCallbacks* table = GetCallbacks();
    if (!table || !table->GetChildren)
        throw std::runtime_error("<GetChildren> [ERROR]: method not support");
    // The host's number goes back unchecked; only a missing table or entry throws here.
    return table->GetChildren(table->Node.UserData, children);
}

void Folder::Accept(INodeVisitor& visitor)
{
    visitor.VisitFolder(*this);
}

} // namespace PluginManager
