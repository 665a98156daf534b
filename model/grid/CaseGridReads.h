#pragma once

#include "model/grid/CellValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Model {

class DatabaseModel;

// The reads of grids for the table views: a table's size and how its rows are numbered, the row IDs of a range of
// row numbers, the rows in view with their cells, a grid's captions. Any thread may call it; each read runs on that
// thread's connection (inside its joined bulk read, if one runs) under the case's lock. Numbers are written into the
// statements; a failed statement is reported as DatabaseModel::ReportQueryError describes unless said otherwise, and
// a record the engine cannot read throws Utils::CaseCorruptedException.
class CaseGridReads {
public:
    explicit CaseGridReads(DatabaseModel& model);
    CaseGridReads(const CaseGridReads&) = delete;
    CaseGridReads& operator=(const CaseGridReads&) = delete;

    // Appends the grid's row IDs in row order; stops when the flag (when given) is set.
    void GetRowsForGrid(int gridId, QList<uint32_t>& rowIds, const std::atomic_bool* cancel);
    // The grid's rows are numbered 1, 2, ... in row order as they are added (SEQUENCE_NUMBER) and only ever
    // removed all together, and each counts once in the ITEMS of the grid's item. The count of rows, and whether
    // they are numbered so (a case altered or damaged may hold other numbers): the highest number when it is the
    // item's count, read along the (ID_GRID, SEQUENCE_NUMBER) index without visiting the rows; otherwise the rows
    // themselves are counted, so that no number read from the case makes a table larger than the rows it holds.
    struct RowNumbering {
        int count = 0;
        bool numbered = true;
    };
    RowNumbering GetRowNumbering(int gridId);
    // The IDs of the rows numbered first + 1 .. first + count, one per number in row order: 0 for a number no row
    // holds, and of two rows with one number the lower ID. One range of that index, whatever the grid's size.
    QVector<uint32_t> GetRowsNumbered(int gridId, int first, int count);
    // The IDs of the rows first .. first + count - 1 in the order of their numbers (and IDs), whatever the numbers:
    // for a grid whose rows are not numbered 1, 2, ...; 0 past the last row.
    QVector<uint32_t> GetRowsInOrder(int gridId, int first, int count);
    bool GetRowSequenceNumber(int gridId, int rowId, int& sequenceNumber);
    // -1 when there is no such cell.
    int GetRowIdByCellId(int cellId);
    // One caption per column in column order, empty where the caption is no text.
    void GetCaptionsForGrid(int gridId, QStringList& captions);
    // The cells of each of the rows as the tables show them (ShownValue), in their order, read a few rows per
    // statement, each value up to ShownBounds::CellBytes; a failed read of the case raises for all.
    std::vector<RowCellsRead> GetRowsCells(const QVector<uint32_t>& rowIds);
    // The deciphered value of a cell into data, up to ShownBounds::WholeBytes of it, and its type tag; 0 and data
    // untouched when there is no such cell. cutFrom (when given) is the count of bytes the case stores for a value
    // cut short, else 0. A failure is logged and throws std::runtime_error "Error executing Query.", also on a full
    // disk.
    int GetCellData(int cellId, QByteArray& data, qint64* cutFrom = nullptr);

private:
    // Whether the highest number last (above the rows checked exactly) is the count of the grid's rows: its item counts
    // as many, the file has room for them, and the numbers at both ends are each held once, from 1.
    bool HighestNumberIsCount(int gridId, int last, const char* context);

    DatabaseModel& model_;
};

} // namespace Model
