#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVector>

#include <exception>

namespace Model {

class ITableWidgetReads;

// What a plug-in reads back of a grid, copied from the grid's table widget on the thread that owns the
// widget, so that the plug-in's thread never touches the widget itself.
struct GridTableCopy {
    // Asked for: the row whose cells are copied.
    int rowIndex = -1;

    // Answered: whether the model shows the grid at all, and what its widget shows.
    bool found = false;
    int rowCount = 0;
    // One text per column: the header texts, empty for a column without a header item.
    QStringList captions;
    // One entry per column: the case's cell ID (CELLS.ID) that the asked row's item carries, 0 where the widget
    // has no item. The reading thread reads the values themselves from the case: the items hold only what the
    // table shows of them.
    QVector<uint> cells;
    // What the widget raised while it was read (the case database's error), for the reading thread to
    // raise in turn: a failed read never reaches a plug-in as blank or zero data.
    std::exception_ptr failure;

    // Copies from the widget; marks the grid as found. Keeps what the widget raises in failure.
    void Read(const ITableWidgetReads& table);
};

} // namespace Model

Q_DECLARE_METATYPE(Model::GridTableCopy*)
