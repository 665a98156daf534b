#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Model {

class DatabaseModel;

// The host side of one node of the evidence tree (a folder, grid or binary item). It owns the node's
// callback table and carries out its entries for a plug-in, and offers the same reads and writes to the
// host's own code. Queries run on the calling thread's connection of the case; the wrapper has no lock.
class INodeWrapper {
public:
    using NodeList = std::vector<std::shared_ptr<INodeWrapper>>;
    // The ID that stands for "not found".
    static constexpr uint32_t NotFound = 0xFFFFFFFFu;

    explicit INodeWrapper(DatabaseModel* model);
    // Throws std::runtime_error "Parent callback can't be empty" for an empty parent table.
    INodeWrapper(DatabaseModel* model, std::shared_ptr<PluginManager::FolderCallbacks> parentTable);
    // Shares both tables with the source: the copy's table still names the source.
    INodeWrapper(const INodeWrapper& other) = default;
    INodeWrapper& operator=(const INodeWrapper&) = delete;
    virtual ~INodeWrapper();

    // The KRITEMS ID of a folder, the GRIDS ID of a grid, the BINARIES ID of a binary.
    uint32_t GetID() const { return id_; }
    void SetID(uint32_t id) { id_ = id; }
    bool IsFolder() const { return folder_; }
    bool IsBinary() const { return binary_; }
    bool IsGrid() const { return grid_; }

    // The node's KRITEMS ID; NotFound when its grid or binary row is missing.
    uint32_t GetKRItemID() const;
    QString GetName() const;
    // Logs a failed update and returns normally.
    void SetName(const QString& name);
    // Writes the item's ICON; leaves out alone when the item is missing.
    void GetType(int* out) const;
    // Logs a failed update and returns normally; 1.
    int SetTypeEventHandler(int type);
    // The item's MEANING, 0 when the item is missing.
    uint32_t GetNodeMeaning() const;
    // The parent item's ID: 0 for the root, NotFound when the item is missing.
    uint32_t GetParentNode() const;
    // A plain wrapper of the parent item for host-side reads.
    INodeWrapper GetParent() const;
    // The item's properties, read afresh: writes the array (null when there are none) and returns the
    // count. The texts stay valid until the next call on this wrapper.
    int GetProperties(const PluginManager::PropertyData** out);
    virtual NodeList GetSubNodes();

    PluginManager::INodeCallbacks* GetNodeCallbacks() const { return nodeTable_.get(); }
    const std::shared_ptr<PluginManager::FolderCallbacks>& GetParentCallbacks() const { return parentTable_; }

protected:
    DatabaseModel* GetModel() const { return model_; }
    void SetKind(bool folder, bool binary, bool grid);
    // Words 0 to 12 of a folder, grid or binary table.
    void CopyNodeWords(PluginManager::INodeCallbacks& target) const { target = *nodeTable_; }
    // The wrapper behind a table's UserData.
    static INodeWrapper* FromUserData(void* userData) { return static_cast<INodeWrapper*>(userData); }

    NodeList children_;

private:
    void FillNodeTable();
    // The first value of a KRITEMS column of this node's item, or an invalid value when it is missing.
    QVariant ReadItemColumn(const char* column, const char* context) const;

    static int32_t OnGetName(void* userData, void* context, PluginManager::NameReceiver receiver);
    static int32_t OnSetName(void* userData, const char16_t* name);
    static int32_t OnGetType(void* userData, int32_t* type);
    static int32_t OnSetType(void* userData, int32_t type);
    static int32_t OnGetProperties(void* userData, void* context, PluginManager::PropertiesReceiver receiver);
    static int32_t OnSetProperties(void* userData, const PluginManager::PropertyData* items, int32_t count);
    static int32_t OnUpdateProperties(void* userData, const PluginManager::PropertyData* items, int32_t count);
    static int32_t OnGetInternalInfo(void* userData, PluginManager::InternalInfo* info);
    static int32_t OnSetInternalInfo(void* userData, PluginManager::InternalInfo info);
    static int32_t OnGetParent(void* userData, PluginManager::FolderCallbacks** parentTable);
    static int32_t OnHasParent(void* userData);
    static int32_t OnRemove(void* userData);

    DatabaseModel* model_;
    std::shared_ptr<PluginManager::INodeCallbacks> nodeTable_;
    std::shared_ptr<PluginManager::FolderCallbacks> parentTable_;
    std::vector<std::u16string> propertyNames_;
    std::vector<std::u16string> propertyValues_;
    std::vector<PluginManager::PropertyData> propertyItems_;
    uint32_t id_ = 0;
    bool folder_ = false;
    bool binary_ = false;
    bool grid_ = false;
};

} // namespace Model
