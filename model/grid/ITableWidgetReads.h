#pragma once

#include <cstdint>

class QTableWidgetItem;

namespace Model {

// The reads of the table widget that shows a grid to the examiner, which a plug-in's grid reads are
// answered from. Items belong to the widget; each item's text is its display text.
class ITableWidgetReads {
public:
    virtual ~ITableWidgetReads();

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // Null when the column is out of range or has no header item.
    virtual const QTableWidgetItem* HeaderItem(int column) const = 0;
    // The case's row (ROWS.ID) that the table shows at the row, 0 when the row is out of range. The table
    // places the row's stored cells in column order (DatabaseModel::GetGridContents), blank past the last.
    virtual uint32_t RowId(int row) const = 0;
};

} // namespace Model
