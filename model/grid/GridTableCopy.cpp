/*
 * Copies a table widget's size, captions and a window of row IDs, then answers lookups from the
 * copy. The caller sets firstRow before Read. RowId tells a row outside the table from one outside
 * the window, for which GridWrapper makes a new copy.
 */
#include "model/grid/GridTableCopy.h"

#include "model/grid/ITableWidgetReads.h"

#include <algorithm>

namespace Model {

ITableWidgetReads::~ITableWidgetReads() = default;

void GridTableCopy::Read(const ITableWidgetReads& table)
{
    found = true;
    captions.clear();
    rowIds.clear();
    failure = nullptr;
    try {
        rowCount = table.RowCount();
        const int columns = table.ColumnCount();
        for (int column = 0; column < columns; ++column)
            captions.append(table.HeaderText(column));
        // Of 10000 rows, firstRow 4000 takes 4000 IDs and firstRow 8000 the last 2000.
        const int lastRow = std::min(rowCount, firstRow + RowIdsPerCopy);
        for (int row = firstRow; row < lastRow; ++row)
            rowIds.append(table.RowId(row));
    } catch (...) {
        // Runs inside the model's slot on the widget's thread, where nothing may escape.
        failure = std::current_exception();
    }
}

std::optional<uint32_t> GridTableCopy::RowId(int row) const
{
    if (row < 0 || row >= rowCount)
        return 0;
    if (row < firstRow || row >= firstRow + rowIds.size())
        return std::nullopt;
    return rowIds.at(row - firstRow);
}

} // namespace Model
