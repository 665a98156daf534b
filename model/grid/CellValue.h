#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <vector>

namespace Model {

// A stored value as the case's tables show it: its type tag, its bytes deciphered, and the text a table shows
// for them (DatabaseModel::CellText), empty for an empty value or a picture. The widgets make their items of it.
// Of a value longer than a table shows (ShownBounds::CellBytes), plain holds its first bytes and the text ends with
// cutMark, which says how much is shown; cutMark is empty for a value read whole.
struct CellValue {
    int type = 0;
    QByteArray plain;
    QString text;
    QString cutMark;
};

// One grid row read for a table: each cell that holds a value, in column order, with its CELLS.ID; or, for a
// row holding a value that cannot be shown, what failed. A row fails alone.
struct RowCellsRead {
    struct Cell {
        uint32_t cellId = 0;
        CellValue value;
    };
    std::vector<Cell> cells;
    std::exception_ptr failure;
};

} // namespace Model
