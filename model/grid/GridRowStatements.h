#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <QSqlQuery>

#include <optional>
#include <vector>

namespace Model {

class DatabaseModel;

// The prepared statements that store the rows of one grid in the running bulk write. Each row goes in
// through the grid's stored procedure for rows and then, per cell, a value row and a cell row, in that
// order, so every ID and stored value is what one statement per row, value and cell would give. The
// cells are stored by EXECUTE BLOCK statements of up to CellsPerStatement cells each, and a row that
// fits into one of them is stored by it together with its cells, so that a row of a usual grid costs
// the engine a single statement instead of two per cell. A row is stored whole or not at all: one
// statement is by itself; a wider row runs inside a savepoint, which a failure rolls back.
class GridRowStatements {
public:
    static constexpr int CellsPerStatement = 32;

    // Prepares the statements on the calling thread's bulk write query; columnIds in column order.
    GridRowStatements(DatabaseModel& model, int gridId, std::vector<int> columnIds);

    // Stores one row of as many cells as the grid has columns, each value enciphered with the final
    // method. Throws when a value cannot be enciphered or a statement fails, leaving nothing of the row.
    void Store(const PluginManager::CellData* cells);

private:
    // Runs the row's statements; the caller undoes their work on failure.
    void StoreCells(const PluginManager::CellData* cells);

    int gridId_;
    std::vector<int> columnIds_;
    // One per run of at most CellsPerStatement columns, in column order.
    std::vector<QSqlQuery> cellStatements_;
    // Only for a row wider than one statement: its row first, and the savepoint around the row.
    std::optional<QSqlQuery> insertRow_;
    std::optional<QSqlQuery> savepoint_;
    std::optional<QSqlQuery> undoRow_;
};

} // namespace Model
