#pragma once

#include "model/grid/StoredRows.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QVector>

#include <cstdint>
#include <vector>

namespace Model {

class DatabaseModel;

// The stored values of a grid's rows, read on the calling thread as the case's tables place them (the row's
// cells that hold a value, in column order) inside one bulk read, which writes nothing to the case. A reader
// goes through a table's rows in order: one statement reads a row together with the rows that follow it in
// the table (StoredRows), and the next calls take theirs from what it read. Within the bulk read's
// transaction the case stays as it was when that began, so the rows read ahead keep their values.
class GridRowReads {
public:
    // One cell: its type tag and its deciphered bytes; no bytes for a cell without a value.
    struct Cell {
        int type = 0;
        QByteArray bytes;
    };

    // Begins the bulk read and prepares the statement in it.
    explicit GridRowReads(DatabaseModel& model);

    // False once another statement of the thread has ended the bulk read: the statement is gone with it.
    bool IsRunning() const;
    // The first `columns` cells of the row rowIds[index] (ROWS.ID, in the table's order), blank past its last
    // stored one. A value longer than ShownBounds::WholeBytes comes as its first bytes, a text followed by a line
    // break and the cut mark (ShownBounds::MarkedTextBytes). Raises the case database's errors, Utils::CaseCorruptedException for
    // a value of this row that cannot be deciphered and std::runtime_error "Unknown data type." for a value that the tables
    // cannot show, as the table's own read of the row does.
    std::vector<Cell> Read(const QVector<uint32_t>& rowIds, int index, int columns);

private:
    DatabaseModel& model_;
    uint64_t bulkRead_ = 0;
    StoredRows::Reader rows_;
};

} // namespace Model
