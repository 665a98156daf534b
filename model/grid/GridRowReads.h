#pragma once

#include <QByteArray>
#include <QSqlQuery>

#include <cstdint>
#include <vector>

namespace Model {

class DatabaseModel;

// The stored values of a grid's rows, read on the calling thread as the case's tables place them (the row's
// cells that hold a value, in column order) by one prepared statement inside one bulk read: a reader that goes
// through a grid row by row costs the engine one execution per row and one transaction in all, and writes
// nothing to the case.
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
    // The row's first `columns` cells, blank past its last stored one. Raises the case database's errors,
    // Utils::CaseCorruptedException for a value that cannot be deciphered and std::runtime_error "Unknown data
    // type." for a value that the tables cannot show, as the table's own read of the row does.
    std::vector<Cell> Read(uint32_t rowId, int columns);

private:
    DatabaseModel& model_;
    uint64_t bulkRead_ = 0;
    QSqlQuery query_;
};

} // namespace Model
