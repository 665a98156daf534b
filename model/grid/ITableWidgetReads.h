#pragma once

#include <QString>

#include <cstdint>

namespace Model {

// The reads of the table widget that shows a grid to the examiner, which a plug-in's grid reads are
// answered from.
class ITableWidgetReads {
public:
    virtual ~ITableWidgetReads();

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // The column's header text; empty when the column is out of range or has no header item.
    virtual QString HeaderText(int column) const = 0;
    // The case's row (ROWS.ID) that the table shows at the row, 0 when the row is out of range. The table
    // places the row's stored cells in column order (StoredRows), blank past the last.
    virtual uint32_t RowId(int row) const = 0;
};

} // namespace Model
