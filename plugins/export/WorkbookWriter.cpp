#include "plugins/export/WorkbookWriter.h"

#include "platform/io/PrivateFile.h"
#include "platform/text/WholeCharacters.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace WorkbookExport {

namespace {

    void Check(lxw_error error, const char* what)
    {
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
    }

    // The file format reads _xHHHH_ as an escaped character, so an underscore that would begin such a
    // sequence is itself escaped; otherwise a cell holding "_x0041_" would read back as "A".
    QString EscapeUnderscores(const QString& text)
    {
        // Most texts hold no "_x" at all, and the pattern costs more than the cell's other work.
        if (!text.contains(QLatin1String("_x")))
            return text;
        static const QRegularExpression escapeLike(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
        QString escaped = text;
        return escaped.replace(escapeLike, QStringLiteral("_x005F_"));
    }

    // A text as the cell stores it: escaped, and when it exceeds the cell's limit, cut between whole characters to
    // end with the mark that says so within the limit.
    std::string CellText(const QString& text)
    {
        if (text.size() <= WorkbookWriter::CellTextLimit) {
            const QString escaped = EscapeUnderscores(text);
            if (escaped.size() <= WorkbookWriter::CellTextLimit)
                return escaped.toStdString();
        }
        const int room = WorkbookWriter::CellTextLimit - WorkbookWriter::CellCutMark.size();
        QString kept = Platform::LeftWholeCharacters(text, room);
        QString escaped = EscapeUnderscores(kept);
        // An escape at most doubles the text, so dropping half the excess never drops much more than needed.
        while (escaped.size() > room) {
            const int excess = escaped.size() - room;
            kept = Platform::LeftWholeCharacters(kept, kept.size() - (excess + 1) / 2);
            escaped = EscapeUnderscores(kept);
        }
        return (escaped + WorkbookWriter::CellCutMark).toStdString();
    }

    const QStringList CaseInformationCaptions = { QStringLiteral("Field"), QStringLiteral("Value") };
    const QStringList BinariesCaptions = { QStringLiteral("Path"), QStringLiteral("Name"), QStringLiteral("Size"),
        QStringLiteral("MD5"), QStringLiteral("SHA-1") };
    constexpr uint16_t BinarySizeColumn = 2;
    // The years a workbook's date serial numbers cover.
    constexpr int FirstDateYear = 1900;
    constexpr int LastDateYear = 9999;

} // namespace

const QString WorkbookWriter::CaseInformationSheetName = QStringLiteral("Case information");
const QString WorkbookWriter::BinariesSheetName = QStringLiteral("Binaries");
const char* const WorkbookWriter::DateFormat = "mm/dd/yyyy hh:mm:ss";
const QString WorkbookWriter::CellCutMark = QStringLiteral(" [cut here: a workbook cell holds at most 32767 characters]");

WorkbookWriter::WorkbookWriter(const QString& path, uint32_t sheetRowLimit)
    : path_(path.toStdString())
    , sheetRowLimit_(sheetRowLimit < 2 ? 2 : sheetRowLimit)
{
    // Constant memory: each row goes to a temporary file once the next row begins.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(path_.c_str(), &options);
    if (!workbook_)
        throw std::runtime_error("The workbook could not be created.");
    captionFormat_ = workbook_add_format(workbook_);
    format_set_bold(captionFormat_);
    dateFormat_ = workbook_add_format(workbook_);
    format_set_num_format(dateFormat_, DateFormat);
    // The fixed sheets keep their names whatever the grids are called.
    names_.Take(CaseInformationSheetName);
    names_.Take(BinariesSheetName);
}

WorkbookWriter::~WorkbookWriter()
{
    if (workbook_)
        lxw_workbook_free(workbook_);
}

lxw_workbook* WorkbookWriter::Workbook() const
{
    if (!workbook_)
        throw std::runtime_error("The workbook is already closed.");
    return workbook_;
}

void WorkbookWriter::BeginSheet(const QString& name, const QStringList& captions)
{
    sheet_ = workbook_add_worksheet(Workbook(), name.toStdString().c_str());
    if (!sheet_)
        throw std::runtime_error("The worksheet could not be added.");
    WriteTextRow(0, captions, captionFormat_);
    nextRow_ = 1;
}

void WorkbookWriter::WriteText(uint32_t row, uint16_t column, const QString& text, lxw_format* format)
{
    // An empty cell stays blank.
    if (text.isEmpty())
        return;
    Check(worksheet_write_string(sheet_, row, column, CellText(text).c_str(), format), "Writing a cell failed");
}

void WorkbookWriter::WriteNumber(uint32_t row, uint16_t column, double number)
{
    Check(worksheet_write_number(sheet_, row, column, number, nullptr), "Writing a cell failed");
}

void WorkbookWriter::WriteDateTime(uint32_t row, uint16_t column, const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (date.year() < FirstDateYear || date.year() > LastDateYear) {
        WriteText(row, column, dateTime.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")), nullptr);
        return;
    }
    lxw_datetime value {};
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    value.hour = time.hour();
    value.min = time.minute();
    // Cut to the second, as the program's tables show it: the date format shows whole seconds, and a spreadsheet
    // program rounds a fraction into the next second (at 23:59:59.5, into the next day).
    value.sec = time.second();
    Check(worksheet_write_datetime(sheet_, row, column, &value, dateFormat_), "Writing a cell failed");
}

void WorkbookWriter::WriteCell(uint32_t row, uint16_t column, const QVariant& cell)
{
    switch (cell.userType()) {
    case QMetaType::Int:
        WriteNumber(row, column, cell.toInt());
        return;
    case QMetaType::LongLong: {
        const qlonglong number = cell.toLongLong();
        if (number >= -ExactIntegerLimit && number <= ExactIntegerLimit)
            WriteNumber(row, column, static_cast<double>(number));
        else
            WriteText(row, column, QString::number(number), nullptr);
        return;
    }
    case QMetaType::Double: {
        const double number = cell.toDouble();
        if (std::isfinite(number))
            WriteNumber(row, column, number);
        else
            WriteText(row, column, QString::number(number), nullptr);
        return;
    }
    case QMetaType::QDateTime:
        WriteDateTime(row, column, cell.toDateTime());
        return;
    default:
        WriteText(row, column, cell.toString(), nullptr);
    }
}

void WorkbookWriter::WriteTextRow(uint32_t row, const QStringList& cells, lxw_format* format)
{
    const int columns = std::min<int>(cells.size(), SheetColumnLimit);
    for (int column = 0; column < columns; ++column)
        WriteText(row, static_cast<uint16_t>(column), cells.at(column), format);
}

void WorkbookWriter::BeginTable(const QString& sheetName, const QString& name, const QStringList& captions)
{
    tableName_ = name;
    tableCaptions_ = captions;
    BeginSheet(sheetName, captions);
}

uint32_t WorkbookWriter::NextRow()
{
    if (!sheet_)
        throw std::runtime_error("A row came before its grid.");
    if (nextRow_ >= sheetRowLimit_)
        BeginSheet(names_.Take(tableName_), tableCaptions_);
    return nextRow_++;
}

void WorkbookWriter::AddCaseInformation(const std::vector<CaseInformationLine>& lines)
{
    // The fixed sheets took their names at construction.
    BeginTable(CaseInformationSheetName, CaseInformationSheetName, CaseInformationCaptions);
    for (const auto& [label, text] : lines) {
        const uint32_t row = NextRow();
        WriteText(row, 0, label, captionFormat_);
        WriteText(row, 1, text, nullptr);
    }
}

void WorkbookWriter::BeginGrid(const QString& name, const QStringList& captions)
{
    BeginTable(names_.Take(name), name, captions);
}

void WorkbookWriter::AddRow(const QVariantList& cells)
{
    const uint32_t row = NextRow();
    const int columns = std::min<int>(cells.size(), SheetColumnLimit);
    for (int column = 0; column < columns; ++column)
        WriteCell(row, static_cast<uint16_t>(column), cells.at(column));
}

void WorkbookWriter::AddBinaries(const std::vector<BinaryEntry>& binaries)
{
    BeginTable(BinariesSheetName, BinariesSheetName, BinariesCaptions);
    for (const BinaryEntry& binary : binaries) {
        const uint32_t row = NextRow();
        WriteTextRow(row, { binary.path, binary.name, QString(), binary.md5, binary.sha1 }, nullptr);
        WriteNumber(row, BinarySizeColumn, static_cast<double>(binary.size));
    }
}

void WorkbookWriter::Close()
{
    lxw_workbook* workbook = Workbook();
    workbook_ = nullptr;
    sheet_ = nullptr;
    // The library writes the file through its name, which keeps the mode of a file that is there: made the user's
    // alone first, the workbook is never readable by another user, whatever the umask. A file that cannot be made
    // here fails the close below with the library's own reason.
    const int descriptor = Platform::OpenPrivateFile(path_, O_WRONLY);
    if (descriptor >= 0)
        ::close(descriptor);
    // Closing frees the workbook whatever its result.
    Check(workbook_close(workbook), "Saving the workbook failed");
}

} // namespace WorkbookExport
