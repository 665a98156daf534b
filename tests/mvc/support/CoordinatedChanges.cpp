#include "tests/mvc/support/CoordinatedChanges.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>

namespace CoordinatedChanges {

namespace {

    // The numbers every kind is tried with first: large, just past the rows a table checks one by one, negative,
    // the type's lowest, zero and its highest.
    const int64_t FixedNumbers[] = { 1000000000, 2001, -1, INT_MIN, 0, INT_MAX };
    // The longest value a change writes: as long as a chunk of a stored file.
    constexpr int64_t LongestValue = 1024 * 1024;
    // Value type tags a cell may carry (text, binary, picture, 32-bit, double, date-time, 64-bit).
    const int ValueTypes[] = { 1, 4, 5, 6, 7, 8, 11 };
    // Far past every identity of the sweep's case, for the copies of records.
    constexpr int CopiedIdentities = 1000000;

    struct Grid {
        const char* name;
        int rows;
    };
    const Grid Grids[] = { { "ADN", 3 }, { "Inbox", 2 } };

    int32_t Clamped(int64_t number, int64_t lowest = INT_MIN, int64_t highest = INT_MAX)
    {
        return static_cast<int32_t>(std::clamp(number, lowest, highest));
    }

    QString GridOf(const Grid& grid)
    {
        return QStringLiteral("(SELECT G.ID FROM GRIDS G JOIN KRITEMS K ON K.ID = G.ID_KRITEM WHERE K.NAME = '%1')")
            .arg(QLatin1String(grid.name));
    }

    QString ItemOf(const Grid& grid)
    {
        return QStringLiteral("(SELECT ID_KRITEM FROM GRIDS WHERE ID = %1)").arg(GridOf(grid));
    }

    const QString& StoredFile()
    {
        static const QString file = QStringLiteral("(SELECT B.ID FROM BINARIES B JOIN KRITEMS K ON K.ID = B.ID_KRITEM"
                                                   " WHERE K.NAME = 'fragment.bin')");
        return file;
    }

    Statement Sql(const QString& text, const QVariantList& values = {})
    {
        return { text, values };
    }

    // The last row renumbered and the item counting as many rows as that number.
    std::vector<Statement> RowAndItsCount(const Grid& grid, int64_t number, int)
    {
        const int32_t last = Clamped(number);
        if (last == grid.rows)
            return {};
        return { Sql(QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = ? WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = ?")
                         .arg(GridOf(grid)),
                     { last, grid.rows }),
            Sql(QStringLiteral("UPDATE KRITEMS SET ITEMS = ? WHERE ID = %1").arg(ItemOf(grid)), { last }) };
    }

    // Every row renumbered in order up to the number, and the item counting as many.
    std::vector<Statement> RowsAndTheirCount(const Grid& grid, int64_t number, int)
    {
        const int32_t first = Clamped(number - grid.rows + 1, INT_MIN, int64_t(INT_MAX) - grid.rows + 1);
        if (first == 1)
            return {};
        return { Sql(QStringLiteral(
                         "UPDATE \"ROWS\" SET SEQUENCE_NUMBER = SEQUENCE_NUMBER + CAST(? AS BIGINT) WHERE ID_GRID = %1")
                         .arg(GridOf(grid)),
                     { qlonglong(first) - 1 }),
            Sql(QStringLiteral("UPDATE KRITEMS SET ITEMS = ? WHERE ID = %1").arg(ItemOf(grid)),
                { Clamped(int64_t(first) + grid.rows - 1) }) };
    }

    // The stored file's second and last chunk numbered as asked, so that the size measured from the first and the
    // last chunk and the count of chunks disagree with the chunks read in order.
    std::vector<Statement> LastChunkRenumbered(const Grid&, int64_t number, int)
    {
        const int32_t last = Clamped(number);
        if (last == 1)
            return {};
        return { Sql(
            QStringLiteral("UPDATE DATAS SET SEQUENCE_NUMBER = ? WHERE ID_BINARY = %1 AND SEQUENCE_NUMBER = 1").arg(StoredFile()),
            { last }) };
    }

    // The stored file's chunks copied, numbered on from the number: more chunks, and a larger size measured from them.
    std::vector<Statement> ChunksCopied(const Grid&, int64_t number, int)
    {
        return { Sql(QStringLiteral("INSERT INTO DATAS (ID, ID_BINARY, \"TYPE\", DATA, SEQUENCE_NUMBER, CRYPTED)"
                                    " SELECT ID + %1, ID_BINARY, \"TYPE\", DATA, CAST(MAXVALUE(MINVALUE(SEQUENCE_NUMBER"
                                    " + CAST(? AS BIGINT), 2147483647), -2147483648) AS INTEGER), CRYPTED FROM DATAS"
                                    " WHERE ID_BINARY = %2")
                         .arg(CopiedIdentities)
                         .arg(StoredFile()),
            { qlonglong(number) }) };
    }

    // The first column deleted with its cells, their values and its caption, the next column numbered as asked.
    std::vector<Statement> ColumnWithItsCaption(const Grid& grid, int64_t number, int)
    {
        const QString first
            = QStringLiteral("(SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = 1)").arg(GridOf(grid));
        const QString caption = QStringLiteral("(SELECT ID_PROPERTY_CELL FROM \"COLUMNS\" WHERE ID = %1)").arg(first);
        return { Sql(QStringLiteral("DELETE FROM DATAS WHERE ID IN (SELECT ID_DATA FROM CELLS WHERE ID_COLUMN = %1)").arg(first)),
            Sql(QStringLiteral("DELETE FROM CELLS WHERE ID_COLUMN = %1").arg(first)),
            Sql(QStringLiteral("DELETE FROM DATAS WHERE ID = (SELECT ID_DATA FROM PROPERTY_CELLS WHERE ID = %1)").arg(caption)),
            Sql(QStringLiteral("DELETE FROM PROPERTY_CELLS WHERE ID = %1").arg(caption)),
            Sql(QStringLiteral("DELETE FROM \"COLUMNS\" WHERE ID = %1").arg(first)),
            Sql(QStringLiteral("UPDATE \"COLUMNS\" SET SEQUENCE_NUMBER = ? WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = 2")
                    .arg(GridOf(grid)),
                { Clamped(number) }) };
    }

    // A cell's value given a type and bytes of a length that the number gives (its magnitude, up to a chunk), each
    // byte the number's lowest, unciphered; every third time the type is the number itself.
    std::vector<Statement> ValueLengthAndBytes(const Grid& grid, int64_t number, int round)
    {
        const int64_t magnitude = number < 0 ? -number : number;
        const QByteArray bytes(static_cast<int>(std::min(magnitude, LongestValue)), static_cast<char>(number & 0xff));
        const int type = round % 3 == 2 ? Clamped(number) : ValueTypes[round % std::size(ValueTypes)];
        const QString value
            = QStringLiteral("(SELECT C.ID_DATA FROM CELLS C JOIN \"ROWS\" R ON R.ID = C.ID_ROW JOIN \"COLUMNS\" L"
                             " ON L.ID = C.ID_COLUMN WHERE R.ID_GRID = %1 AND R.SEQUENCE_NUMBER = 2"
                             " AND L.SEQUENCE_NUMBER = 2)")
                  .arg(GridOf(grid));
        return { Sql(
            QStringLiteral("UPDATE DATAS SET \"TYPE\" = ?, CRYPTED = 0, DATA = ? WHERE ID = %1").arg(value), { type, bytes }) };
    }

    // An item's count of children set to the number while its children change: a grid item given a second child,
    // a folder made the child of its own child, or a grid item made its own parent.
    std::vector<Statement> ChildrenAndTheirCount(const Grid& grid, int64_t number, int round)
    {
        const int32_t count = Clamped(number);
        const QString item = ItemOf(grid);
        const QString folder = QStringLiteral("(SELECT ID_PARENT FROM KRITEMS WHERE ID = %1)").arg(item);
        switch (round % 3) {
        case 0:
            return { Sql(QStringLiteral("UPDATE KRITEMS SET ID_PARENT = %1 WHERE NAME = 'FDN'").arg(item)),
                Sql(QStringLiteral("UPDATE KRITEMS SET ITEMS = ?, PRIVATE_ITEMS = ? WHERE ID = %1").arg(item),
                    { count, count }) };
        case 1:
            return { Sql(
                QStringLiteral("UPDATE KRITEMS SET ID_PARENT = %1, ITEMS = ? WHERE ID = %2").arg(item, folder), { count }) };
        default:
            return { Sql(QStringLiteral("UPDATE KRITEMS SET ID_PARENT = ID, ITEMS = ? WHERE ID = %1").arg(item), { count }) };
        }
    }

    struct Kind {
        const char* name;
        std::function<std::vector<Statement>(const Grid&, int64_t, int)> make;
    };
    const Kind Kinds[] = {
        { "last row numbered with its item's count", RowAndItsCount },
        { "rows renumbered up to their item's count", RowsAndTheirCount },
        { "stored file's last chunk numbered", LastChunkRenumbered },
        { "stored file's chunks copied on from", ChunksCopied },
        { "first column deleted with its caption, the next numbered", ColumnWithItsCaption },
        { "cell value's type and length with its bytes", ValueLengthAndBytes },
        { "children and their count", ChildrenAndTheirCount },
    };

    // A number the seed draws: any of the type's, one near the rows a table checks one by one, or a small one.
    int64_t Drawn(std::mt19937& random)
    {
        switch (random() % 3) {
        case 0:
            return static_cast<int32_t>(random());
        case 1:
            return std::uniform_int_distribution<int64_t>(1990, 4010)(random);
        default:
            return std::uniform_int_distribution<int64_t>(-3, 5)(random);
        }
    }

} // namespace

std::vector<Change> Generate(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::vector<Change> changes;
    const int kinds = static_cast<int>(std::size(Kinds));
    // A number that would leave the case as it was makes no change, and the next one is tried.
    for (int index = 0; static_cast<int>(changes.size()) < count; ++index) {
        const Kind& kind = Kinds[index % kinds];
        const int round = index / kinds;
        const Grid& grid = Grids[round % std::size(Grids)];
        const int64_t number = round < static_cast<int>(std::size(FixedNumbers)) ? FixedNumbers[round] : Drawn(random);
        std::vector<Statement> statements = kind.make(grid, number, round);
        if (statements.empty())
            continue;
        changes.push_back({ QStringLiteral("%1 %2 (%3, round %4)")
                                .arg(QLatin1String(kind.name))
                                .arg(number)
                                .arg(QLatin1String(grid.name))
                                .arg(round),
            std::move(statements) });
    }
    return changes;
}

bool Apply(const SealedCaseEdits::Queries& queries, const Change& change, QString* reason)
{
    try {
        for (const Statement& statement : change.statements)
            SealedCaseEdits::Execute(queries, statement.text, statement.values);
    } catch (const std::runtime_error& error) {
        *reason = QString::fromStdString(error.what());
        return false;
    }
    return true;
}

} // namespace CoordinatedChanges
