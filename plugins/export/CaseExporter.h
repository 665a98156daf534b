#pragma once

#include "plugins/export/WorkbookWriter.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <QString>

#include <functional>
#include <vector>

namespace WorkbookExport {

// Writes the evidence tree under a root folder into a workbook: a sheet for every grid, in the order of a
// depth-first walk through the folders, and the stored files, with the size and hashes the case recorded
// for them, on the binaries sheet.
class CaseExporter {
public:
    // checkAbort throws to stop the export; it is called before every row and every node. progress
    // receives a text for each grid.
    CaseExporter(WorkbookWriter& writer, std::function<void()> checkAbort, std::function<void(const QString&)> progress);

    void Export(const PluginManager::FolderCallbacks& root);

    // The property names under which the case records a stored file's size and hashes.
    static const QString SizeProperty;
    static const QString Md5Property;
    static const QString Sha1Property;

private:
    void ExportFolder(const PluginManager::FolderCallbacks& folder, const QString& path);
    void ExportGrid(const PluginManager::GridCallbacks& grid);
    void AddBinary(const PluginManager::BinaryCallbacks& binary, const QString& path);

    WorkbookWriter& writer_;
    std::function<void()> checkAbort_;
    std::function<void(const QString&)> progress_;
    std::vector<BinaryEntry> binaries_;
};

// The case-information block as lines of the case-information sheet, in the block's slot order.
std::vector<CaseInformationLine> CaseInformationLines(const char16_t* block);

} // namespace WorkbookExport
