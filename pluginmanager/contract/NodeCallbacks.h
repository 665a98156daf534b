#pragma once

// The tables through which a plug-in writes and walks the evidence tree of the open case. The host fills
// one table per node; the plug-in only calls the entries and passes the table's first word (UserData)
// back as the first argument of every entry. Each entry has exactly this one prototype on both sides.

#include <cstdint>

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

} // namespace PluginManager
