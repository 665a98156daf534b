#pragma once

#include "model/DatabaseModel.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

// The columns of the benchmark grids.
inline constexpr int Columns = 10;

// A text cell as a plug-in passes it: UTF-16 code units with their terminator.
std::vector<uint8_t> TextCell(const QString& text);

// The cells of a big message grid, whose rows repeat the texts of a thousand rows: the texts need not differ, and
// millions of them would only fill the memory. Passed as a CellSource with std::cref.
class RepeatedMessageCells {
public:
    RepeatedMessageCells();
    const std::vector<uint8_t>& operator()(int row, int column) const;

private:
    std::vector<std::vector<uint8_t>> m_cells;
};

// A new grid under the folder with Columns text captions.
PluginManager::GridCallbacks* NewGrid(PluginManager::FolderCallbacks* folder, const std::u16string& name);
int GridIdOf(PluginManager::GridCallbacks* grid);

// Writes rows of text cells through the grid table, as a plug-in does: a new grid of Columns captions under the
// folder, each row added in order and the rows ended, so that the grid's hash is stored with them.
using CellSource = std::function<const std::vector<uint8_t>&(int row, int column)>;
void WriteGridRows(PluginManager::FolderCallbacks* folder, const std::u16string& name, int rows, const CellSource& cell);

// Stores rows of text cells straight into the grid's tables with prepared INSERTs in one bulk write,
// enciphered as the grid table stores them and counted in the grid's item as it counts them; cell(row, column) gives
// each cell's bytes.
void WritePlainRows(Model::DatabaseModel& database, int gridId, int rows, const CellSource& cell);

} // namespace Bench
