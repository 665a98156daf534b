#pragma once

#include <QByteArray>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QSqlQuery>

#include <functional>
#include <optional>
#include <vector>

// The changes that a sealed case may suffer after sealing, each made through SQL on an open copy of the case as an
// editor of the file or damage to it could make it: foreign keys and checks that would stop it are dropped first, as a
// flipped byte passes none of them.
namespace SealedCaseEdits {

// New queries on the connection to the case that the changes read and write.
using Queries = std::function<QSqlQuery()>;

// Runs a statement with its values bound in order; throws std::runtime_error with the engine's text when it fails.
QSqlQuery Execute(const Queries& queries, const QString& statement, const QVariantList& values = {});

// The kinds of change applied to each table.
enum class Kind {
    DeleteOneRow,
    DeleteRowsOfOneParent,
    DeleteWithChildren,
    ChangeValue,
    SetNull,
    ZeroBytes,
    Renumber,
    MoveToAnotherParent,
    SwapTwoRows,
};

const char* NameOf(Kind kind);

// A row of a table that the changes start from, picked by a statement that gives its identity.
struct Subject {
    const char* name;
    const char* identity;
};

// A table of the case as the changes see it: the column that identifies a row, the column that names its parent (none
// for a table whose rows have no parent), the column that numbers the rows of a parent (none when none does), the rows
// that the changes start from, and the columns whose values the suite's changes alter.
struct Table {
    const char* name;
    const char* identity;
    const char* parent;
    const char* sequence;
    std::vector<Subject> subjects;
    QStringList telling;
};

// How many changes: the suite's (each kind once from the first subject, its values in the telling columns, a deletion
// and a changed value from each other subject), or the campaign's (every kind in every column from every subject).
enum class Width { Suite, Campaign };

// One change: its kind, the table and row it starts from and, for the kinds of one value, the column.
struct Change {
    const Table* table;
    const Subject* subject;
    Kind kind;
    QString column;

    QString Name() const;
    // Whether the change is made on the case with its constraints, which cascade; every other one is made on the case
    // without them, as a flipped byte passes none of them.
    bool WithConstraints() const { return kind == Kind::DeleteWithChildren; }
};

// The columns of a table in their order, with whether each holds bytes (a blob) or text, else a number.
struct Column {
    QString name;
    bool bytes;
    bool text;
};
std::vector<Column> ColumnsOf(const Queries& queries, const char* table);

// The changes to the table's subjects, as wide as asked.
std::vector<Change> ChangesOf(const Table& table, const std::vector<Column>& columns, Width width);

// Drops every foreign key, primary key and not-null rule of the case, so that a change passes no check, as a flipped byte
// passes none.
void DropConstraints(const Queries& queries);

// Makes the change on the case, the one with constraints or the one without them as the change asks; false (with the
// reason) when it cannot be made in this case (no other parent, no second row).
bool Apply(const Queries& queries, const Change& change, QString* reason);

// A table's rows by their identity, each with the values of its columns in their order.
struct Rows {
    int identity = 0;
    QMultiMap<QString, QVariantList> byIdentity;
};
Rows ReadRows(const Queries& queries, const char* table, const QString& identity);
// What differs between two readings of a table: "TABLE.COLUMN" for a changed value, "TABLE" for a row that one of them
// lacks, and the identities of the rows that differ. Rows that kept their other values among them but exchanged or
// changed identities can be read either way: then the identity column alone is the other reading.
struct Differences {
    QStringList values;
    QStringList identities;
    QSet<QString> rows;
};
Differences Compare(const char* table, const std::vector<Column>& columns, const Rows& before, const Rows& after);

} // namespace SealedCaseEdits
