/*
 * Walks the evidence tree depth-first and passes its content to a workbook writer. Grids are
 * written as soon as the walk reaches them, row by row, while stored files are only collected in
 * binaries_ and handed over together after the walk. Each folder carries its full path, built from
 * its parent's, which later becomes the path text of the files in it. CaseInformationLines stands
 * apart from the walk and turns the case-information block into labelled lines.
 */
#include "plugins/export/CaseExporter.h"

#include "pluginmanager/contract/CaseInformationBlock.h"
#include "pluginmanager/pluginside/Binary.h"
#include "pluginmanager/pluginside/Grid.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>

namespace WorkbookExport {

// The trailing space belongs to the lookup key; trimming it would ask for a different property.
const std::u16string CaseExporter::SizeProperty = u"Acquired file size ";
const std::u16string CaseExporter::Md5Property = u"MD5";
const std::u16string CaseExporter::Sha1Property = u"SHA1";

namespace {

    QString Text(const std::u16string& text)
    {
        return QString::fromStdU16String(text);
    }

    // Tree paths are shown joined with backslashes, as the program shows them.
    QString PathText(const PluginManager::Folder::Path& path)
    {
        QStringList names;
        for (const std::u16string& name : path)
            names.append(Text(name));
        // The names "Case", "Phone" and "DCIM" become Case\Phone\DCIM.
        return names.join('\\');
    }

    // A copy of the folder's child records, which the host may reuse on its next call.
    std::vector<PluginManager::ChildData> ChildrenOf(PluginManager::Folder& folder)
    {
        PluginManager::ChildData* children = nullptr;
        const int32_t count = folder.GetChildren(&children);
        // A count of zero or less, or a null array, means no children, so the copy below gets a
        // valid range.
        if (count <= 0 || !children)
            return {};
        // ExportFolder asks for the children of subfolders while still looping over this list, so
        // it cannot work on the host's own records.
        return std::vector<PluginManager::ChildData>(children, children + count);
    }

    // The folder over the table; its path is the parent's path followed by its own name.
    PluginManager::Folder NamedFolder(PluginManager::FolderCallbacks* table, PluginManager::Folder::Path parentPath)
    {
        // A temporary folder reads the name first, because the path has to be complete when the
        // returned folder is made. The path parameter is a copy, so the parent's own path stays as
        // it was.
        parentPath.push_back(PluginManager::Folder(table).GetName());
        return PluginManager::Folder(table, std::move(parentPath));
    }

    const QString BinaryDataText = QStringLiteral("[BINARY DATA]");

    // The date-time as its fields say, without a zone's shift; the default value is no date at all (a blank
    // cell), and fields that make no calendar date stay the text the case shows for them.
    QVariant DateTimeCell(const PluginManager::DateTime& value)
    {
        if (value == PluginManager::DateTime())
            return {};
        const QDate date(value.GetYear(), value.GetMonth(), value.GetDay());
        const QTime time(value.GetHour(), value.GetMinute(), value.GetSecond(), value.GetMillisecond());
        // 30 February, for example, fails here and goes out as text instead of being lost as an
        // invalid date.
        if (!date.isValid() || !time.isValid())
            return Text(value.ToString());
        // UTC has no hours skipped by daylight saving, so 02:30 stays 02:30 on any day.
        return QDateTime(date, time, Qt::UTC);
    }

    // A cell as the workbook writer takes it: its value, not the text the examiner's table makes of it. The
    // stored files' bytes are on the binaries sheet, so binary data and pictures are named only.
    QVariant CellValue(const PluginManager::Value& cell)
    {
        switch (cell.GetType()) {
        case PluginManager::ValueText:
            // ToString returns a plain text unchanged; the other two text tags are refused by it
            // and need their own getters.
            return Text(cell.ToString());
        case PluginManager::ValueText2:
            return Text(cell.GetText2());
        case PluginManager::ValueText3:
            return Text(cell.GetText3());
        case PluginManager::ValueBinary:
        case PluginManager::ValuePicture:
            return BinaryDataText;
        case PluginManager::ValueInt:
            // Both integer widths are cast to the same type, so the writer sees one kind of
            // integer.
            return static_cast<qlonglong>(cell.GetInt());
        case PluginManager::ValueInt64:
            return static_cast<qlonglong>(cell.GetInt64());
        case PluginManager::ValueDouble:
            return cell.GetDouble();
        case PluginManager::ValueDateTime:
            return DateTimeCell(cell.GetDateTime());
        default:
            // An unknown tag ends the export with an error, unlike an unknown child record, which
            // ExportFolder skips.
            throw std::runtime_error("Unknown data type.");
        }
    }

} // namespace

// Both functions are called without a test, so empty ones would throw std::bad_function_call. The
// writer is held by reference and has to outlive the exporter.
CaseExporter::CaseExporter(WorkbookWriter& writer, std::function<void()> checkAbort, std::function<void(const QString&)> progress)
    : writer_(writer)
    , checkAbort_(std::move(checkAbort))
    , progress_(std::move(progress))
{
}

void CaseExporter::Export(PluginManager::FolderCallbacks* root)
{
    // Drops entries left by an earlier export, including one that stopped halfway with an
    // exception.
    binaries_.clear();
    // The root's path starts with its own name, so that name begins the path of every file listed.
    PluginManager::Folder rootFolder = NamedFolder(root, {});
    ExportFolder(rootFolder);
    // Reached only when the whole walk succeeds; an abort or error in it leaves the collected
    // files unwritten.
    writer_.AddBinaries(binaries_);
}

void CaseExporter::ExportFolder(PluginManager::Folder& folder)
{
    for (const PluginManager::ChildData& child : ChildrenOf(folder)) {
        checkAbort_();
        if (!child.table)
            continue;
        switch (child.meaning) {
        case FolderMeaning:
        case SubFolderMeaning: {
            // The meaning is what tells which type the table pointer has, so each case has to cast
            // to the type of its own meaning.
            PluginManager::Folder subFolder
                = NamedFolder(static_cast<PluginManager::FolderCallbacks*>(child.table), folder.GetPath());
            ExportFolder(subFolder);
            break;
        }
        case GridMeaning: {
            PluginManager::Grid grid(static_cast<PluginManager::GridCallbacks*>(child.table));
            ExportGrid(grid);
            break;
        }
        case BinaryMeaning:
            AddBinary(PluginManager::Binary(static_cast<PluginManager::BinaryCallbacks*>(child.table)), folder.GetPath());
            break;
        default:
            break;
        }
    }
}

void CaseExporter::ExportGrid(PluginManager::Grid& grid)
{
    const QString name = Text(grid.GetName());
    // Reported before the captions and rows are read, so the name is known while a long grid is
    // being written.
    progress_(name);
    QStringList captions;
    for (const PluginManager::Grid::Column& column : grid.ReadCaptions())
        captions.append(Text(column.caption));
    // AddRow names no grid, so this call has to come before the rows. A grid without rows still
    // gets its captions.
    writer_.BeginGrid(name, captions);
    const int32_t rows = grid.ReadRowCount();
    for (int32_t index = 0; index < rows; ++index) {
        checkAbort_();
        QVariantList cells;
        for (const PluginManager::Value& cell : grid.ReadRow(index))
            cells.append(CellValue(cell));
        writer_.AddRow(cells);
    }
}

void CaseExporter::AddBinary(const PluginManager::Binary& binary, const PluginManager::Folder::Path& path)
{
    const PluginManager::PropertiesGrid properties = binary.GetProperties();
    BinaryEntry entry;
    entry.path = PathText(path);
    entry.name = Text(binary.GetName());
    // Text that is not a whole number gives 0: "2048" becomes 2048, while an empty text or "12 KB"
    // becomes 0.
    entry.size = Text(properties.GetProperty(SizeProperty)).toLongLong();
    entry.md5 = Text(properties.GetProperty(Md5Property));
    entry.sha1 = Text(properties.GetProperty(Sha1Property));
    binaries_.push_back(std::move(entry));
}

std::vector<CaseInformationLine> CaseInformationLines(const char16_t* block)
{
    using Block = PluginManager::CaseInformationBlock;
    // The slot number is the index into this array, so the labels have to stay in the order of the
    // Slot values. A label too few would leave the last line's label empty without a compile
    // error.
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
    // Slots are not filtered, so an empty one still produces its line and the result has SlotCount
    // lines.
    for (int slot = 0; slot < Block::SlotCount; ++slot)
        lines.emplace_back(labels[slot], QString::fromStdU16String(Block::Read(block, static_cast<Block::Slot>(slot))));
    return lines;
}

} // namespace WorkbookExport
