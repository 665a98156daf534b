/*
 * Fills benchmark grids by two routes: row by row through the grid callbacks, and with prepared
 * INSERTs straight into the row, data and cell tables. Both take their bytes from a CellSource
 * asked by row and column, so the same content can go either way. The direct route creates no grid
 * or columns itself; it needs the ID of a grid that already has them, and it writes the rows and
 * their count within one bulk write.
 */
#include "bench/BulkRows.h"

#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/tree/INodeWrapper.h"

#include <QSqlQuery>
#include <QString>

#include <cstring>
#include <stdexcept>

namespace Bench {

namespace {

    const char* const Context = "case-bench rows";

    // Ordered by sequence number, so that a column's index in the result is the column number a
    // CellSource is asked for.
    std::vector<int> ColumnIds(Model::DatabaseModel& database, int gridId)
    {
        QSqlQuery query = database.GetQuery();
        Model::Statement::Prepare(
            query, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID=? ORDER BY SEQUENCE_NUMBER"), Context);
        Model::Statement::Run(query, { gridId }, Context);
        std::vector<int> ids;
        while (query.next())
            ids.push_back(query.value(0).toInt());
        return ids;
    }

    // The grid's item counts the rows, as the grid table's row insert counts each row it adds; inside the bulk write.
    void CountRowsInItem(Model::DatabaseModel& database, int gridId, int rows)
    {
        // Taken from the kept transaction like the row INSERTs, so the count is stored together
        // with the rows it counts.
        QSqlQuery item = database.Transactions().GetKeptTransactionQuery();
        Model::Statement::Prepare(item, QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID=?"), Context);
        Model::Statement::Run(item, { gridId }, Context);
        if (!item.next())
            throw std::runtime_error("The grid has no item.");
        QSqlQuery count = database.Transactions().GetKeptTransactionQuery();
        Model::Statement::Prepare(count, QStringLiteral("EXECUTE PROCEDURE INCREMENT_SUBITEMS (?, ?, 0, ?)"), Context);
        Model::Statement::Run(count, { item.value(0).toInt(), rows, rows }, Context);
    }

} // namespace

std::vector<uint8_t> TextCell(const QString& text)
{
    // The extra code unit stays zero and is the terminator: "Hi" gives 6 bytes, an empty text 2.
    std::vector<uint8_t> bytes(static_cast<size_t>(text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.utf16(), static_cast<size_t>(text.size()) * 2);
    return bytes;
}

namespace {
    constexpr int DistinctMessageRows = 1000;
}

// Lays the cells out row after row, 1000 * 10 = 10,000 in all; the call operator relies on this
// order.
RepeatedMessageCells::RepeatedMessageCells()
{
    m_cells.reserve(static_cast<size_t>(DistinctMessageRows) * Columns);
    for (int row = 0; row < DistinctMessageRows; ++row)
        for (int column = 0; column < Columns; ++column)
            m_cells.push_back(TextCell(QStringLiteral("Message %1, field %2: text of an acquired entry").arg(row).arg(column)));
}

// Row 2345, column 3 repeats row 345 and reads index 345 * 10 + 3 = 3453. The reference stays
// valid as long as this object lives, since the cells don't change after construction.
const std::vector<uint8_t>& RepeatedMessageCells::operator()(int row, int column) const
{
    return m_cells[static_cast<size_t>(row % DistinctMessageRows) * Columns + static_cast<size_t>(column)];
}

PluginManager::GridCallbacks* NewGrid(PluginManager::FolderCallbacks* folder, const std::u16string& name)
{
    PluginManager::GridCallbacks* grid = nullptr;
    folder->CreateGrid(folder->Node.UserData, name.c_str(), &grid);
    if (!grid)
        throw std::runtime_error("CreateGrid failed");
    std::vector<std::u16string> captions;
    for (int column = 0; column < Columns; ++column)
        captions.push_back(u"Column " + std::u16string(1, static_cast<char16_t>(u'A' + column)));
    // Starts only when all captions are in place: the records point into the strings, and a
    // growing vector could move them.
    std::vector<PluginManager::CaptionData> records;
    // The length is in bytes and includes the terminator: "Column A" has 8 characters and gives (8
    // + 1) * 2 = 18.
    for (const auto& caption : captions)
        records.push_back({ 1, caption.c_str(), static_cast<int32_t>((caption.size() + 1) * 2) });
    if (grid->SetCaptions(grid->Node.UserData, records.data(), Columns) != 1)
        throw std::runtime_error("SetCaptions failed");
    return grid;
}

int GridIdOf(PluginManager::GridCallbacks* grid)
{
    // Relies on UserData holding an INodeWrapper pointer, so pass only grids that the model's own
    // callbacks made.
    return static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
}

void WriteGridRows(PluginManager::FolderCallbacks* folder, const std::u16string& name, int rows, const CellSource& cell)
{
    PluginManager::GridCallbacks* grid = NewGrid(folder, name);
    std::vector<PluginManager::CellData> records(Columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // The record keeps a pointer to these bytes until AddRow below, so the source must
            // keep all ten cells of a row alive at once. One that reused a single buffer would
            // hand over its last cell ten times.
            const auto& bytes = cell(row, column);
            records[static_cast<size_t>(column)] = { 1, bytes.data(), static_cast<int32_t>(bytes.size()) };
        }
        if (grid->AddRow(grid->Node.UserData, records.data(), Columns, row) != 1)
            throw std::runtime_error("AddRow failed");
    }
    // Called once after the last row, and also when there are no rows.
    if (grid->EndRows(grid->Node.UserData) != 1)
        throw std::runtime_error("EndRows failed");
}

void WritePlainRows(Model::DatabaseModel& database, int gridId, int rows, const CellSource& cell)
{
    // Read before the bulk write begins. The grid must already have at least Columns columns,
    // because the loop below looks up an ID for each.
    const std::vector<int> columnIds = ColumnIds(database, gridId);
    database.Transactions().BeginBulkWrite();
    {
        // These queries live in an inner block so that they are gone before EndBulkWrite. Each is
        // prepared once and then run again for every row or cell.
        QSqlQuery insertRow = database.Transactions().GetKeptTransactionQuery();
        QSqlQuery insertData = database.Transactions().GetKeptTransactionQuery();
        QSqlQuery insertCell = database.Transactions().GetKeptTransactionQuery();
        Model::Statement::Prepare(insertRow,
            QStringLiteral("INSERT INTO \"ROWS\" (ID, ID_GRID, SEQUENCE_NUMBER, CHECK_STATE)"
                           " VALUES (GEN_ID(ROWSGENERATOR, 1), ?, ?, 0) RETURNING ID"),
            Context);
        Model::Statement::Prepare(insertData,
            QStringLiteral("INSERT INTO DATAS (ID, ID_BINARY, \"TYPE\", DATA, SEQUENCE_NUMBER, CRYPTED)"
                           " VALUES (GEN_ID(DATASGENERATOR, 1), -1, 1, ?, 0, ?) RETURNING ID"),
            Context);
        Model::Statement::Prepare(insertCell,
            QStringLiteral("INSERT INTO CELLS (ID, ID_ROW, ID_COLUMN, ID_DATA) VALUES (GEN_ID(CELLSGENERATOR, 1), ?, ?, ?)"),
            Context);
        // The same method enciphers each value and is stored beside it in CRYPTED, so the two must
        // not differ.
        const int method = Model::DatabaseCryptor::Crypt_Final;
        for (int row = 0; row < rows; ++row) {
            // Sequence numbers start at 1 here, so row 0 is stored as 1.
            Model::Statement::Run(insertRow, { gridId, row + 1 }, Context);
            const int rowId = Model::Statement::NewId(insertRow);
            for (int column = 0; column < Columns; ++column) {
                const auto& bytes = cell(row, column);
                const QByteArray stored = Model::DatabaseCryptor::Encrypt(method, bytes.data(), static_cast<int>(bytes.size()));
                // The value goes in before its cell, because the cell refers to it by the new ID.
                // Each row thus takes 1 + 10 + 10 = 21 INSERTs.
                Model::Statement::Run(insertData, { stored, method }, Context);
                const int dataId = Model::Statement::NewId(insertData);
                Model::Statement::Run(insertCell, { rowId, columnIds[static_cast<size_t>(column)], dataId }, Context);
            }
        }
        // The item is raised once by the whole number of rows, which saves a procedure call per
        // row.
        CountRowsInItem(database, gridId, rows);
    }
    database.Transactions().EndBulkWrite();
}

} // namespace Bench
