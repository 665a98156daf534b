/*
 * Builds and runs the SQL that stores grid rows. The constructor settles the layout once from the
 * column count: one block that creates the row with its cells, or a separate row insert followed
 * by several cell blocks under a savepoint. Store then runs that layout for each row, and whether
 * savepoint_ and insertRow_ are set tells it which one applies. The statements belong to the bulk
 * write's transaction, so they must be prepared anew once it has ended.
 */
#include "model/grid/GridRowStatements.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"

#include <QVariantList>

#include <algorithm>

namespace Model {

namespace {

    const char* const PrepareContext = "Model::GridRowStatements::Prepare";
    const char* const RowContext = "Model::GridWrapper::SetRowEventHandler";
    const char* const RowSavepoint = "SAVEPOINT GRID_ROW";
    const char* const UndoRow = "ROLLBACK TO SAVEPOINT GRID_ROW";

    // The cells of columns first ... first + count - 1, each as the grid's procedures for values and cells
    // store it. The block's first parameter is the grid (and the block stores the row first) or the row.
    QString CellsBlock(const std::vector<int>& columnIds, size_t first, size_t count, bool withRow)
    {
        QString parameters = withRow ? QStringLiteral("G INTEGER = ?") : QStringLiteral("R INTEGER = ?");
        QString body = withRow ? QStringLiteral(" AS DECLARE R INTEGER; DECLARE D INTEGER; BEGIN"
                                                " EXECUTE PROCEDURE INSERT_ROW (:G, 0) RETURNING_VALUES :R;")
                               : QStringLiteral(" AS DECLARE D INTEGER; BEGIN");
        // Parameter names restart at T0 and D0 in each block, while columnIds is read from first
        // on: with 40 columns, T0 and D0 of the second block belong to columnIds[32]. Column IDs
        // are part of the text, so a block serves this grid only.
        for (size_t index = 0; index < count; ++index) {
            const QString cell = QString::number(index);
            parameters += QStringLiteral(", T%1 INTEGER = ?, D%1 BLOB SUB_TYPE 0 = ?").arg(cell);
            // D carries the new value row's ID into the cell row, so the value has to be inserted
            // first.
            body += QStringLiteral(" INSERT INTO DATAS (ID, ID_BINARY, \"TYPE\", DATA, SEQUENCE_NUMBER, CRYPTED)"
                                   " VALUES (GEN_ID(DATASGENERATOR, 1), -1, :T%1, :D%1, 0, %2) RETURNING ID INTO :D;"
                                   " INSERT INTO CELLS (ID, ID_ROW, ID_COLUMN, ID_DATA)"
                                   " VALUES (GEN_ID(CELLSGENERATOR, 1), :R, %3, :D);")
                        .arg(cell)
                        .arg(DatabaseCryptor::Crypt_Final)
                        .arg(columnIds[first + index]);
        }
        return QStringLiteral("EXECUTE BLOCK (") + parameters + QLatin1Char(')') + body + QStringLiteral(" END");
    }

    QSqlQuery Prepared(DatabaseModel& model, const QString& text)
    {
        QSqlQuery query = model.Transactions().GetKeptTransactionQuery();
        Statement::Prepare(query, text, PrepareContext);
        return query;
    }

} // namespace

GridRowStatements::GridRowStatements(DatabaseModel& model, int gridId, std::vector<int> columnIds)
    : gridId_(gridId)
    , columnIds_(std::move(columnIds))
{
    const size_t columns = columnIds_.size();
    const bool oneStatement = columns <= static_cast<size_t>(CellsPerStatement);
    if (!oneStatement) {
        insertRow_ = Prepared(model, QString::fromLatin1(DatabaseModel::InsertRowStatement));
        savepoint_ = Prepared(model, QString::fromLatin1(RowSavepoint));
        undoRow_ = Prepared(model, QString::fromLatin1(UndoRow));
    }
    // A grid without columns still stores its rows, with one statement of no cells.
    const size_t statements = std::max<size_t>(1, (columns + CellsPerStatement - 1) / CellsPerStatement);
    // 70 columns give (70 + 31) / 32 = 3 statements, of 32, 32 and 6 cells. The loop ends on the
    // number of statements, not columns, so that a grid of none still gets its one.
    for (size_t first = 0; cellStatements_.size() < statements; first += CellsPerStatement) {
        const size_t count = std::min(columns - first, static_cast<size_t>(CellsPerStatement));
        cellStatements_.push_back(Prepared(model, CellsBlock(columnIds_, first, count, oneStatement)));
    }
}

void GridRowStatements::Store(const PluginManager::CellData* cells)
{
    if (!savepoint_) {
        StoreCells(cells);
        return;
    }
    // Firebird replaces a savepoint of the same name, so each row can set it again without
    // releasing the last one.
    Statement::Run(*savepoint_, {}, RowContext);
    try {
        StoreCells(cells);
    } catch (...) {
        // A failed rollback is only logged, so that the caller gets the error that stopped the
        // row.
        if (!undoRow_->exec())
            LogQueryError(undoRow_->lastError(), RowContext);
        throw;
    }
}

void GridRowStatements::StoreCells(const PluginManager::CellData* cells)
{
    // The first parameter of each cell block: the grid when the block creates the row itself,
    // otherwise the ID that insertRow_ returned.
    QVariant owner = gridId_;
    if (insertRow_) {
        Statement::Run(*insertRow_, { gridId_, 0 }, RowContext);
        owner = Statement::NewId(*insertRow_);
    }
    size_t first = 0;
    for (QSqlQuery& statement : cellStatements_) {
        const size_t count = std::min(columnIds_.size() - first, static_cast<size_t>(CellsPerStatement));
        // Every value is enciphered before anything is bound, so a failure leaves no value bound.
        QVariantList values { owner };
        // The values must follow the block's parameter order: owner, then type and bytes for each
        // column.
        for (size_t index = first; index < first + count; ++index) {
            values.append(cells[index].type);
            values.append(DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, cells[index].data, cells[index].size));
        }
        Statement::Run(statement, values, RowContext);
        first += count;
    }
}

} // namespace Model
