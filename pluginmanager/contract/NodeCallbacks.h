#pragma once

// The tables through which a plug-in writes and walks the evidence tree of the open case. The host fills
// one table per node; the plug-in only calls the entries and passes the table's first word (UserData)
// back as the first argument of every entry. Each entry has exactly this one prototype on both sides.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace PluginManager {

class InternalInfo;
class INStream;

// One value of a grid row: a value type tag, its bytes and their count.
struct CellData {
    int32_t type = 0;
    const void* data = nullptr;
    int32_t size = 0;
};

// One column caption: the column type (1 = text), its UTF-16 text and the byte count including the
// two-byte terminator.
struct CaptionData {
    int32_t type = 1;
    const char16_t* data = nullptr;
    int32_t size = 0;
};

// One property: NUL-terminated UTF-16 name and value.
struct PropertyData {
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
};

// One child of a folder: its table (FolderCallbacks, GridCallbacks or BinaryCallbacks, by meaning) and
// the child item's meaning (2 or 3 folder, 4 binary, 5 grid).
struct ChildData {
    void* table = nullptr;
    int32_t meaning = 0;
};

struct FolderCallbacks;
struct GridCallbacks;
struct BinaryCallbacks;

extern "C" {

// Receivers the plug-in supplies; the host calls them before the entry returns. Their results are not read.
typedef int32_t (*NameReceiver)(void* userData, void* context, const char16_t* name);
typedef int32_t (*PropertiesReceiver)(void* userData, void* context, const PropertyData* items, int32_t count);

// Entries of every node.
typedef int32_t (*GetNameEntry)(void* userData, void* context, NameReceiver receiver);
typedef int32_t (*SetNameEntry)(void* userData, const char16_t* name);
typedef int32_t (*GetTypeEntry)(void* userData, int32_t* type);
typedef int32_t (*SetTypeEntry)(void* userData, int32_t type);
typedef int32_t (*GetPropertiesEntry)(void* userData, void* context, PropertiesReceiver receiver);
typedef int32_t (*SetPropertiesEntry)(void* userData, const PropertyData* items, int32_t count);
typedef int32_t (*UpdatePropertiesEntry)(void* userData, const PropertyData* items, int32_t count);
typedef int32_t (*GetInternalInfoEntry)(void* userData, InternalInfo* info);
typedef int32_t (*SetInternalInfoEntry)(void* userData, InternalInfo info);
typedef int32_t (*GetParentEntry)(void* userData, FolderCallbacks** parentTable);
typedef int32_t (*HasParentEntry)(void* userData);
typedef int32_t (*RemoveEntry)(void* userData);

// Entries of a folder. The create entries return 0; the table they write tells the outcome.
typedef int32_t (*CreateGridEntry)(void* userData, const char16_t* name, GridCallbacks** gridTable);
typedef int32_t (*CreateFolderEntry)(void* userData, const char16_t* name, FolderCallbacks** folderTable);
typedef int32_t (*CreateBinaryEntry)(void* userData, const char16_t* name, BinaryCallbacks** binaryTable);
typedef int32_t (*GetChildrenEntry)(void* userData, ChildData** children);

// Entries of a grid.
typedef int32_t (*AddRowEntry)(void* userData, const CellData* cells, int32_t count, int32_t rowIndex);
typedef int32_t (*EndRowsEntry)(void* userData);
typedef int32_t (*SetCaptionsEntry)(void* userData, const CaptionData* captions, int32_t count);
typedef int32_t (*GetRowEntry)(void* userData, CellData** cells, int32_t* count, int32_t rowIndex);
typedef int32_t (*GetRowCountEntry)(void* userData, int32_t** count);
typedef int32_t (*GetCaptionsEntry)(void* userData, CaptionData** captions, int32_t* count);

// Entry of a binary: mode 0 reads, 2 writes after erasing what is stored, any other value appends.
typedef INStream* (*OpenStreamEntry)(void* userData, int32_t mode);

} // extern "C"

// The table of any node.
struct INodeCallbacks {
    void* UserData;
    GetNameEntry GetName;
    SetNameEntry SetName;
    GetTypeEntry GetType;
    SetTypeEntry SetType;
    GetPropertiesEntry GetProperties;
    SetPropertiesEntry SetProperties;
    UpdatePropertiesEntry UpdateProperties;
    GetInternalInfoEntry GetInternalInfo;
    SetInternalInfoEntry SetInternalInfo;
    GetParentEntry GetParent;
    HasParentEntry HasParent;
    RemoveEntry Remove;
};

// A folder's table: the node table's words, then the folder's own entries.
struct FolderCallbacks {
    INodeCallbacks Node;
    CreateGridEntry CreateGrid;
    CreateFolderEntry CreateFolder;
    CreateBinaryEntry CreateBinary;
    GetChildrenEntry GetChildren;
};

struct GridCallbacks {
    INodeCallbacks Node;
    AddRowEntry AddRow;
    EndRowsEntry EndRows;
    SetCaptionsEntry SetCaptions;
    GetRowEntry GetRow;
    GetRowCountEntry GetRowCount;
    GetCaptionsEntry GetCaptions;
};

struct BinaryCallbacks {
    INodeCallbacks Node;
    OpenStreamEntry OpenStream;
};

// The binary layout of the tables and their records: the field order of the contract in the native
// 64-bit layout, one pointer-sized word per table entry.
struct NodeCallbacksLayout {
    static constexpr size_t Word = sizeof(void*);
    static_assert(Word == 8, "the tables use the 64-bit layout");

    static_assert(std::is_standard_layout_v<CellData>);
    static_assert(sizeof(CellData) == 24);
    static_assert(offsetof(CellData, type) == 0);
    static_assert(offsetof(CellData, data) == 8);
    static_assert(offsetof(CellData, size) == 16);

    static_assert(std::is_standard_layout_v<CaptionData>);
    static_assert(sizeof(CaptionData) == 24);
    static_assert(offsetof(CaptionData, type) == 0);
    static_assert(offsetof(CaptionData, data) == 8);
    static_assert(offsetof(CaptionData, size) == 16);

    static_assert(std::is_standard_layout_v<PropertyData>);
    static_assert(sizeof(PropertyData) == 16);
    static_assert(offsetof(PropertyData, name) == 0);
    static_assert(offsetof(PropertyData, value) == 8);

    static_assert(std::is_standard_layout_v<ChildData>);
    static_assert(sizeof(ChildData) == 16);
    static_assert(offsetof(ChildData, table) == 0);
    static_assert(offsetof(ChildData, meaning) == 8);

    static_assert(std::is_standard_layout_v<INodeCallbacks>);
    static_assert(sizeof(INodeCallbacks) == 13 * Word);
    static_assert(offsetof(INodeCallbacks, UserData) == 0 * Word);
    static_assert(offsetof(INodeCallbacks, GetName) == 1 * Word);
    static_assert(offsetof(INodeCallbacks, SetName) == 2 * Word);
    static_assert(offsetof(INodeCallbacks, GetType) == 3 * Word);
    static_assert(offsetof(INodeCallbacks, SetType) == 4 * Word);
    static_assert(offsetof(INodeCallbacks, GetProperties) == 5 * Word);
    static_assert(offsetof(INodeCallbacks, SetProperties) == 6 * Word);
    static_assert(offsetof(INodeCallbacks, UpdateProperties) == 7 * Word);
    static_assert(offsetof(INodeCallbacks, GetInternalInfo) == 8 * Word);
    static_assert(offsetof(INodeCallbacks, SetInternalInfo) == 9 * Word);
    static_assert(offsetof(INodeCallbacks, GetParent) == 10 * Word);
    static_assert(offsetof(INodeCallbacks, HasParent) == 11 * Word);
    static_assert(offsetof(INodeCallbacks, Remove) == 12 * Word);

    static_assert(std::is_standard_layout_v<FolderCallbacks>);
    static_assert(sizeof(FolderCallbacks) == 17 * Word);
    static_assert(offsetof(FolderCallbacks, Node) == 0);
    static_assert(offsetof(FolderCallbacks, CreateGrid) == 13 * Word);
    static_assert(offsetof(FolderCallbacks, CreateFolder) == 14 * Word);
    static_assert(offsetof(FolderCallbacks, CreateBinary) == 15 * Word);
    static_assert(offsetof(FolderCallbacks, GetChildren) == 16 * Word);

    static_assert(std::is_standard_layout_v<GridCallbacks>);
    static_assert(sizeof(GridCallbacks) == 19 * Word);
    static_assert(offsetof(GridCallbacks, Node) == 0);
    static_assert(offsetof(GridCallbacks, AddRow) == 13 * Word);
    static_assert(offsetof(GridCallbacks, EndRows) == 14 * Word);
    static_assert(offsetof(GridCallbacks, SetCaptions) == 15 * Word);
    static_assert(offsetof(GridCallbacks, GetRow) == 16 * Word);
    static_assert(offsetof(GridCallbacks, GetRowCount) == 17 * Word);
    static_assert(offsetof(GridCallbacks, GetCaptions) == 18 * Word);

    static_assert(std::is_standard_layout_v<BinaryCallbacks>);
    static_assert(sizeof(BinaryCallbacks) == 14 * Word);
    static_assert(offsetof(BinaryCallbacks, Node) == 0);
    static_assert(offsetof(BinaryCallbacks, OpenStream) == 13 * Word);
};

} // namespace PluginManager
