#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One worksheet of a workbook read back: its name and its cells as texts, row by row (a row without
// cells is an empty list, trailing blank cells are absent).
struct Worksheet {
    QString name;
    std::vector<QStringList> rows;
};

// Cell texts come back as a spreadsheet program shows them: the format's escapes (_xHHHH_) decoded.
// Unpacks an .xlsx file and reads every worksheet in the workbook's order; throws std::runtime_error
// when the file is not a readable workbook.
std::vector<Worksheet> ReadWorkbook(const QString& path);
