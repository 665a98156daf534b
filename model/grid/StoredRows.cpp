#include "model/grid/StoredRows.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/grid/ShownBounds.h"
#include "model/grid/StoredValueColumns.h"

#include <QVariantList>

#include <algorithm>
#include <utility>

namespace Model::StoredRows {

QString SelectStatement(std::optional<int> shownBytes)
{
    // A row may be named more than once; each row's cells as the table's own order of columns has them.
    QString rows = QStringLiteral("?");
    for (int row = 1; row < RowsPerStatement; ++row)
        rows += QStringLiteral(", ?");
    return QStringLiteral("SELECT CELLS.ID_ROW, DATAS.\"TYPE\", DATAS.CRYPTED, CELLS.ID, ")
        + StoredValueColumns::Select("DATAS.DATA", shownBytes ? ShownBounds::ReadBytes("DATAS.\"TYPE\"", *shownBytes) : QString())
        + QStringLiteral(" FROM CELLS INNER JOIN DATAS ON DATAS.ID = CELLS.ID_DATA"
                         " LEFT JOIN \"COLUMNS\" ON CELLS.ID_COLUMN = \"COLUMNS\".ID"
                         " WHERE CELLS.ID_ROW IN (")
        + rows + QStringLiteral(") ORDER BY CELLS.ID_ROW, \"COLUMNS\".SEQUENCE_NUMBER");
}

Rows Read(QSqlQuery& query, const QVector<uint32_t>& rowIds, int first, const char* context)
{
    Rows rows;
    QVariantList parameters;
    const int end = std::min(static_cast<int>(rowIds.size()), first + RowsPerStatement);
    for (int row = first; row < end; ++row) {
        rows.try_emplace(rowIds[row]);
        parameters.append(static_cast<int>(rowIds[row]));
    }
    // Fewer rows fill the statement's places by naming the last one again.
    while (parameters.size() < RowsPerStatement)
        parameters.append(parameters.constLast());
    // Failures as the case's other reads report them: damage the engine found raises Utils::CaseCorruptedException.
    for (const QVariant& parameter : qAsConst(parameters))
        query.addBindValue(parameter);
    if (!query.exec()) {
        ThrowIfDamaged(query.lastError(), context);
        DatabaseModel::ReportQueryError(query, context);
    }
    // Fetched to the end: the driver closes the statement's cursor only there, and the next rows run it again.
    while (NextRecord(query, context)) {
        rows[query.value(0).toUInt()].push_back(
            { query.value(1).toInt(), query.value(2).toInt(), query.value(3).toUInt(), StoredValueColumns::Bytes(query, 4) });
    }
    return rows;
}

Reader::Reader(DatabaseModel& model, QSqlQuery query, const char* context, std::optional<int> shownBytes)
    : model_(model)
    , query_(std::move(query))
    , context_(context)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    query_.setForwardOnly(true);
    Statement::Prepare(query_, SelectStatement(shownBytes), context_);
}

const std::vector<Cell>& Reader::Row(const QVector<uint32_t>& rowIds, int index)
{
    const uint32_t rowId = rowIds.at(index);
    auto row = readAhead_.find(rowId);
    if (row == readAhead_.end()) {
        readAhead_.clear();
        Platform::AutoCriticalSection guard(model_.GetLock());
        readAhead_ = Read(query_, rowIds, index, context_);
        row = readAhead_.find(rowId);
    }
    return row->second;
}

} // namespace Model::StoredRows
