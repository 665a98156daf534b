#include "model/grid/CaseGridReads.h"

#include "model/DatabaseModel.h"

#include "model/JoinedBulkRead.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/ShownBounds.h"
#include "model/grid/StoredRows.h"
#include "model/grid/StoredValueColumns.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

namespace Model {

namespace {

    const int TextType = 1;
    // Up to this many rows a table's first count checks the rows' numbers: about a millisecond.
    constexpr int ExactRowCheckRows = 2000;
    // Of a bigger grid, this many numbers at each end: the table's first show reads twice as many rows for it, which
    // at the case's first reads after a grid was written costs milliseconds per thousand.
    constexpr int EndRowsChecked = 250;
    // No stored row takes fewer bytes of the file: its record header and its place on the page, its index entries
    // besides.
    constexpr qint64 SmallestStoredRowBytes = 16;

    const QString& CellDataStatement()
    {
        static const QString text = QStringLiteral("SELECT DATAS.\"TYPE\", DATAS.CRYPTED, ")
            + StoredValueColumns::Select("DATAS.DATA", ShownBounds::ReadBytes("DATAS.\"TYPE\"", ShownBounds::WholeBytes))
            + QStringLiteral(" FROM DATAS INNER JOIN CELLS ON CELLS.ID_DATA = DATAS.ID WHERE CELLS.ID = %1");
        return text;
    }

    // The statement above reports a failure without the full-disk rule.
    [[noreturn]] void ReportReadFailure(const QSqlQuery& query, const char* context)
    {
        ThrowIfDamaged(query.lastError(), context);
        LogQueryError(query.lastError(), context);
        throw std::runtime_error(QueryFailedText);
    }

    // The cells of the rows rowIds[first] and after that the statement read, into their places of reads.
    void TakeRowCells(const StoredRows::Rows& rows, const QVector<uint32_t>& rowIds, int first, std::vector<RowCellsRead>& reads)
    {
        const int end = std::min(static_cast<int>(rowIds.size()), first + StoredRows::RowsPerStatement);
        for (int index = first; index < end; ++index) {
            RowCellsRead& read = reads[static_cast<size_t>(index)];
            try {
                for (const StoredRows::Cell& cell : rows.at(rowIds[index])) {
                    read.cells.push_back({ cell.cellId, DatabaseModel::ShownValue(cell.type, cell.stored, cell.crypted) });
                    if (cell.stored.Cut())
                        ShownBounds::LogCut("Model::DatabaseModel::GetRowsCells", "cell", cell.cellId, cell.stored.bytes.size(),
                            cell.stored.storedBytes);
                }
            } catch (...) {
                read.cells.clear();
                read.failure = std::current_exception();
            }
        }
    }

} // namespace

CaseGridReads::CaseGridReads(DatabaseModel& model)
    : model_(model)
{
}

void CaseGridReads::GetRowsForGrid(int gridId, QList<uint32_t>& rowIds, const std::atomic_bool* cancel)
{
    if (cancel && *cancel)
        return;
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.RunRead(
        QStringLiteral("SELECT \"ROWS\".ID FROM \"ROWS\" WHERE ID_GRID = %1 ORDER BY \"ROWS\".SEQUENCE_NUMBER").arg(gridId),
        "Model::DatabaseModel::GetRowsForGrid");
    while (NextRecord(query, "Model::DatabaseModel::GetRowsForGrid")) {
        if (cancel && *cancel)
            break;
        rowIds.append(query.value(0).toUInt());
    }
    query.finish();
}

CaseGridReads::RowNumbering CaseGridReads::GetRowNumbering(int gridId)
{
    const char* const context = "Model::DatabaseModel::GetRowNumbering";
    Platform::AutoCriticalSection guard(model_.GetLock());
    // The count's statements in one transaction: each statement's own costs the table's first show a commit.
    const JoinedBulkRead read(model_);
    // Ordered as the index is, as the row insert reads it: the engine takes the first entry and stops.
    QSqlQuery query = model_.RunRead(QStringLiteral("SELECT FIRST 1 SEQUENCE_NUMBER FROM \"ROWS\" WHERE ID_GRID = %1"
                                                    " ORDER BY ID_GRID DESC, SEQUENCE_NUMBER DESC")
                                         .arg(gridId),
        context);
    if (!NextRecord(query, context))
        return {};
    const int last = query.value(0).toInt();
    query.finish();
    if (last > ExactRowCheckRows && HighestNumberIsCount(gridId, last, context))
        return { last, true };
    // Counting visits every row: cheap for a grid of this size, and for a larger one needed only where the highest
    // number and the item's count disagree.
    query = model_.RunRead(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT SEQUENCE_NUMBER), MIN(SEQUENCE_NUMBER),"
                                          " MAX(SEQUENCE_NUMBER) FROM \"ROWS\" WHERE ID_GRID = %1")
                               .arg(gridId),
        context);
    if (!NextRecord(query, context))
        return {};
    const int rows = query.value(0).toInt();
    const bool numbered = query.value(1).toInt() == rows && query.value(2).toInt() == 1 && query.value(3).toInt() == rows;
    query.finish();
    if (!numbered)
        Tracer::PrintError("%s -> the %d rows of grid %d are not numbered 1 to %d: they are shown in the order of their "
                           "numbers.",
            context, rows, gridId, rows);
    return { rows, numbered };
}

bool CaseGridReads::HighestNumberIsCount(int gridId, int last, const char* context)
{
    // The file holds no more rows than it has room for: a number beyond that was never counted by an acquisition.
    if (last > QFileInfo(model_.GetDatabasePath()).size() / SmallestStoredRowBytes)
        return false;
    QSqlQuery query = model_.RunRead(QStringLiteral("SELECT KRITEMS.ITEMS FROM GRIDS JOIN KRITEMS ON KRITEMS.ID = GRIDS.ID_KRITEM"
                                                    " WHERE GRIDS.ID = %1")
                                         .arg(gridId),
        context);
    const bool counted = NextRecord(query, context) && query.value(0).toInt() == last;
    query.finish();
    if (!counted)
        return false;
    // The item's count can be changed with the number: the lowest and the highest numbers must each be held once,
    // from 1, and no row may lack its number, so that neither a row renumbered far out nor a gap at either end passes
    // as rows never read. Each part is one range of the (ID_GRID, SEQUENCE_NUMBER) index, so that the engine reads
    // only those rows: with the parts joined by OR, or ordered against that descending index, it reads every row of
    // the grid at the table's first show.
    const int highFrom = std::max(EndRowsChecked, last - EndRowsChecked);
    query = model_.RunRead(
        QStringLiteral("SELECT COUNT(*), COUNT(ENDS.N), COUNT(DISTINCT ENDS.N), MIN(ENDS.N) FROM ("
                       "SELECT SEQUENCE_NUMBER N FROM \"ROWS\" WHERE ID_GRID = %1 AND SEQUENCE_NUMBER <= %2"
                       " UNION ALL SELECT SEQUENCE_NUMBER FROM \"ROWS\" WHERE ID_GRID = %1 AND SEQUENCE_NUMBER > %3"
                       " UNION ALL SELECT SEQUENCE_NUMBER FROM \"ROWS\" WHERE ID_GRID = %1 AND SEQUENCE_NUMBER IS NULL)"
                       " ENDS")
            .arg(gridId)
            .arg(EndRowsChecked)
            .arg(highFrom),
        context);
    // The two ends meet in a grid of fewer than twice the rows checked.
    const int held = EndRowsChecked + (last - highFrom);
    const bool ends = NextRecord(query, context) && query.value(0).toInt() == held && query.value(1).toInt() == held
        && query.value(2).toInt() == held && query.value(3).toInt() == 1;
    query.finish();
    return ends;
}

QVector<uint32_t> CaseGridReads::GetRowsNumbered(int gridId, int first, int count)
{
    const char* const context = "Model::DatabaseModel::GetRowsNumbered";
    QVector<uint32_t> rowIds(std::max(count, 0), 0);
    if (count <= 0)
        return rowIds;
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.RunRead(QStringLiteral("SELECT ID, SEQUENCE_NUMBER FROM \"ROWS\" WHERE ID_GRID = %1"
                                                    " AND SEQUENCE_NUMBER BETWEEN %2 AND %3")
                                         .arg(gridId)
                                         .arg(first + 1)
                                         .arg(first + count),
        context);
    while (NextRecord(query, context)) {
        const uint32_t rowId = query.value(0).toUInt();
        uint32_t& placed = rowIds[query.value(1).toInt() - first - 1];
        if (placed == 0 || rowId < placed)
            placed = rowId;
    }
    query.finish();
    return rowIds;
}

QVector<uint32_t> CaseGridReads::GetRowsInOrder(int gridId, int first, int count)
{
    const char* const context = "Model::DatabaseModel::GetRowsInOrder";
    QVector<uint32_t> rowIds;
    if (count <= 0 || first < 0)
        return QVector<uint32_t>(std::max(count, 0), 0);
    rowIds.reserve(count);
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.RunRead(QStringLiteral("SELECT ID FROM \"ROWS\" WHERE ID_GRID = %1 ORDER BY SEQUENCE_NUMBER, ID"
                                                    " ROWS %2 TO %3")
                                         .arg(gridId)
                                         .arg(static_cast<qlonglong>(first) + 1)
                                         .arg(static_cast<qlonglong>(first) + count),
        context);
    while (rowIds.size() < count && NextRecord(query, context))
        rowIds.append(query.value(0).toUInt());
    query.finish();
    rowIds.resize(count);
    return rowIds;
}

bool CaseGridReads::GetRowSequenceNumber(int gridId, int rowId, int& sequenceNumber)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.RunRead(
        QStringLiteral("SELECT SEQUENCE_NUMBER FROM \"ROWS\" WHERE ID_GRID = %1 AND ID = %2").arg(gridId).arg(rowId),
        "Model::DatabaseModel::GetRowSequenceNumber");
    if (!query.next())
        return false;
    sequenceNumber = query.value(0).toInt();
    return true;
}

int CaseGridReads::GetRowIdByCellId(int cellId)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.RunRead(
        QStringLiteral("SELECT ID_ROW FROM CELLS WHERE ID = %1").arg(cellId), "Model::DatabaseModel::GetRowIdByCellId");
    return query.next() ? query.value(0).toInt() : -1;
}

void CaseGridReads::GetCaptionsForGrid(int gridId, QStringList& captions)
{
    const char* const context = "Model::DatabaseModel::GetCaptionsForGrid";
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.GetQuery();
    // A caption as a table's cell shows a text: its first bytes only.
    Statement::Prepare(query,
        QStringLiteral("SELECT DATAS.\"TYPE\", DATAS.CRYPTED, DATAS.ID, ")
            + StoredValueColumns::Select("DATAS.DATA", ShownBounds::ReadBytes(ShownBounds::CellBytes))
            + QStringLiteral(" FROM \"COLUMNS\""
                             " LEFT JOIN PROPERTY_CELLS ON COLUMNS.ID_PROPERTY_CELL = PROPERTY_CELLS.ID"
                             " LEFT JOIN DATAS ON PROPERTY_CELLS.ID_DATA = DATAS.ID"
                             " WHERE COLUMNS.ID_GRID = ? ORDER BY COLUMNS.SEQUENCE_NUMBER"),
        context);
    Statement::Run(query, { gridId }, context);
    while (query.next()) {
        QString caption;
        if (query.value(0).toInt() == TextType)
            caption = DatabaseModel::ShownText(
                StoredValueColumns::Bytes(query, 3), query.value(1).toInt(), context, query.value(2).toInt());
        captions.append(caption);
    }
}

std::vector<RowCellsRead> CaseGridReads::GetRowsCells(const QVector<uint32_t>& rowIds)
{
    const char* const context = "Model::DatabaseModel::GetRowsCells";
    std::vector<RowCellsRead> reads(static_cast<size_t>(rowIds.size()));
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.GetQuery();
    query.setForwardOnly(true);
    Statement::Prepare(query, StoredRows::SelectStatement(ShownBounds::CellBytes), context);
    for (int first = 0; first < rowIds.size(); first += StoredRows::RowsPerStatement)
        TakeRowCells(StoredRows::Read(query, rowIds, first, context), rowIds, first, reads);
    return reads;
}

int CaseGridReads::GetCellData(int cellId, QByteArray& data, qint64* cutFrom)
{
    TRACE_METHOD("Model::DatabaseModel::GetCellData");
    Platform::AutoCriticalSection guard(model_.GetLock());
    QSqlQuery query = model_.GetQuery();
    if (!query.exec(CellDataStatement().arg(cellId)))
        ReportReadFailure(query, "DatabaseModel::GetCellData (2)");
    if (!query.next())
        return 0;
    const StoredValueColumns::Read stored = StoredValueColumns::Bytes(query, 2);
    data = DatabaseCryptor::DecryptFirst(query.value(1).toInt(), stored.bytes, stored.storedBytes);
    if (stored.Cut())
        ShownBounds::LogCut("Model::DatabaseModel::GetCellData", "cell", cellId, data.size(), stored.storedBytes);
    if (cutFrom)
        *cutFrom = stored.Cut() ? stored.storedBytes : 0;
    return query.value(0).toInt();
}

} // namespace Model
