#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A hand-made evidence tree served through node tables the way the host serves a stored case: names,
// properties, children, captions, row counts and rows. Rows' cells are served as text values (tag 1), empty
// texts as cells without data.
class FakeNode {
public:
    using Texts = std::vector<std::u16string>;
    using Properties = std::vector<std::pair<std::u16string, std::u16string>>;

    static std::unique_ptr<FakeNode> Root(const std::u16string& name);

    FakeNode& AddFolder(const std::u16string& name);
    FakeNode& AddGrid(const std::u16string& name, const Texts& captions, const std::vector<Texts>& rows);
    FakeNode& AddBinary(const std::u16string& name, const Properties& properties);
    // The next call of this node's GetName answers failure.
    void FailName() { failName_ = true; }

    PluginManager::FolderCallbacks* FolderTable() { return &folderTable_; }

private:
    enum class Kind { Folder, Grid, Binary };

    FakeNode(Kind kind, std::u16string name);
    FakeNode& Add(std::unique_ptr<FakeNode> child);
    static FakeNode& Of(void* userData) { return *static_cast<FakeNode*>(userData); }

    static int32_t GetName(void* userData, void* context, PluginManager::NameReceiver receiver);
    static int32_t GetProperties(void* userData, void* context, PluginManager::PropertiesReceiver receiver);
    static int32_t GetChildren(void* userData, PluginManager::ChildData** children);
    static int32_t GetCaptions(void* userData, PluginManager::CaptionData** captions, int32_t* count);
    static int32_t GetRowCount(void* userData, int32_t** count);
    static int32_t GetRow(void* userData, PluginManager::CellData** cells, int32_t* count, int32_t rowIndex);

    Kind kind_;
    std::u16string name_;
    bool failName_ = false;
    Properties properties_;
    Texts captions_;
    std::vector<Texts> rows_;
    std::vector<std::unique_ptr<FakeNode>> children_;
    std::vector<PluginManager::ChildData> childRecords_;
    std::vector<PluginManager::PropertyData> propertyRecords_;
    PluginManager::FolderCallbacks folderTable_ {};
    PluginManager::GridCallbacks gridTable_ {};
    PluginManager::BinaryCallbacks binaryTable_ {};
};
