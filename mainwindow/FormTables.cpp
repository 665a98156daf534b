/*
 * Empties tables row by row and puts status pictures into their second column, working directly on
 * the caller's QTableWidget.
 */
#include "mainwindow/FormTables.h"

#include <QIcon>
#include <QTableWidget>

namespace ModelViewController {

const char* const FeatureAcquiredIcon = "Check.png";
const char* const FeatureFailedIcon = "Delete.png";

void RemoveAllRows(QTableWidget* table)
{
    // Read once before the loop, because rowCount() shrinks with each removal.
    const int rows = table->rowCount();
    for (int i = 0; i < rows; ++i)
        table->removeRow(0);
}

void SetStatusIcon(QTableWidget* table, int row, const QString& icon)
{
    if (row < 0 || row >= table->rowCount())
        return;
    auto* item = new QTableWidgetItem(QString());
    item->setIcon(QIcon(icon));
    table->setItem(row, 1, item);
}

} // namespace ModelViewController
