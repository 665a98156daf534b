#include "model/grid/GridRowReads.h"

#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/StoredValueColumns.h"

#include <QSqlError>
#include <QVariantList>

#include <algorithm>
#include <stdexcept>

namespace Model {

namespace {

    const char* const Context = "Model::GridRowReads";

    // The cells of RowsPerStatement rows (a row may be named more than once), each row's as the table's own
    // read of a row orders them.
    QString RowsStatement()
    {
        QString rows = QStringLiteral("?");
        for (int row = 1; row < GridRowReads::RowsPerStatement; ++row)
            rows += QStringLiteral(", ?");
        return QStringLiteral("SELECT CELLS.ID_ROW, DATAS.\"TYPE\", DATAS.CRYPTED, ") + StoredValueColumns::Select("DATAS.DATA")
            + QStringLiteral(" FROM CELLS INNER JOIN DATAS ON DATAS.ID = CELLS.ID_DATA"
                             " LEFT JOIN \"COLUMNS\" ON CELLS.ID_COLUMN = \"COLUMNS\".ID"
                             " WHERE CELLS.ID_ROW IN (")
            + rows + QStringLiteral(") ORDER BY CELLS.ID_ROW, \"COLUMNS\".SEQUENCE_NUMBER");
    }

} // namespace

GridRowReads::GridRowReads(DatabaseModel& model)
    : model_(model)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    bulkRead_ = model_.BeginBulkRead();
    query_ = model_.GetBulkWriteQuery();
    query_.setForwardOnly(true);
    Statement::Prepare(query_, RowsStatement(), Context);
}

bool GridRowReads::IsRunning() const
{
    return model_.IsBulkWriteRunning(bulkRead_);
}

std::vector<GridRowReads::Cell> GridRowReads::Read(const QVector<uint32_t>& rowIds, int index, int columns)
{
    const uint32_t rowId = rowIds.at(index);
    auto row = readAhead_.find(rowId);
    if (row == readAhead_.end()) {
        ReadAhead(rowIds, index);
        row = readAhead_.find(rowId);
    }
    std::vector<Cell> cells(static_cast<size_t>(columns > 0 ? columns : 0));
    const size_t stored = std::min(cells.size(), row->second.size());
    for (size_t column = 0; column < stored; ++column) {
        const StoredCell& value = row->second[column];
        cells[column].type = value.type;
        cells[column].bytes = DatabaseCryptor::Decrypt(value.crypted, value.bytes);
        // A value the case's table cannot show fails its row there, and so here: never blank or raw data.
        if (!cells[column].bytes.isEmpty() && !DatabaseModel::HasDisplay(cells[column].type))
            throw std::runtime_error("Unknown data type.");
    }
    return cells;
}

void GridRowReads::ReadAhead(const QVector<uint32_t>& rowIds, int index)
{
    readAhead_.clear();
    // Filled apart and kept only once read whole: a failed statement never leaves its rows looking empty.
    std::unordered_map<uint32_t, std::vector<StoredCell>> rows;
    QVariantList parameters;
    const int end = std::min(static_cast<int>(rowIds.size()), index + RowsPerStatement);
    for (int row = index; row < end; ++row) {
        rows.try_emplace(rowIds[row]);
        parameters.append(static_cast<int>(rowIds[row]));
    }
    // The last rows of a table fill the statement's places by naming its last row again.
    while (parameters.size() < RowsPerStatement)
        parameters.append(parameters.constLast());
    Platform::AutoCriticalSection guard(model_.GetLock());
    Statement::Run(query_, parameters, Context);
    // Fetched to the end: the driver closes the statement's cursor only there, and the next rows run it again.
    while (query_.next()) {
        rows[query_.value(0).toUInt()].push_back(
            { query_.value(1).toInt(), query_.value(2).toInt(), StoredValueColumns::Bytes(query_, 3) });
    }
    if (query_.lastError().isValid())
        DatabaseModel::ReportQueryError(query_, Context);
    readAhead_ = std::move(rows);
}

} // namespace Model
