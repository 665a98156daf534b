#pragma once

#include <QSet>
#include <QString>

namespace WorkbookExport {

// Hands out worksheet names that a spreadsheet program accepts: at most MaxLength UTF-16 code units,
// none of the characters []:*?/\, no apostrophe at either end, not blank, not the reserved "History",
// and unique within the workbook without regard to case.
class SheetNames {
public:
    static constexpr int MaxLength = 31;

    // A valid name as close to wanted as the rules allow; a name already handed out gets " (n)" added.
    QString Take(const QString& wanted);

private:
    static QString MakeValid(const QString& wanted);
    bool IsTaken(const QString& name) const;

    QSet<QString> taken_;
};

} // namespace WorkbookExport
