#include "model/grid/GridTableCopy.h"

#include "model/grid/ITableWidgetReads.h"

#include <QTableWidgetItem>

namespace Model {

ITableWidgetReads::~ITableWidgetReads() = default;

namespace {

QString TextOf(const QTableWidgetItem* item)
{
    return item ? item->text() : QString();
}

} // namespace

void GridTableCopy::Read(const ITableWidgetReads& table)
{
    found = true;
    rowCount = table.RowCount();
    const int columns = table.ColumnCount();
    captions.clear();
    row.clear();
    for (int column = 0; column < columns; ++column) {
        captions.append(TextOf(table.HeaderItem(column)));
        row.append(TextOf(table.Item(rowIndex, column)));
    }
}

} // namespace Model
