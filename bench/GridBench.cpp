#include "bench/BenchCase.h"
#include "bench/Modes.h"

#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <QSqlQuery>
#include <QString>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// Writes grids of text cells as an acquisition plug-in does, through the grid table, and the same rows,
// cells and enciphered values with plain prepared INSERTs in one transaction, for comparison.
namespace Bench {

namespace {

const int Columns = 10;
const int SmallRows = 10000;
const int LargeRows = 100000;
const char* const Context = "case-bench grid";

// Each cell as a plug-in passes a text: UTF-16 code units with their terminator.
using Cells = std::vector<std::vector<uint8_t>>;

Cells MakeCells(int rows)
{
    Cells cells;
    cells.reserve(static_cast<size_t>(rows) * Columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const QString text = QStringLiteral("Row %1, column %2: text of an acquired entry").arg(row).arg(column);
            std::vector<uint8_t> bytes(static_cast<size_t>(text.size() + 1) * 2, 0);
            std::memcpy(bytes.data(), text.utf16(), static_cast<size_t>(text.size()) * 2);
            cells.push_back(std::move(bytes));
        }
    }
    return cells;
}

void Check(int32_t result, const char* entry)
{
    if (result != 1)
        throw std::runtime_error(std::string(entry) + " failed");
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
    std::vector<PluginManager::CaptionData> records;
    for (const auto& caption : captions)
        records.push_back({1, caption.c_str(), static_cast<int32_t>((caption.size() + 1) * 2)});
    Check(grid->SetCaptions(grid->Node.UserData, records.data(), Columns), "SetCaptions");
    return grid;
}

double WriteThroughGridTable(PluginManager::FolderCallbacks* folder, const Cells& cells, int rows, const std::u16string& name)
{
    PluginManager::GridCallbacks* grid = NewGrid(folder, name);
    std::vector<PluginManager::CellData> records(Columns);
    return SecondsOf([&] {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const auto& bytes = cells[static_cast<size_t>(row) * Columns + static_cast<size_t>(column)];
                records[static_cast<size_t>(column)] = {1, bytes.data(), static_cast<int32_t>(bytes.size())};
            }
            Check(grid->AddRow(grid->Node.UserData, records.data(), Columns, row), "AddRow");
        }
        Check(grid->EndRows(grid->Node.UserData), "EndRows");
    });
}

std::vector<int> ColumnIds(Model::DatabaseModel& database, int gridId)
{
    QSqlQuery query = database.GetQuery();
    Model::Statement::Prepare(query, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID=? ORDER BY SEQUENCE_NUMBER"), Context);
    Model::Statement::Run(query, {gridId}, Context);
    std::vector<int> ids;
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

double WritePlain(Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder, const Cells& cells, int rows)
{
    PluginManager::GridCallbacks* grid = NewGrid(folder, u"Plain INSERTs");
    const int gridId = static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
    const std::vector<int> columnIds = ColumnIds(database, gridId);
    return SecondsOf([&] {
        database.BeginBulkWrite();
        {
            QSqlQuery insertRow = database.GetBulkWriteQuery();
            QSqlQuery insertData = database.GetBulkWriteQuery();
            QSqlQuery insertCell = database.GetBulkWriteQuery();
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
            const int method = Model::DatabaseCryptor::Crypt_Final;
            for (int row = 0; row < rows; ++row) {
                Model::Statement::Run(insertRow, {gridId, row + 1}, Context);
                const int rowId = Model::Statement::NewId(insertRow);
                for (int column = 0; column < Columns; ++column) {
                    const auto& bytes = cells[static_cast<size_t>(row) * Columns + static_cast<size_t>(column)];
                    const QByteArray stored
                        = Model::DatabaseCryptor::Encrypt(method, bytes.data(), static_cast<int>(bytes.size()));
                    Model::Statement::Run(insertData, {stored, method}, Context);
                    const int dataId = Model::Statement::NewId(insertData);
                    Model::Statement::Run(insertCell, {rowId, columnIds[static_cast<size_t>(column)], dataId}, Context);
                }
            }
        }
        database.EndBulkWrite();
    });
}

void PrintRate(const char* what, int rows, double seconds)
{
    std::printf("grid: %d rows x %d text cells %s: %.2f s, %.0f rows/s\n", rows, Columns, what, seconds, rows / seconds);
    std::fflush(stdout);
}

} // namespace

int RunGrid()
{
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    auto root = database.CreateRootNode(QStringLiteral("Bench"));
    PluginManager::FolderCallbacks* folder = root->GetCallbacks().get();
    const Cells cells = MakeCells(LargeRows);

    const double small = WriteThroughGridTable(folder, cells, SmallRows, u"Small");
    PrintRate("through the grid table", SmallRows, small);
    const double large = WriteThroughGridTable(folder, cells, LargeRows, u"Large");
    PrintRate("through the grid table", LargeRows, large);
    const double plain = WritePlain(database, folder, cells, LargeRows);
    PrintRate("with plain prepared INSERTs in one transaction", LargeRows, plain);

    // Rates of the same rows: the grid table's against plain INSERTs'.
    const double ratio = plain / large;
    const double scaling = large / small;
    std::printf("RESULT grid ratio=%.2f scaling=%.2f\n", ratio, scaling);
    return 0;
}

} // namespace Bench
