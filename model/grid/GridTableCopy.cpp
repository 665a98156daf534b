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

uint CellIdOf(const QTableWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

} // namespace

void GridTableCopy::Read(const ITableWidgetReads& table)
{
    found = true;
    captions.clear();
    cells.clear();
    failure = nullptr;
    try {
        rowCount = table.RowCount();
        const int columns = table.ColumnCount();
        for (int column = 0; column < columns; ++column) {
            captions.append(TextOf(table.HeaderItem(column)));
            cells.append(CellIdOf(table.Item(rowIndex, column)));
        }
    } catch (...) {
        // Runs inside the model's slot on the widget's thread, where nothing may escape.
        failure = std::current_exception();
    }
}

} // namespace Model
