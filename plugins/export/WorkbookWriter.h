#pragma once

#include "plugins/export/SheetNames.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QDateTime;
class QVariant;

namespace WorkbookExport {

// One stored file of the case as the binaries sheet lists it.
struct BinaryEntry {
    QString path;
    QString name;
    int64_t size = 0;
    QString md5;
    QString sha1;
};

// A label and its text, one line of the case-information sheet.
using CaseInformationLine = std::pair<QString, QString>;

// Writes one .xlsx workbook sheet by sheet: the case information, then one sheet per grid (its captions
// in the first row, then its rows; a grid longer than a sheet goes on in further sheets that repeat the
// captions), then the binaries. Rows stream to disk as they come, so a grid of any length fits in memory.
// A grid's cells keep their kind: texts as text, integers and doubles as numbers, date-times as dates in the
// workbook's date format. Every failure throws std::runtime_error; the file is complete only after Close.
class WorkbookWriter {
public:
    // The rows of a sheet in the file format, the caption row included; tests pass fewer.
    static constexpr uint32_t SheetRowLimit = 1048576;
    static constexpr uint16_t SheetColumnLimit = 16384;
    // The longest text a cell holds, in UTF-16 code units. A longer text is cut to end with CellCutMark within it.
    static constexpr int CellTextLimit = 32767;
    static const QString CellCutMark;
    // The largest integer that a cell's number (a double) holds exactly.
    static constexpr qlonglong ExactIntegerLimit = 1LL << 53;
    // How the workbook shows its dates, as the program's tables do.
    static const char* const DateFormat;

    static const QString CaseInformationSheetName;
    static const QString BinariesSheetName;

    explicit WorkbookWriter(const QString& path, uint32_t sheetRowLimit = SheetRowLimit);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void AddCaseInformation(const std::vector<CaseInformationLine>& lines);
    void BeginGrid(const QString& name, const QStringList& captions);
    // A row of the grid begun last, one value per column: a QString is a text cell; an int or a qlonglong and a
    // double a number cell; a QDateTime (its date and time fields as they are, whatever its zone, cut to the second as
    // the program's tables show it) a date cell;
    // an invalid QVariant or an empty text a blank cell. What the cell cannot hold as such goes in as text, so
    // that no digit or date is altered: an integer beyond ExactIntegerLimit, a double that is no finite number,
    // a date before 1900 or after 9999.
    void AddRow(const QVariantList& cells);
    void AddBinaries(const std::vector<BinaryEntry>& binaries);
    // Writes the file and ends the workbook.
    void Close();

private:
    void BeginSheet(const QString& name, const QStringList& captions);
    // A table of rows under captions, on the named sheet and on further sheets when it grows past one.
    void BeginTable(const QString& sheetName, const QString& name, const QStringList& captions);
    // The row the next line of the current table goes to.
    uint32_t NextRow();
    void WriteTextRow(uint32_t row, const QStringList& cells, lxw_format* format);
    void WriteText(uint32_t row, uint16_t column, const QString& text, lxw_format* format);
    void WriteNumber(uint32_t row, uint16_t column, double number);
    void WriteDateTime(uint32_t row, uint16_t column, const QDateTime& dateTime);
    void WriteCell(uint32_t row, uint16_t column, const QVariant& cell);
    lxw_workbook* Workbook() const;

    std::string path_;
    lxw_workbook* workbook_;
    lxw_format* captionFormat_;
    lxw_format* dateFormat_;
    uint32_t sheetRowLimit_;
    SheetNames names_;
    // The table being written and where its next row goes.
    QString tableName_;
    QStringList tableCaptions_;
    lxw_worksheet* sheet_ = nullptr;
    uint32_t nextRow_ = 0;
};

} // namespace WorkbookExport
