/*
 * Makes one chosen change at a time to a Firebird case through SQL and tells what differs between
 * two readings of a table. ChangesOf expands a table's subjects and columns into changes, and
 * Apply finds the subject's row, then rewrites or deletes it. ReadRows, called before and after,
 * gives the two readings that Compare sets against each other. Statements go through Execute,
 * which turns an engine error into an exception, so a failed change cannot pass as made. Column
 * order as ColumnsOf gives it is shared by ReadRows and Compare, which match values by index.
 */
#include "tests/mvc/support/SealedCaseEdits.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

#include <utility>

namespace SealedCaseEdits {

namespace {

    // A number far past every identity of a small case.
    constexpr int FarAway = 100000;
    // What a renumbering adds to each number of a parent's rows: their order stays.
    constexpr int Shift = 4;

    // Gives an invalid QVariant when no row is found and a null one when the row holds NULL, so
    // callers that need a value test for both.
    QVariant Scalar(const Queries& queries, const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query = Execute(queries, statement, values);
        return query.next() ? query.value(0) : QVariant();
    }

    // Inside double quotes the engine takes a name exactly as written, case included.
    QString Quoted(const QString& name)
    {
        return QLatin1Char('"') + name + QLatin1Char('"');
    }

    QString Quoted(const char* name)
    {
        return Quoted(QString::fromLatin1(name));
    }

    // The result refers into the vector passed in, which must outlive it. An unknown name gives a
    // static column with both flags false, so its value is handled as a number.
    const Column& ColumnNamed(const std::vector<Column>& columns, const QString& name)
    {
        for (const Column& column : columns) {
            if (column.name == name)
                return column;
        }
        static const Column none { QString(), false, false };
        return none;
    }

    // Gives a value that differs from the old one but keeps its kind. Text "ab" becomes "abx", and
    // the number 7 becomes 8, or 100007 in the identity column, where 8 could already belong to
    // another row. A null number counts as 0 and becomes 1.
    QVariant Changed(const Column& column, const QVariant& value, bool identity)
    {
        if (column.bytes) {
            QByteArray bytes = value.toByteArray();
            // An empty or null blob has no first byte to alter, so it gets one.
            if (bytes.isEmpty())
                return QByteArray("x");
            // Flipping the lowest bit changes any byte and keeps the length: 0x41 becomes 0x40.
            bytes[0] = static_cast<char>(bytes[0] ^ 0x01);
            return bytes;
        }
        if (column.text)
            return value.toString() + QLatin1Char('x');
        return value.toLongLong() + (identity ? FarAway : 1);
    }

    // A blob keeps its length, so only its content tells the change; one that is already empty
    // stays as it was.
    QVariant Zero(const Column& column, const QVariant& value)
    {
        if (column.bytes)
            return QByteArray(value.toByteArray().size(), '\0');
        if (column.text)
            return QString();
        return 0;
    }

    // Where a change starts: the row's identity and the value of its parent column, which stays
    // invalid for a table without a parent.
    struct Place {
        QVariant identity;
        QVariant parent;
    };

    // Runs the subject's own statement for the identity, then looks up the parent by it. No row,
    // or a NULL identity, gives nullopt, which Apply reports as a change that cannot be made.
    std::optional<Place> PlaceOf(const Queries& queries, const Change& change)
    {
        const Table& table = *change.table;
        const QVariant identity = Scalar(queries, QString::fromLatin1(change.subject->identity));
        if (!identity.isValid() || identity.isNull())
            return std::nullopt;
        Place place { identity, QVariant() };
        if (table.parent)
            place.parent = Scalar(queries,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(Quoted(table.parent), Quoted(table.name), Quoted(table.identity)),
                { identity });
        return place;
    }

    // The values come in the order of the columns asked for. A missing row gives an empty list, so
    // callers read it with value(index), which returns an invalid QVariant instead of going out of
    // range.
    QVariantList ValuesOf(const Queries& queries, const Table& table, const QStringList& columns, const QVariant& identity)
    {
        QStringList quoted;
        for (const QString& column : columns)
            quoted.append(Quoted(column));
        QSqlQuery query = Execute(queries,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(quoted.join(QStringLiteral(", ")), Quoted(table.name), Quoted(table.identity)),
            { identity });
        QVariantList values;
        if (query.next()) {
            for (int index = 0; index < columns.size(); ++index)
                values.append(query.value(index));
        }
        return values;
    }

    // Writes to every row that carries the identity. An invalid QVariant is bound as NULL, which
    // is how SetNull uses it.
    void SetValue(
        const Queries& queries, const Table& table, const QString& column, const QVariant& value, const QVariant& identity)
    {
        Execute(queries,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(Quoted(table.name), Quoted(column), Quoted(table.identity)),
            { value, identity });
    }

    // Leaves one placeholder open, so the caller must bind the parent's value at the place where
    // this condition stands in its statement.
    QString RowsOfParent(const Table& table)
    {
        return QStringLiteral("%1 = ?").arg(Quoted(table.parent));
    }

} // namespace

QSqlQuery Execute(const Queries& queries, const QString& statement, const QVariantList& values)
{
    // Each call takes a query of its own, so a result still being read is not replaced by the next
    // statement.
    QSqlQuery query = queries();
    if (!query.prepare(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    // The result stands before its first row, so a reader has to call next() first.
    return query;
}

// The switch has no default, so a compiler can warn when a new kind lacks a name; the question
// mark is left for values outside the enumeration.
const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::DeleteOneRow:
        return "delete one row";
    case Kind::DeleteRowsOfOneParent:
        return "delete the rows of one parent";
    case Kind::DeleteWithChildren:
        return "delete a row with its children";
    case Kind::ChangeValue:
        return "change";
    case Kind::SetNull:
        return "null";
    case Kind::ZeroBytes:
        return "zero";
    case Kind::Renumber:
        return "renumber";
    case Kind::MoveToAnotherParent:
        return "move to another parent";
    case Kind::SwapTwoRows:
        return "swap two rows";
    }
    return "?";
}

// Table T, subject "first" and column C give "T first: change C"; kinds that act on whole rows
// have no column and end after the kind.
QString Change::Name() const
{
    QString name
        = QStringLiteral("%1 %2: %3").arg(QLatin1String(table->name), QLatin1String(subject->name), QLatin1String(NameOf(kind)));
    if (!column.isEmpty())
        name += QLatin1Char(' ') + column;
    return name;
}

void DropConstraints(const Queries& queries)
{
    // Foreign keys first: a primary key goes only once nothing refers to it.
    for (const char* type : { "FOREIGN KEY", "PRIMARY KEY" }) {
        // The catalog pads its names with blanks, and a padded name inside quotes would not be the
        // plain one, hence TRIM.
        QSqlQuery keys = Execute(queries,
            QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS"
                           " WHERE RDB$CONSTRAINT_TYPE = ? AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$'"),
            { QString::fromLatin1(type) });
        // The names are read out in full and the query is finished before the first ALTER, so the
        // catalog is not being read while it changes.
        std::vector<std::pair<QString, QString>> found;
        while (keys.next())
            found.emplace_back(keys.value(0).toString(), keys.value(1).toString());
        keys.finish();
        for (const auto& key : found)
            Execute(queries, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(Quoted(key.second), Quoted(key.first)));
    }
    // This comes after the primary keys are gone, because the engine does not let a column of a
    // primary key become nullable. The prefixes keep system, monitoring and security tables out.
    QSqlQuery fields = Execute(queries,
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                       " WHERE RDB$NULL_FLAG = 1 AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$'"
                       " AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$'"));
    std::vector<std::pair<QString, QString>> notNull;
    while (fields.next())
        notNull.emplace_back(fields.value(0).toString(), fields.value(1).toString());
    fields.finish();
    for (const auto& field : notNull)
        Execute(queries,
            QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP NOT NULL").arg(Quoted(field.first), Quoted(field.second)));
}

// The type is kept with the field's source, not with the table's column, hence the join. The table
// name is bound as a value, so it must match the catalog's spelling exactly; an unknown one gives
// an empty list.
std::vector<Column> ColumnsOf(const Queries& queries, const char* table)
{
    QSqlQuery query = Execute(queries,
        QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F"
            " ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"),
        { QString::fromLatin1(table) });
    std::vector<Column> columns;
    // The engine's type codes: 261 a blob, 37 and 14 texts.
    while (query.next()) {
        // Any other type code leaves both flags false, and Changed and Zero then treat the value
        // as a number.
        const int type = query.value(1).toInt();
        columns.push_back({ query.value(0).toString(), type == 261, type == 37 || type == 14 });
    }
    return columns;
}

// The changes point into the table and its subjects, so both must outlive them and the subjects
// must not be reallocated. With a parent, a sequence and two telling columns, the suite gives the
// first subject 6 row changes and 2 × 3 value changes, and each further subject 1 + 2.
std::vector<Change> ChangesOf(const Table& table, const std::vector<Column>& columns, Width width)
{
    const bool campaign = width == Width::Campaign;
    std::vector<Change> changes;
    for (const Subject& subject : table.subjects) {
        const auto add = [&](Kind kind, const QString& column = QString()) {
            changes.push_back({ &table, &subject, kind, column });
        };
        // Compared by address, so a later subject with equal texts does not count as first.
        const bool first = &subject == &table.subjects.front();
        add(Kind::DeleteOneRow);
        if (first || campaign) {
            add(Kind::DeleteWithChildren);
            add(Kind::SwapTwoRows);
            // Without a sequence the identity itself is renumbered, and only where its column is
            // called ID.
            if (table.sequence || QLatin1String(table.identity) == QLatin1String("ID"))
                add(Kind::Renumber);
            if (table.parent) {
                add(Kind::DeleteRowsOfOneParent);
                add(Kind::MoveToAnotherParent);
            }
        }
        for (const Column& column : columns) {
            // A telling name that is not among the columns yields no change and no error.
            if (!campaign && !table.telling.contains(column.name))
                continue;
            add(Kind::ChangeValue, column.name);
            if (first || campaign) {
                add(Kind::SetNull, column.name);
                add(Kind::ZeroBytes, column.name);
            }
        }
    }
    return changes;
}

// The row is located before anything is written, since the later statements find it by its old
// identity.
bool Apply(const Queries& queries, const Change& change, QString* reason)
{
    const Table& table = *change.table;
    const std::optional<Place> place = PlaceOf(queries, change);
    if (!place) {
        *reason = QStringLiteral("the case holds no such row");
        return false;
    }
    const std::vector<Column> columns = ColumnsOf(queries, table.name);
    const QString tableName = Quoted(table.name);
    const QString identity = Quoted(table.identity);
    switch (change.kind) {
    // Both kinds run the same statement. What happens to the children depends on the case passed
    // in: foreign keys that cascade remove them, and without the keys they stay behind.
    case Kind::DeleteOneRow:
    case Kind::DeleteWithChildren:
        Execute(queries, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tableName, identity), { place->identity });
        return true;
    case Kind::DeleteRowsOfOneParent:
        Execute(queries, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableName, RowsOfParent(table)), { place->parent });
        return true;
    case Kind::ChangeValue:
    case Kind::ZeroBytes: {
        const Column& column = ColumnNamed(columns, change.column);
        // The old value has to be read first, because the new one is derived from it, down to the
        // length of a zeroed blob.
        const QVariant value = ValuesOf(queries, table, { change.column }, place->identity).value(0);
        SetValue(queries, table, change.column,
            change.kind == Kind::ZeroBytes ? Zero(column, value)
                                           : Changed(column, value, change.column == QLatin1String(table.identity)),
            place->identity);
        return true;
    }
    case Kind::SetNull:
        SetValue(queries, table, change.column, QVariant(), place->identity);
        return true;
    // A sequence moves by 4, so a parent's rows 1, 2, 3 become 5, 6, 7; an identity moves by
    // 100000. With a parent all of its rows move together, otherwise just the subject's row.
    case Kind::Renumber: {
        const QString numbered = Quoted(table.sequence ? table.sequence : table.identity);
        const int shift = table.sequence ? Shift : FarAway;
        if (table.parent)
            Execute(queries,
                QStringLiteral("UPDATE %1 SET %2 = %2 + %3 WHERE %4")
                    .arg(tableName, numbered)
                    .arg(shift)
                    .arg(RowsOfParent(table)),
                { place->parent });
        else
            Execute(queries,
                QStringLiteral("UPDATE %1 SET %2 = %2 + %3 WHERE %4 = ?").arg(tableName, numbered).arg(shift).arg(identity),
                { place->identity });
        return true;
    }
    case Kind::MoveToAnotherParent: {
        // Candidates come from this table's own rows, so a parent without rows here is not found.
        // The lowest other value is taken: with parents 1, 2 and 3, a row of 1 moves to 2 and a
        // row of 2 moves to 1.
        const QVariant other = Scalar(queries,
            QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 <> ? ORDER BY %1").arg(Quoted(table.parent), tableName),
            { place->parent });
        if (!other.isValid() || other.isNull()) {
            *reason = QStringLiteral("no other parent");
            return false;
        }
        SetValue(queries, table, QString::fromLatin1(table.parent), other, place->identity);
        return true;
    }
    case Kind::SwapTwoRows: {
        // The partner is the row with the lowest other identity, under the same parent if there is
        // one. The parent's placeholder stands before the identity's, and the bound values follow
        // that order.
        const QVariant other = table.parent
            ? Scalar(queries,
                QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 AND %1 <> ? ORDER BY %1")
                    .arg(identity, tableName, RowsOfParent(table)),
                { place->parent, place->identity })
            : Scalar(queries, QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 <> ? ORDER BY %1").arg(identity, tableName),
                { place->identity });
        if (!other.isValid() || other.isNull()) {
            *reason = QStringLiteral("no second row");
            return false;
        }
        // Identities stay in place and all other values change sides, which leaves the table as if
        // the two rows had exchanged identities.
        QStringList swapped;
        for (const Column& column : columns) {
            if (column.name != QLatin1String(table.identity))
                swapped.append(column.name);
        }
        // Both rows are read before either is written; otherwise the second write would copy back
        // a value that the first had just replaced.
        const QVariantList mine = ValuesOf(queries, table, swapped, place->identity);
        const QVariantList theirs = ValuesOf(queries, table, swapped, other);
        for (int index = 0; index < swapped.size(); ++index) {
            SetValue(queries, table, swapped[index], theirs.value(index), place->identity);
            SetValue(queries, table, swapped[index], mine.value(index), other);
        }
        return true;
    }
    }
    return false;
}

// A multimap keeps rows that share an identity, which can occur once the primary key is dropped.
// The identity's index stays 0 if no column has the given name.
Rows ReadRows(const Queries& queries, const char* table, const QString& identity)
{
    const std::vector<Column> columns = ColumnsOf(queries, table);
    QStringList quoted;
    Rows rows;
    for (size_t index = 0; index < columns.size(); ++index) {
        quoted.append(Quoted(columns[index].name));
        if (columns[index].name == identity)
            rows.identity = static_cast<int>(index);
    }
    QSqlQuery query = Execute(queries, QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), Quoted(table)));
    while (query.next()) {
        QVariantList values;
        for (int index = 0; index < quoted.size(); ++index)
            values.append(query.value(index));
        rows.byIdentity.insert(values.value(rows.identity).toString(), values);
    }
    return rows;
}

namespace {

    // A row's values other than its identity, as one comparable text.
    QString Content(const QVariantList& values, int identity)
    {
        QStringList texts;
        for (int index = 0; index < values.size(); ++index) {
            if (index == identity)
                continue;
            const QVariant& value = values[index];
            // NULL gets a mark of its own, to stay apart from empty text, and bytes are written as
            // hex. With the identity at index 0, the values 7, NULL, bytes 01 FF and "a" give
            // "<null>|01ff|a".
            texts.append(value.isNull()                   ? QStringLiteral("<null>")
                    : value.type() == QVariant::ByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                          : value.toString());
        }
        return texts.join(QLatin1Char('|'));
    }

    QStringList Contents(const Rows& rows)
    {
        QStringList contents;
        for (const QVariantList& values : rows.byIdentity)
            contents.append(Content(values, rows.identity));
        // Sorting removes the order of identities: rows 1:a, 2:b and rows 1:b, 2:a give the same
        // list.
        contents.sort();
        return contents;
    }

} // namespace

// Walks the identities of both readings, so a row that only one of them holds is seen too. The
// columns must be in the order used for the readings.
Differences Compare(const char* table, const std::vector<Column>& columns, const Rows& before, const Rows& after)
{
    const QString name = QLatin1String(table);
    QSet<QString> identities;
    for (auto row = before.byIdentity.begin(); row != before.byIdentity.end(); ++row)
        identities.insert(row.key());
    for (auto row = after.byIdentity.begin(); row != after.byIdentity.end(); ++row)
        identities.insert(row.key());
    QSet<QString> values;
    Differences differences;
    for (const QString& identity : identities) {
        const QList<QVariantList> old = before.byIdentity.values(identity);
        const QList<QVariantList> now = after.byIdentity.values(identity);
        if (old == now)
            continue;
        differences.rows.insert(identity);
        // A row that is missing on one side, or an identity held twice, leaves no clear pair to
        // compare column by column, so the table's name stands for the difference.
        if (old.size() != 1 || now.size() != 1) {
            values.insert(name);
            continue;
        }
        for (size_t index = 0; index < columns.size(); ++index) {
            const QVariant& was = old[0].at(static_cast<int>(index));
            const QVariant& is = now[0].at(static_cast<int>(index));
            // QVariant can take a null as equal to its type's default value, so nullness is
            // compared separately; a change from NULL to 0 would otherwise be missed.
            if (was.isNull() != is.isNull() || was != is)
                values.insert(name + QLatin1Char('.') + columns[index].name);
        }
    }
    differences.values = QStringList(values.begin(), values.end());
    // Rows differ by identity, yet the same contents exist on both sides, so only identities may
    // have moved. If row 7 of T became 100007, the values say "T" and this adds "T.ID" as the
    // other reading.
    if (!differences.rows.isEmpty() && Contents(before) == Contents(after))
        differences.identities = QStringList(name + QLatin1Char('.') + columns[static_cast<size_t>(before.identity)].name);
    return differences;
}

} // namespace SealedCaseEdits
