#include "plugins/export/CaseExporter.h"

#include "plugins/export/NodeTables.h"
#include "pluginmanager/contract/CaseInformationBlock.h"

namespace WorkbookExport {

const QString CaseExporter::SizeProperty = QStringLiteral("Acquired file size ");
const QString CaseExporter::Md5Property = QStringLiteral("MD5");
const QString CaseExporter::Sha1Property = QStringLiteral("SHA1");

namespace {

// Tree paths are shown joined with backslashes, as the program shows them.
QString ChildPath(const QString& path, const QString& name)
{
    return path.isEmpty() ? name : path + '\\' + name;
}

} // namespace

CaseExporter::CaseExporter(
    WorkbookWriter& writer, std::function<void()> checkAbort, std::function<void(const QString&)> progress)
    : writer_(writer)
    , checkAbort_(std::move(checkAbort))
    , progress_(std::move(progress))
{
}

void CaseExporter::Export(const PluginManager::FolderCallbacks& root)
{
    binaries_.clear();
    ExportFolder(root, NodeTables::NameOf(root.Node));
    writer_.AddBinaries(binaries_);
}

void CaseExporter::ExportFolder(const PluginManager::FolderCallbacks& folder, const QString& path)
{
    for (const PluginManager::ChildData& child : NodeTables::ChildrenOf(folder)) {
        checkAbort_();
        if (!child.table)
            continue;
        switch (child.meaning) {
        case FolderMeaning:
        case SubFolderMeaning: {
            const auto& subFolder = *static_cast<const PluginManager::FolderCallbacks*>(child.table);
            ExportFolder(subFolder, ChildPath(path, NodeTables::NameOf(subFolder.Node)));
            break;
        }
        case GridMeaning:
            ExportGrid(*static_cast<const PluginManager::GridCallbacks*>(child.table));
            break;
        case BinaryMeaning:
            AddBinary(*static_cast<const PluginManager::BinaryCallbacks*>(child.table), path);
            break;
        default:
            break;
        }
    }
}

void CaseExporter::ExportGrid(const PluginManager::GridCallbacks& grid)
{
    const QString name = NodeTables::NameOf(grid.Node);
    progress_(name);
    writer_.BeginGrid(name, NodeTables::CaptionsOf(grid));
    const int32_t rows = NodeTables::RowCountOf(grid);
    for (int32_t row = 0; row < rows; ++row) {
        checkAbort_();
        writer_.AddRow(NodeTables::RowOf(grid, row));
    }
}

void CaseExporter::AddBinary(const PluginManager::BinaryCallbacks& binary, const QString& path)
{
    BinaryEntry entry;
    entry.path = path;
    entry.name = NodeTables::NameOf(binary.Node);
    for (const Property& property : NodeTables::PropertiesOf(binary.Node)) {
        if (property.name == SizeProperty)
            entry.size = property.value.toLongLong();
        else if (property.name == Md5Property)
            entry.md5 = property.value;
        else if (property.name == Sha1Property)
            entry.sha1 = property.value;
    }
    binaries_.push_back(std::move(entry));
}

std::vector<CaseInformationLine> CaseInformationLines(const char16_t* block)
{
    using Block = PluginManager::CaseInformationBlock;
    static const QString labels[Block::SlotCount] = {
        QStringLiteral("Case number"),
        QStringLiteral("Evidence number"),
        QStringLiteral("Device information"),
        QStringLiteral("Company"),
        QStringLiteral("Examiner"),
        QStringLiteral("Address 1"),
        QStringLiteral("Address 2"),
        QStringLiteral("City"),
        QStringLiteral("State"),
        QStringLiteral("ZIP"),
        QStringLiteral("Country"),
        QStringLiteral("Phone"),
        QStringLiteral("Fax"),
        QStringLiteral("E-mail"),
        QStringLiteral("Examiner notes"),
    };
    std::vector<CaseInformationLine> lines;
    for (int slot = 0; slot < Block::SlotCount; ++slot)
        lines.emplace_back(labels[slot], QString::fromStdU16String(Block::Read(block, static_cast<Block::Slot>(slot))));
    return lines;
}

} // namespace WorkbookExport
