#pragma once

// The tables through which a plug-in's session talks back to the host: one per kind of session. The host
// fills a table, hands the loader its address when it creates the session and keeps it valid until the
// session is freed. Each entry has exactly this one prototype on both sides; an entry the host does not
// serve is null.

#include <cstdint>

namespace PluginManager {

struct FolderCallbacks;

// Room the plug-in provides for each answer the host writes, terminator included. The host cuts a longer
// answer to fit and always terminates it.
constexpr int32_t PinBufferSize = 9; // bytes: a PIN or PUK of up to 8 digits
constexpr int32_t PasswordBufferSize = 1024; // UTF-16 code units
constexpr int32_t PathBufferSize = 4096; // UTF-16 code units, for each folder, path, name and suffix

extern "C" {

typedef int32_t (*OnProgressChangedEntry)(
    int32_t progress, const char16_t* progressText, const char16_t* topicText, const char16_t* detailsText);
typedef int32_t (*OnTotalProgressChangedEntry)(double total);
// The root entries answer 0 on success; the table pointer they write tells the outcome.
typedef int32_t (*OnCreateRootNodeEntry)(const char16_t* name, FolderCallbacks** outRoot);
typedef int32_t (*OnGetRootNodeEntry)(FolderCallbacks** outRoot);
// 1 when the examiner wants the plug-in's text log (or its device-exchange log), else 0.
typedef int32_t (*LogSwitchEntry)();
typedef int32_t (*OnEnableCancelEntry)(int32_t enable);
// 1 when the case's disk has room for requiredBytes, 0 when the examiner was told it has not.
typedef int32_t (*OnCheckFreeSpaceEntry)(int64_t requiredBytes);
typedef int32_t (*ReservedEntry)();
// outPin and outPuk hold PinBufferSize bytes.
typedef int32_t (*OnRequestPinEntry)(int32_t triesLeft, char* outPin);
typedef int32_t (*OnRequestPukEntry)(int32_t triesLeft, char* outNewPin, char* outPuk);
// outPassword holds PasswordBufferSize code units.
typedef int32_t (*OnRequestPasswordEntry)(const char16_t* info, char16_t* outPassword);
typedef int32_t (*OnShowMessageEntry)(const char16_t* caption, const char16_t* message, int32_t wait);
// Each out buffer holds PathBufferSize code units.
typedef int32_t (*GetImportSourceEntry)(char16_t* outFolder, char16_t* outPath, char16_t* outSuffix);
typedef void (*OnCaseIsEmptyEntry)();
typedef int32_t (*OnExportProgressEntry)(int32_t unused, const char16_t* text);
typedef int32_t (*GetExportDestinationEntry)(char16_t* outFolder, char16_t* outBaseName, char16_t* outSuffix);

} // extern "C"

// The first eight entries, shared by the acquisition and the import table; the session base class keeps
// a copy of them.
struct SessionEntries {
    OnProgressChangedEntry OnProgressChanged;
    OnTotalProgressChangedEntry OnTotalProgressChanged;
    OnCreateRootNodeEntry OnCreateRootNode;
    OnGetRootNodeEntry OnGetRootNode;
    LogSwitchEntry IsPluginLogs;
    LogSwitchEntry IsSerialLogs;
    OnEnableCancelEntry OnEnableCancel;
    OnCheckFreeSpaceEntry OnCheckFreeSpace;
};

// The acquisition table, 18 entries.
struct SessionCallbacks {
    SessionEntries Common;
    ReservedEntry Reserved8;
    ReservedEntry Reserved9;
    ReservedEntry Reserved10;
    OnRequestPinEntry OnRequestPin;
    OnRequestPukEntry OnRequestPuk;
    ReservedEntry Reserved13;
    ReservedEntry Reserved14;
    OnRequestPasswordEntry OnRequestPassword;
    ReservedEntry Reserved16;
    OnShowMessageEntry OnShowMessage;
};

// The import table, 13 entries.
struct ImportCallbacks {
    SessionEntries Common;
    GetImportSourceEntry GetImportSource;
    ReservedEntry Reserved9;
    OnRequestPasswordEntry OnRequestPassword;
    ReservedEntry Reserved11;
    OnCaseIsEmptyEntry OnCaseIsEmpty;
};

// The export table, 9 entries; it shares none of the session entries.
struct ExportCallbacks {
    OnExportProgressEntry OnExportProgress;
    ReservedEntry Reserved1;
    ReservedEntry Reserved2;
    ReservedEntry Reserved3;
    ReservedEntry Reserved4;
    ReservedEntry Reserved5;
    ReservedEntry Reserved6;
    ReservedEntry Reserved7;
    GetExportDestinationEntry GetExportDestination;
};

} // namespace PluginManager
