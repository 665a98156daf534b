#pragma once

#include <QVector>

#include <exception>

class QTableWidgetItem;

// One grid row read for a table: its new items, one per cell in column order, which the reader owns; or, for
// a row holding a value that cannot be shown, what failed. A row fails alone.
struct RowItemsRead {
    QVector<QTableWidgetItem*> items;
    std::exception_ptr failure;
};
