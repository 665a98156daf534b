#pragma once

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
    // Null when the row or the column is out of range.
    virtual const QTableWidgetItem* Item(int row, int column) const = 0;
};

} // namespace Model
