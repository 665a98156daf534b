/*
 * Turns an accidental change to a shared record into a compile error; nothing here runs or needs
 * an instance. For each type the checks go from standard layout, which makes offsetof dependable,
 * to the total size and then to field offsets. RecordLayout covers the data records and the node
 * tables, SessionCallbacksLayout the session tables. When a check fails, modules built with the
 * old and the new record would disagree on where a field lies.
 */
#pragma once

// The binary layout of every record that crosses between the host, the loader and the plug-ins, pinned
// in one place. Records without pointers keep their exact sizes; records with pointers use the native
// 64-bit layout with the same field order.

#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "pluginmanager/contract/PluginInfo.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "pluginmanager/contract/SessionCallbacks.h"
#include "pluginmanager/contract/Status.h"

#include <cstddef>
#include <type_traits>

// Integers cross as raw memory, so equal offsets are not enough: a four-byte 1 must be the bytes
// 01 00 00 00 on both sides.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the contract's records are little-endian");
// Table sizes below are counted in words and would scale with the pointer, so this check is what
// fixes them: 13 words are 104 bytes.
static_assert(sizeof(void*) == 8, "the contract's records use the 64-bit layout");

namespace PluginManager {

struct RecordLayout {
    static_assert(std::is_standard_layout_v<Status>);
    // The code takes bytes 0 to 3 and three texts of 2048 bytes each follow without a gap: 4 + 3 *
    // 2048 = 6148.
    static_assert(sizeof(Status) == 6148);
    static_assert(offsetof(Status, code) == 0);
    static_assert(offsetof(Status, error) == 4);
    static_assert(offsetof(Status, action) == 2052);
    static_assert(offsetof(Status, advice) == 4100);

    static_assert(std::is_standard_layout_v<PluginInfo>);
    // Six fields at 4-byte steps fill the first 24 bytes, then come four 2048-byte texts: 24 + 4 *
    // 2048 = 8216. Inserting a 4-byte field before name_ would move all four texts.
    static_assert(sizeof(PluginInfo) == 8216);
    static_assert(offsetof(PluginInfo, id_) == 0);
    static_assert(offsetof(PluginInfo, value1_) == 4);
    static_assert(offsetof(PluginInfo, versionMajor_) == 8);
    static_assert(offsetof(PluginInfo, versionMinor_) == 12);
    static_assert(offsetof(PluginInfo, value2_) == 16);
    static_assert(offsetof(PluginInfo, flag_) == 20);
    static_assert(offsetof(PluginInfo, name_) == 24);
    static_assert(offsetof(PluginInfo, path_) == 2072);
    static_assert(offsetof(PluginInfo, text3_) == 4120);
    static_assert(offsetof(PluginInfo, text4_) == 6168);

    static_assert(std::is_standard_layout_v<InternalInfo>);
    static_assert(sizeof(InternalInfo) == 2080);
    static_assert(offsetof(InternalInfo, reserved_) == 0);
    static_assert(offsetof(InternalInfo, fullAcquired_) == 8);
    // The name spans 2048 bytes, from 12 to 2060, and pluginId_ ends by 2064, a multiple of 8.
    // data_ has the last 8 bytes, 2072 to 2080.
    static_assert(offsetof(InternalInfo, featureName_) == 12);
    static_assert(offsetof(InternalInfo, pluginId_) == 2060);
    static_assert(offsetof(InternalInfo, dataLength_) == 2064);
    static_assert(offsetof(InternalInfo, data_) == 2072);

    static_assert(std::is_standard_layout_v<PreAcquisitionQuestion>);
    static_assert(sizeof(PreAcquisitionQuestion) == 24);
    static_assert(offsetof(PreAcquisitionQuestion, key) == 0);
    // state and answer share the 8 bytes between key and feature, so neither can grow past 4 bytes
    // without moving what follows.
    static_assert(offsetof(PreAcquisitionQuestion, state) == 8);
    static_assert(offsetof(PreAcquisitionQuestion, answer) == 12);
    static_assert(offsetof(PreAcquisitionQuestion, feature) == 16);

    // Tables are arrays of pointer-sized words.
    static constexpr size_t Word = sizeof(void*);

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
    // UserData and twelve entries follow one another without gaps. A new entry placed before
    // Remove would shift the later ones, and a module built earlier would pick up the wrong entry.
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
    // At offset 0 the address of the table is also the address of its Node part, 13 words long as
    // INodeCallbacks is, so code that knows only the common entries can work on a folder, grid or
    // binary table.
    static_assert(offsetof(FolderCallbacks, Node) == 0);
    static_assert(offsetof(FolderCallbacks, CreateGrid) == 13 * Word);
    static_assert(offsetof(FolderCallbacks, CreateFolder) == 14 * Word);
    static_assert(offsetof(FolderCallbacks, CreateBinary) == 15 * Word);
    static_assert(offsetof(FolderCallbacks, GetChildren) == 16 * Word);

    static_assert(std::is_standard_layout_v<GridCallbacks>);
    static_assert(sizeof(GridCallbacks) == 19 * Word);
    static_assert(offsetof(GridCallbacks, Node) == 0);
    // Word 13 is AddRow here but CreateGrid in a folder table and OpenStream in a binary one, so
    // the kind of table must be known before its own entries are used.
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

// The session tables: one pointer-sized word per entry, in the contract's order.
struct SessionCallbacksLayout {
    static constexpr size_t Word = sizeof(void*);

    static_assert(std::is_standard_layout_v<SessionEntries>);
    static_assert(sizeof(SessionEntries) == 8 * Word);
    static_assert(offsetof(SessionEntries, OnProgressChanged) == 0 * Word);
    static_assert(offsetof(SessionEntries, OnTotalProgressChanged) == 1 * Word);
    static_assert(offsetof(SessionEntries, OnCreateRootNode) == 2 * Word);
    static_assert(offsetof(SessionEntries, OnGetRootNode) == 3 * Word);
    static_assert(offsetof(SessionEntries, IsPluginLogs) == 4 * Word);
    static_assert(offsetof(SessionEntries, IsSerialLogs) == 5 * Word);
    static_assert(offsetof(SessionEntries, OnEnableCancel) == 6 * Word);
    static_assert(offsetof(SessionEntries, OnCheckFreeSpace) == 7 * Word);

    static_assert(std::is_standard_layout_v<SessionCallbacks>);
    static_assert(sizeof(SessionCallbacks) == 18 * Word);
    static_assert(offsetof(SessionCallbacks, Common) == 0);
    // Reserved words hold the later entries in place: without words 8 to 10, OnRequestPin would
    // move from word 11 to word 8.
    static_assert(offsetof(SessionCallbacks, Reserved8) == 8 * Word);
    static_assert(offsetof(SessionCallbacks, Reserved9) == 9 * Word);
    static_assert(offsetof(SessionCallbacks, Reserved10) == 10 * Word);
    static_assert(offsetof(SessionCallbacks, OnRequestPin) == 11 * Word);
    static_assert(offsetof(SessionCallbacks, OnRequestPuk) == 12 * Word);
    static_assert(offsetof(SessionCallbacks, Reserved13) == 13 * Word);
    static_assert(offsetof(SessionCallbacks, Reserved14) == 14 * Word);
    static_assert(offsetof(SessionCallbacks, OnRequestPassword) == 15 * Word);
    static_assert(offsetof(SessionCallbacks, Reserved16) == 16 * Word);
    static_assert(offsetof(SessionCallbacks, OnShowMessage) == 17 * Word);

    static_assert(std::is_standard_layout_v<ImportCallbacks>);
    static_assert(sizeof(ImportCallbacks) == 13 * Word);
    static_assert(offsetof(ImportCallbacks, Common) == 0);
    static_assert(offsetof(ImportCallbacks, GetImportSource) == 8 * Word);
    static_assert(offsetof(ImportCallbacks, Reserved9) == 9 * Word);
    // Only the eight common words match SessionCallbacks. Beyond them the same name can lie
    // elsewhere: OnRequestPassword is word 10 here and word 15 there.
    static_assert(offsetof(ImportCallbacks, OnRequestPassword) == 10 * Word);
    static_assert(offsetof(ImportCallbacks, Reserved11) == 11 * Word);
    static_assert(offsetof(ImportCallbacks, OnCaseIsEmpty) == 12 * Word);

    static_assert(std::is_standard_layout_v<ExportCallbacks>);
    static_assert(sizeof(ExportCallbacks) == 9 * Word);
    // Unlike the other two tables, this one does not start with a Common part: word 0 is
    // OnExportProgress where they have OnProgressChanged, so it cannot stand in for
    // SessionEntries.
    static_assert(offsetof(ExportCallbacks, OnExportProgress) == 0 * Word);
    static_assert(offsetof(ExportCallbacks, Reserved4) == 4 * Word);
    static_assert(offsetof(ExportCallbacks, Reserved5) == 5 * Word);
    static_assert(offsetof(ExportCallbacks, GetExportDestination) == 8 * Word);
};

} // namespace PluginManager
