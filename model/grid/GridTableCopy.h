#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <exception>
#include <optional>

namespace Model {

class ITableWidgetReads;

// What a plug-in reads back of a grid, copied from the grid's table widget on the thread that owns the
// widget, so that the plug-in's thread never touches the widget itself.
struct GridTableCopy {
    // Whether the model shows the grid at all, and what its widget shows.
    bool found = false;
    int rowCount = 0;
    // One text per column: the header texts, empty for a column without a header item.
    QStringList captions;
    // Row IDs taken per copy: reading them holds the widget's thread for a few milliseconds, and a reader
    // of a larger grid asks again for the rows further on.
    static constexpr int RowIdsPerCopy = 4000;
    // Set by the reader: the first row whose ID the copy takes.
    int firstRow = 0;
    // One entry per row in the table's order from firstRow on, at most RowIdsPerCopy: the case's row (ROWS.ID)
    // it shows. The reading thread reads the rows' values themselves from the case: the items hold only what
    // the table shows of them.
    QVector<uint32_t> rowIds;
    // What the widget raised while it was read (the case database's error), for the reading thread to
    // raise in turn: a failed read never reaches a plug-in as blank or zero data.
    std::exception_ptr failure;

    // Copies from the widget; marks the grid as found. Keeps what the widget raises in failure.
    void Read(const ITableWidgetReads& table);
    // The ID of a row of the table: 0 outside the table, none when the copy does not hold it.
    std::optional<uint32_t> RowId(int row) const;
};

} // namespace Model

Q_DECLARE_METATYPE(Model::GridTableCopy*)
