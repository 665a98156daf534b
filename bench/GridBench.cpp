/*
 * Times the writing of a 10000-row grid and a 100000-row grid through WriteGridRows, then of the
 * larger one again through WritePlainRows, and prints a rate for each run and a closing line with
 * two quotients. The cells are built once, before the first measurement, so making their text
 * costs none of the runs anything. Both writers fetch cells through a callback into that one
 * shared set, and the small run uses just its first rows.
 */
#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/Modes.h"

#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <QString>

#include <cstdio>
#include <vector>

// Writes grids of text cells as an acquisition plug-in does, through the grid table, and the same rows,
// cells and enciphered values with plain prepared INSERTs in one transaction, for comparison.
namespace Bench {

namespace {

    const int SmallRows = 10000;
    const int LargeRows = 100000;

    using Cells = std::vector<std::vector<uint8_t>>;

    // Lays the cells out row after row in one flat vector, the order CellOf relies on to find them
    // again.
    Cells MakeCells(int rows)
    {
        Cells cells;
        // The cast comes before the multiplication, so the product is computed in size_t and not
        // in int.
        cells.reserve(static_cast<size_t>(rows) * Columns);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < Columns; ++column)
                cells.push_back(TextCell(QStringLiteral("Row %1, column %2: text of an acquired entry").arg(row).arg(column)));
        return cells;
    }

    // Row 2, column 1 lies at index 2 * Columns + 1. The reference is valid as long as the vector
    // lives unchanged.
    const std::vector<uint8_t>& CellOf(const Cells& cells, int row, int column)
    {
        return cells[static_cast<size_t>(row) * Columns + static_cast<size_t>(column)];
    }

    double WriteThroughGridTable(PluginManager::FolderCallbacks* folder, const Cells& cells, int rows, const std::u16string& name)
    {
        return SecondsOf([&] {
            WriteGridRows(folder, name, rows,
                [&](int row, int column) -> const std::vector<uint8_t>& { return CellOf(cells, row, column); });
        });
    }

    double WritePlain(Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder, const Cells& cells, int rows)
    {
        // The grid is made before the clock starts, so the time covers the rows alone.
        const int gridId = GridIdOf(NewGrid(folder, u"Plain INSERTs"));
        return SecondsOf([&] {
            WritePlainRows(database, gridId, rows,
                [&](int row, int column) -> const std::vector<uint8_t>& { return CellOf(cells, row, column); });
        });
    }

    void PrintRate(const char* what, int rows, double seconds)
    {
        std::printf("grid: %d rows x %d text cells %s: %.2f s, %.0f rows/s\n", rows, Columns, what, seconds, rows / seconds);
        // Shows each figure before the next long run starts, even when stdout is a pipe and so
        // fully buffered.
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
    // The large grid has ten times the rows, so about 10 means a steady cost per row: 0.2 s and
    // then 2.4 s give 12, a cost that grows with the grid.
    const double scaling = large / small;
    std::printf("RESULT grid ratio=%.2f scaling=%.2f\n", ratio, scaling);
    return 0;
}

} // namespace Bench
