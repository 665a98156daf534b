#pragma once

#include "model/tree/INodeWrapper.h"

#include <memory>
#include <vector>

namespace Model {

class BinaryWrapper;
class GridWrapper;
class IModel;

// The wrapper of a folder of the evidence tree, the case's root included. Through its folder table a
// plug-in creates children and lists what the folder holds.
class FolderWrapper : public INodeWrapper {
public:
    // The root: no parent table.
    FolderWrapper(DatabaseModel* model, IModel* modelInterface);
    FolderWrapper(DatabaseModel* model, IModel* modelInterface, std::shared_ptr<PluginManager::FolderCallbacks> parentTable);
    ~FolderWrapper() override;

    // The children made so far; when there are none, one wrapper per stored child item, which are then kept.
    NodeList GetSubNodes() override;
    // The GRIDS (BINARIES) ID of a grid (binary) item, 0 when it has none.
    uint32_t GetOriginalGridID(uint32_t itemId) const;
    uint32_t GetOriginalBinaryID(uint32_t itemId) const;
    // What a plug-in receives for this folder.
    const std::shared_ptr<PluginManager::FolderCallbacks>& GetCallbacks() const { return folderTable_; }
    IModel* GetModelInterface() const { return modelInterface_; }

    // Lists the children for the plug-in: the wrappers made by earlier calls are reused in order, and
    // children added since then are appended. Throws std::runtime_error "Unsafe using of FolderWrapper."
    // when a listed child has gone or moved.
    int GetChildrenEventHandler(PluginManager::ChildData** children);
    // Creates a folder (a grid) under this one, kept among its children.
    std::shared_ptr<FolderWrapper> CreateFolder(const QString& name);
    std::shared_ptr<GridWrapper> CreateGrid(const QString& name);
    // Creates a binary under this one, kept among its children.
    std::shared_ptr<BinaryWrapper> CreateBinary(const QString& name);

private:
    struct StoredChild {
        uint32_t itemId;
        uint32_t meaning;
    };

    void FillFolderTable();
    std::vector<StoredChild> ReadChildren(const QString& statement, const char* context) const;
    // A child's wrapper with the table a plug-in receives for it.
    struct Child {
        std::shared_ptr<INodeWrapper> wrapper;
        void* table = nullptr;
    };

    // The wrapper of a stored child; no wrapper for an item that none shows.
    Child MakeChild(const StoredChild& child);
    // Whether GetChildren hands the child to a plug-in: a grid only when it shows a kind of content.
    static bool IsListable(const INodeWrapper& child);
    // Whether a child listed for the plug-in is the stored child.
    bool IsListedAs(const INodeWrapper& listed, const StoredChild& child) const;

    static int32_t OnCreateGrid(void* userData, const char16_t* name, PluginManager::GridCallbacks** gridTable);
    static int32_t OnCreateFolder(void* userData, const char16_t* name, PluginManager::FolderCallbacks** folderTable);
    static int32_t OnCreateBinary(void* userData, const char16_t* name, PluginManager::BinaryCallbacks** binaryTable);
    static int32_t OnGetChildren(void* userData, PluginManager::ChildData** children);
    static FolderWrapper* FolderFromUserData(void* userData);

    IModel* modelInterface_;
    std::shared_ptr<PluginManager::FolderCallbacks> folderTable_;
    // What GetChildren handed out: the wrappers and, in parallel, their records.
    NodeList listedChildren_;
    std::vector<PluginManager::ChildData> childData_;
};

} // namespace Model
