#pragma once

#include "pluginmanager/pluginside/Node.h"

#include <deque>
#include <string>

namespace PluginManager {

class Binary;
class Grid;

// A folder of the evidence tree. It knows its path, the names of the folders from the root down to it,
// as far as it was told them.
class Folder final : public INode {
public:
    using Path = std::deque<std::u16string>;

    explicit Folder(FolderCallbacks* table = nullptr);
    Folder(FolderCallbacks* table, Path path);
    Folder(const Folder&) = default;
    Folder& operator=(const Folder&) = default;
    ~Folder() = default;

    // Equal when over the same table with the same path.
    bool operator==(const Folder& other) const;
    bool operator!=(const Folder& other) const;

    // "<CreateGrid> [ERROR]: Can't create grid" when the host makes none.
    Grid CreateGrid(const std::u16string& name);
    // The new folder's path is this one's with the name appended, or the given one.
    // "<CreateFolder> [ERROR]: Can't create folder" when the host makes none.
    Folder CreateFolder(const std::u16string& name);
    Folder CreateFolder(const std::u16string& name, Path path);
    // "<CreateBinary> [ERROR]: Can't create binary" when the host makes none.
    Binary CreateBinary(const std::u16string& name);
    // The number of children; *children then points to the host's records of them.
    // "<GetChildren> [ERROR]: method not support" without a table.
    int32_t GetChildren(ChildData** children);

    const Path& GetPath() const { return path_; }
    FolderCallbacks* GetCallbacks() const;
    void Accept(INodeVisitor& visitor) override;

private:
    // The table the create entry wrote; failureText when there is none.
    template <typename Table, typename Entry>
    Table* CreateChild(Entry FolderCallbacks::*entry, const std::u16string& name, const char* failureText);

    Path path_;
};

} // namespace PluginManager
