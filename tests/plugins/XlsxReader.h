#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How a cell holds its value: a text, a number, or a date (a number under a date format).
enum class CellKind { Blank, Text, Number, Date };

// One worksheet of a workbook read back: its name and its cells as texts, row by row (a row without
// cells is an empty list, trailing blank cells are absent), and beside them each cell's kind.
struct Worksheet {
    QString name;
    std::vector<QStringList> rows;
    std::vector<std::vector<CellKind>> kinds;

    CellKind KindAt(size_t row, int column) const;
};

// Cell texts come back as a spreadsheet program shows them: the format's escapes (_xHHHH_) decoded, a number
// as its shortest text, a date as "MM/dd/yyyy hh:mm:ss" (to the millisecond when it has some).
// Unpacks an .xlsx file and reads every worksheet in the workbook's order; throws std::runtime_error
// when the file is not a readable workbook.
std::vector<Worksheet> ReadWorkbook(const QString& path);
