#pragma once

#include "model/DatabaseModel.h"

#include <QStringList>

#include <exception>
#include <vector>

// The cells of one grid row as the case's tables read them; raises the row's failure.
inline std::vector<Model::RowCellsRead::Cell> RowCells(Model::DatabaseModel& database, uint32_t rowId)
{
    Model::RowCellsRead read = database.GridReads().GetRowsCells({ rowId }).front();
    if (read.failure)
        std::rethrow_exception(read.failure);
    return read.cells;
}

// The texts the tables show for the row's cells, in column order.
inline QStringList RowTexts(Model::DatabaseModel& database, uint32_t rowId)
{
    QStringList texts;
    for (const Model::RowCellsRead::Cell& cell : RowCells(database, rowId))
        texts.append(cell.value.text);
    return texts;
}
