/*
 * Stores awkward byte values in a grid, one row with one cell per value, and checks that reading
 * gives them back unchanged. Values() supplies them, with sizes on both sides of the inline limit;
 * StoreRows() writes them through the database's procedures and returns the row IDs in the same
 * order, so every test pairs values[index] with rowIds[index]. One test reads through the
 * StoredRows statement in batches. The other two select the StoredValueColumns columns directly,
 * row by row, first without and then with a bound on the bytes taken.
 */
#include "model/grid/StoredValueColumns.h"
#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/grid/StoredRows.h"
#include "tests/model/GridFixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVector>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Model::StoredValueColumns::InlineBytes;

QByteArray Bytes(int size, const std::function<char(int)>& byteAt)
{
    QByteArray bytes(size, '\0');
    for (int index = 0; index < size; ++index)
        bytes[index] = byteAt(index);
    return bytes;
}

// One stored value; none stands for NULL.
struct StoredValue {
    // Shown by SCOPED_TRACE, so that a failure names the value it belongs to.
    const char* what;
    std::optional<QByteArray> bytes;
};

// Values as the case keeps them, unenciphered, each read back byte for byte: those up to the inline limit in the
// statement's own result row, longer ones as their blob.
std::vector<StoredValue> Values()
{
    // The factor 7 is odd, so index * 7 + 3 passes through all 256 byte values (3, 10, 17, ...)
    // before it repeats, and a shifted or lost byte shows up in the comparison. 0x80 + index % 128
    // stays between 0x80 and 0xFF, and 0xFF - index % 128 runs down through the same range.
    return {
        { "every byte value", Bytes(256, [](int index) { return char(index); }) },
        { "zero bytes", QByteArray(16, '\0') },
        { "one zero byte", QByteArray(1, '\0') },
        { "no bytes", QByteArray("") },
        { "NULL", std::nullopt },
        { "exactly the inline limit", Bytes(InlineBytes, [](int index) { return char(index * 7 + 3); }) },
        { "one byte more", Bytes(InlineBytes + 1, [](int index) { return char(index * 7 + 3); }) },
        { "the inline limit all at or above 0x80", Bytes(InlineBytes, [](int index) { return char(0x80 + index % 128); }) },
        { "one byte more all at or above 0x80", Bytes(InlineBytes + 1, [](int index) { return char(0xFF - index % 128); }) },
    };
}

class StoredValueColumnsTest : public GridFixture {
protected:
    // One row of one cell per value, in the values' order; the rows' IDs.
    QVector<uint32_t> StoreRows(const std::vector<StoredValue>& values)
    {
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(rootTable_, u"Raw");
        GridPlugin::SetCaptions(grid, { u"Value" });
        GridPlugin::EndRows(grid);
        const int gridId = GridId(grid);
        // The cells refer to their column by ID; with one caption set, the grid is expected to
        // have exactly one.
        const QVariant column = Scalar(*database_, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = ?"), { gridId });
        QVector<uint32_t> rowIds;
        for (const StoredValue& value : values) {
            // The 4 and the final 0 are what the first test expects back as the cell's type and
            // crypted.
            const int dataId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"),
                { -1, 4, value.bytes.value_or(QByteArray()), 0 });
            // NULL takes two steps: the procedure stores empty bytes, and the update then replaces
            // them. This keeps the "NULL" row different from the "no bytes" row, which stays empty
            // but not NULL.
            if (!value.bytes)
                Execute(*database_, QStringLiteral("UPDATE DATAS SET DATA = NULL WHERE ID = ?"), { dataId });
            const int rowId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)"), { gridId, 0 });
            NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)"), { rowId, column, dataId });
            rowIds.append(static_cast<uint32_t>(rowId));
        }
        return rowIds;
    }
};

TEST_F(StoredValueColumnsTest, StoredRowsReadEveryValueBackByteForByte)
{
    const std::vector<StoredValue> values = Values();
    const QVector<uint32_t> rowIds = StoreRows(values);
    // Declared before the query, so that at the end of the test the query is destroyed first and
    // the lock is released after it.
    Platform::AutoCriticalSection guard(database_->GetLock());
    QSqlQuery query = database_->GetQuery();
    // Qt expects this to be chosen before the query is prepared or executed.
    query.setForwardOnly(true);
    Model::Statement::Prepare(query, Model::StoredRows::SelectStatement(), "StoredValueColumnsTest");
    Model::StoredRows::Rows rows;
    // Each pass reads the batch of rows starting at first. The results are merged under their row
    // IDs, so the checks below need not know where one batch ends and the next begins.
    for (int first = 0; first < rowIds.size(); first += Model::StoredRows::RowsPerStatement)
        rows.merge(Model::StoredRows::Read(query, rowIds, first, "StoredValueColumnsTest"));
    for (size_t index = 0; index < values.size(); ++index) {
        SCOPED_TRACE(values[index].what);
        const std::vector<Model::StoredRows::Cell>& cells = rows.at(rowIds[static_cast<int>(index)]);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].type, 4);
        EXPECT_EQ(cells[0].crypted, 0);
        const QByteArray read = cells[0].stored.bytes;
        const QByteArray expected = values[index].bytes.value_or(QByteArray());
        // Has to end the test on a difference: std::mismatch below is given no end for expected
        // and would run past it if read were longer.
        ASSERT_EQ(read.size(), expected.size());
        EXPECT_EQ(read, expected) << "first difference at byte "
                                  << std::mismatch(read.begin(), read.end(), expected.begin()).first - read.begin();
    }
}

// The value comes inline exactly when it has at most InlineBytes bytes, and as its blob otherwise.
TEST_F(StoredValueColumnsTest, ValuesUpToTheLimitComeInlineAndLongerOnesAsTheirBlob)
{
    const std::vector<StoredValue> values = Values();
    const QVector<uint32_t> rowIds = StoreRows(values);
    const QString statement = QStringLiteral("SELECT ") + Model::StoredValueColumns::Select("DATAS.DATA")
        + QStringLiteral(" FROM CELLS JOIN DATAS ON DATAS.ID = CELLS.ID_DATA WHERE CELLS.ID_ROW = ?");
    for (size_t index = 0; index < values.size(); ++index) {
        SCOPED_TRACE(values[index].what);
        QSqlQuery query = Execute(*database_, statement, { rowIds[static_cast<int>(index)] });
        ASSERT_TRUE(query.next());
        const std::optional<QByteArray>& stored = values[index].bytes;
        // Column 0 holds the inline form and column 1 the blob. InlineBytes bytes fill column 0
        // and InlineBytes + 1 fill column 1. Empty bytes count as inline, so column 0 is then
        // empty but not NULL; for a stored NULL both columns are NULL and Bytes() returns nothing.
        const bool inlined = stored && stored->size() <= InlineBytes;
        EXPECT_EQ(!query.value(0).isNull(), inlined);
        EXPECT_EQ(!query.value(1).isNull(), stored && stored->size() > InlineBytes);
        EXPECT_EQ(Model::StoredValueColumns::Bytes(query, 0).bytes, stored.value_or(QByteArray()));
    }
}

// A bounded read takes a value's first bytes, up to the bound, and how many the case stores, whether the value came
// inline or as its blob.
TEST_F(StoredValueColumnsTest, ABoundedReadTakesTheFirstBytesAndTheStoredLength)
{
    // Three times the inline limit, so the sizes around the bound arrive as blobs. Bound - 1 and
    // Bound come back whole, Bound + 1 loses its last byte, and of 40 * Bound only the first
    // fortieth is read.
    constexpr int Bound = 3 * InlineBytes;
    std::vector<StoredValue> values = Values();
    for (const int size : { Bound - 1, Bound, Bound + 1, 40 * Bound })
        values.push_back({ "around the bound", Bytes(size, [](int index) { return char(index * 5 + 1); }) });
    const QVector<uint32_t> rowIds = StoreRows(values);
    const QString statement = QStringLiteral("SELECT ") + Model::StoredValueColumns::Select("DATAS.DATA", QString::number(Bound))
        + QStringLiteral(" FROM CELLS JOIN DATAS ON DATAS.ID = CELLS.ID_DATA WHERE CELLS.ID_ROW = ?");
    for (size_t index = 0; index < values.size(); ++index) {
        const QByteArray stored = values[index].bytes.value_or(QByteArray());
        // The four added values share one description, so the size tells them apart.
        SCOPED_TRACE(std::string(values[index].what) + ", " + std::to_string(stored.size()) + " bytes");
        QSqlQuery query = Execute(*database_, statement, { rowIds[static_cast<int>(index)] });
        ASSERT_TRUE(query.next());
        const Model::StoredValueColumns::Read read = Model::StoredValueColumns::Bytes(query, 0);
        EXPECT_EQ(read.bytes, stored.left(Bound));
        // The full length survives the cut: a value of Bound + 1 bytes gives Bound bytes,
        // storedBytes of Bound + 1 and Cut() true. For NULL both counts are 0 and nothing is cut.
        EXPECT_EQ(read.storedBytes, stored.size());
        EXPECT_EQ(read.Cut(), stored.size() > Bound);
    }
}

} // namespace
