#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"
#include "pluginmanager/pluginside/Folder.h"
#include "plugins/export/WorkbookWriter.h"

#include <QString>

#include <functional>
#include <vector>

namespace PluginManager {
class Binary;
class Grid;
} // namespace PluginManager

namespace WorkbookExport {

// The meanings a folder's child records carry.
enum ChildMeaning : int32_t { FolderMeaning = 2, SubFolderMeaning = 3, BinaryMeaning = 4, GridMeaning = 5 };

// Writes the evidence tree under a root folder into a workbook: a sheet for every grid, in the order of a
// depth-first walk through the folders, and the stored files, with the size and hashes the case recorded
// for them, on the binaries sheet. A failing node table throws std::runtime_error.
class CaseExporter {
public:
    // checkAbort throws to stop the export; it is called before every row and every node. progress
    // receives a text for each grid.
    CaseExporter(WorkbookWriter& writer, std::function<void()> checkAbort, std::function<void(const QString&)> progress);

    void Export(PluginManager::FolderCallbacks* root);

    // The property names under which the case records a stored file's size and hashes.
    static const std::u16string SizeProperty;
    static const std::u16string Md5Property;
    static const std::u16string Sha1Property;

private:
    void ExportFolder(PluginManager::Folder& folder);
    void ExportGrid(PluginManager::Grid& grid);
    void AddBinary(const PluginManager::Binary& binary, const PluginManager::Folder::Path& path);

    WorkbookWriter& writer_;
    std::function<void()> checkAbort_;
    std::function<void(const QString&)> progress_;
    std::vector<BinaryEntry> binaries_;
};

// The case-information block as lines of the case-information sheet, in the block's slot order.
std::vector<CaseInformationLine> CaseInformationLines(const char16_t* block);

} // namespace WorkbookExport
