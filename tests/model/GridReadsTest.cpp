#include "model/CaseTransactions.h"
#include "model/DatabaseModel.h"
#include "tests/model/GridFixture.h"
#include "tests/model/RowCells.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

using GridPlugin::Row;

namespace {

class GridReadsTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid_ = GridPlugin::CreateGrid(rootTable_, u"Calls");
        GridPlugin::SetCaptions(grid_, { u"Number", u"Type", u"Duration" });
        for (int index = 0; index < 3; ++index)
            GridPlugin::AddRow(grid_,
                { GridPlugin::Text(u"+41 " + std::u16string(1, u'0' + index)), GridPlugin::Int(index),
                    GridPlugin::Int(10 * index) },
                index);
        GridPlugin::EndRows(grid_);
        gridId_ = GridId(grid_);
    }
    QList<uint32_t> RowIds(const std::atomic_bool* cancel = nullptr)
    {
        QList<uint32_t> rowIds;
        database_->GridReads().GetRowsForGrid(gridId_, rowIds, cancel);
        return rowIds;
    }
    QStringList Texts(int rowId) { return RowTexts(*database_, static_cast<uint32_t>(rowId)); }
    // Numbered rows without cells up to the count, which the grid's item then counts, as an acquisition's would.
    void GrowGridTo(int rows)
    {
        // Executed as it stands: preparing would rewrite the block's :N.
        database_->Transactions().BeginBulkWrite();
        {
            QSqlQuery add = database_->Transactions().GetKeptTransactionQuery();
            EXPECT_TRUE(add.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER = 4; BEGIN WHILE (N <= %2) DO BEGIN"
                                                " INSERT INTO \"ROWS\" (ID, ID_GRID, SEQUENCE_NUMBER, CHECK_STATE)"
                                                " VALUES (GEN_ID(ROWSGENERATOR, 1), %1, :N, 0); N = N + 1; END END")
                                     .arg(gridId_)
                                     .arg(rows)))
                << add.lastError().text().toStdString();
        }
        database_->Transactions().EndBulkWrite();
        Execute(*database_, QStringLiteral("UPDATE KRITEMS SET ITEMS = ? WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID = ?)"),
            { rows, gridId_ });
    }

    PluginManager::GridCallbacks* grid_ = nullptr;
    int gridId_ = 0;
};

TEST_F(GridReadsTest, RowsComeInTheirSequenceAndStopAtACancel)
{
    const QList<uint32_t> written = RowIds();
    ASSERT_EQ(written.size(), 3);
    // Renumbered rows are read in their new order, not in the order of their IDs.
    Execute(
        *database_, QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = 4 - SEQUENCE_NUMBER WHERE ID_GRID = ?"), { gridId_ });
    EXPECT_EQ(RowIds(), (QList<uint32_t> { written[2], written[1], written[0] }));
    int sequenceNumber = 0;
    EXPECT_TRUE(database_->GridReads().GetRowSequenceNumber(gridId_, static_cast<int>(written[2]), sequenceNumber));
    EXPECT_EQ(sequenceNumber, 1);
    EXPECT_FALSE(database_->GridReads().GetRowSequenceNumber(gridId_ + 1, static_cast<int>(written[2]), sequenceNumber));

    const std::atomic_bool cancelled { true };
    QList<uint32_t> kept { 7 };
    database_->GridReads().GetRowsForGrid(gridId_, kept, &cancelled);
    EXPECT_EQ(kept, QList<uint32_t> { 7 });
}

TEST_F(GridReadsTest, RowsAreReadByTheRangeOfTheirNumbers)
{
    const QList<uint32_t> written = RowIds();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(database_->GridReads().GetRowNumbering(gridId_).count, 3);
    EXPECT_EQ(database_->GridReads().GetRowNumbering(gridId_ + 1).count, 0);
    const auto numbered = [this](int first, int count) { return database_->GridReads().GetRowsNumbered(gridId_, first, count); };
    EXPECT_EQ(numbered(0, 3), QVector<uint32_t>({ written[0], written[1], written[2] }));
    EXPECT_EQ(numbered(1, 1), QVector<uint32_t> { written[1] });
    // Numbers that no row holds read as 0, in their places.
    EXPECT_EQ(numbered(2, 3), QVector<uint32_t>({ written[2], 0, 0 }));
    EXPECT_EQ(numbered(0, 0), QVector<uint32_t> {});

    // Renumbered against the order of their IDs, the first two on one number: the numbers place them, and of
    // two rows on one number the lower ID is read.
    Execute(*database_, QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = IIF(SEQUENCE_NUMBER = 3, 1, 2) WHERE ID_GRID = ?"),
        { gridId_ });
    EXPECT_EQ(numbered(0, 3), QVector<uint32_t>({ written[2], std::min(written[0], written[1]), 0 }));
}

// The count of rows never exceeds the rows the grid holds, whatever numbers a changed or damaged case gives them; rows
// not numbered 1, 2, ... are read in the order of their numbers, none hidden behind another of the same number.
TEST_F(GridReadsTest, RowsNotNumberedOneToTheirCountAreCountedAndReadInTheirOrder)
{
    const QList<uint32_t> written = RowIds();
    ASSERT_EQ(written.size(), 3);
    // Drops the check that a flipped bit on disk passes as well.
    Execute(*database_, QStringLiteral("ALTER TABLE \"ROWS\" ALTER COLUMN SEQUENCE_NUMBER DROP NOT NULL"));
    struct Numbers {
        const char* name;
        // The numbers of the three rows, in the order of their IDs; a null text leaves the number null.
        QStringList numbers;
        bool numbered;
        // The rows in the order read, as indexes into the rows written.
        std::vector<int> order;
        // The rows the grid's item counts, changed with the numbers so that the highest agrees.
        int items = 3;
    };
    const Numbers cases[] = {
        { "as written", { "1", "2", "3" }, true, { 0, 1, 2 } },
        { "reversed", { "3", "2", "1" }, true, { 2, 1, 0 } },
        { "shifted, order kept", { "5", "6", "7" }, false, { 0, 1, 2 } },
        { "last at a billion", { "1", "2", "1000000000" }, false, { 0, 1, 2 } },
        { "one flipped bit far out", { "1", "538976258", "3" }, false, { 0, 2, 1 } },
        { "one flipped bit onto another row's number", { "1", "3", "3" }, false, { 0, 1, 2 } },
        { "two on one number, the count kept", { "1", "1", "3" }, false, { 0, 1, 2 } },
        { "from zero", { "0", "1", "2" }, false, { 0, 1, 2 } },
        { "negative", { "-2", "2", "3" }, false, { 0, 1, 2 } },
        { "null", { QString(), "2", "3" }, false, { 0, 1, 2 } },
        { "last at a billion, its item counting as many", { "1", "2", "1000000000" }, false, { 0, 1, 2 }, 1000000000 },
        { "last at the largest number, its item counting as many", { "1", "2", "2147483647" }, false, { 0, 1, 2 }, 2147483647 },
        { "past the rows checked one by one, its item counting the last", { "2001", "2002", "2003" }, false, { 0, 1, 2 }, 2003 },
        { "the lowest negative and the highest, its item counting the highest", { "-2147483648", "2", "4001" }, false,
            { 0, 1, 2 }, 4001 },
    };
    for (const Numbers& numbers : cases) {
        SCOPED_TRACE(numbers.name);
        Execute(*database_, QStringLiteral("UPDATE KRITEMS SET ITEMS = ? WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID = ?)"),
            { numbers.items, gridId_ });
        for (int index = 0; index < 3; ++index)
            Execute(*database_, QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = ? WHERE ID = ?"),
                { numbers.numbers[index].isNull() ? QVariant(QVariant::Int) : QVariant(numbers.numbers[index].toInt()),
                    written[index] });
        const Model::CaseGridReads::RowNumbering numbering = database_->GridReads().GetRowNumbering(gridId_);
        EXPECT_EQ(numbering.count, 3);
        EXPECT_EQ(numbering.numbered, numbers.numbered);
        QVector<uint32_t> expected;
        for (int index : numbers.order)
            expected.append(written[index]);
        if (!numbering.numbered) {
            EXPECT_EQ(database_->GridReads().GetRowsInOrder(gridId_, 0, 3), expected);
            EXPECT_EQ(database_->GridReads().GetRowsInOrder(gridId_, 1, 3), QVector<uint32_t>({ expected[1], expected[2], 0 }));
        } else {
            EXPECT_EQ(database_->GridReads().GetRowsNumbered(gridId_, 0, 3), expected);
        }
    }
}

// The records the engine has read for this thread's attachment so far.
qint64 RecordReads(Model::DatabaseModel& database)
{
    return Scalar(database,
        QStringLiteral(
            "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
            " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        .toLongLong();
}

// A big grid's count is its highest number, checked at the ends of its numbers only: its table's first show reads a
// few hundred of its rows, whatever its size. A row without a number in the middle has the rows counted.
TEST_F(GridReadsTest, ABigGridIsCountedFromTheEndsOfItsNumbers)
{
    constexpr int Rows = 6000;
    constexpr int FewHundred = 1000;
    GrowGridTo(Rows);
    const qint64 before = RecordReads(*database_);
    Model::CaseGridReads::RowNumbering numbering = database_->GridReads().GetRowNumbering(gridId_);
    EXPECT_LT(RecordReads(*database_) - before, FewHundred);
    EXPECT_EQ(numbering.count, Rows);
    EXPECT_TRUE(numbering.numbered);

    Execute(*database_, QStringLiteral("ALTER TABLE \"ROWS\" ALTER COLUMN SEQUENCE_NUMBER DROP NOT NULL"));
    Execute(*database_, QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = NULL WHERE ID_GRID = ? AND SEQUENCE_NUMBER = ?"),
        { gridId_, Rows / 2 });
    numbering = database_->GridReads().GetRowNumbering(gridId_);
    EXPECT_EQ(numbering.count, Rows);
    EXPECT_FALSE(numbering.numbered);
}

// The one shape the check of a big grid's ends cannot tell from a whole grid: rows numbered 1 to 250 and N - 249 to N
// with the item counting N. The file holds no more rows than its size allows, so a count past that is not believed: the
// rows are counted and shown in the order of their numbers. Up to it, the table has N rows, those between the ends
// empty.
TEST_F(GridReadsTest, AGridMissingItsMiddleIsBelievedOnlyUpToTheRowsTheFileCanHold)
{
    constexpr int Rows = 500;
    constexpr int EndRows = 250;
    GrowGridTo(Rows);
    const QList<uint32_t> written = RowIds();
    ASSERT_EQ(written.size(), Rows);
    const auto fileBound = [this] { return QFileInfo(database_->GetDatabasePath()).size() / 16; };
    int highest = Rows;
    // The rows past the first ends move up together, so that the last holds the item's count.
    const auto numberUpTo = [&](int last) {
        Execute(*database_,
            QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = SEQUENCE_NUMBER + ? WHERE ID_GRID = ? AND SEQUENCE_NUMBER > ?"),
            { last - highest, gridId_, EndRows });
        Execute(*database_, QStringLiteral("UPDATE KRITEMS SET ITEMS = ? WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID = ?)"),
            { last, gridId_ });
        highest = last;
    };
    for (const qint64 beyond : { qint64(0), qint64(1) }) {
        SCOPED_TRACE(beyond ? "one number past what the file can hold" : "at what the file can hold");
        // The changes may take pages of their own: numbered again until the file's size stays.
        for (int round = 0; round < 5 && highest != fileBound() + beyond; ++round)
            numberUpTo(static_cast<int>(fileBound() + beyond));
        ASSERT_EQ(highest, fileBound() + beyond);
        const int last = highest;

        const Model::CaseGridReads::RowNumbering numbering = database_->GridReads().GetRowNumbering(gridId_);
        if (beyond) {
            EXPECT_EQ(numbering.count, Rows);
            EXPECT_FALSE(numbering.numbered);
            const QVector<uint32_t> inOrder = database_->GridReads().GetRowsInOrder(gridId_, 0, Rows);
            EXPECT_EQ(inOrder, QVector<uint32_t>(written.begin(), written.end()));
        } else {
            EXPECT_EQ(numbering.count, last);
            EXPECT_TRUE(numbering.numbered);
            EXPECT_EQ(
                database_->GridReads().GetRowsNumbered(gridId_, EndRows - 1, 2), QVector<uint32_t>({ written[EndRows - 1], 0 }));
            EXPECT_EQ(database_->GridReads().GetRowsNumbered(gridId_, last - EndRows - 1, 2),
                QVector<uint32_t>({ 0, written[EndRows] }));
        }
    }
}

// A table's first show reads the count and the rows in view on the GUI thread; each transaction's commit there is a
// wait on the disk, so each of these reads, whatever statements it runs, costs one.
TEST_F(GridReadsTest, EachReadOfATablesFirstShowCostsOneTransaction)
{
    // The transactions started so far; its own read starts one.
    const auto transactions
        = [this] { return Scalar(*database_, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")).toLongLong(); };
    const struct {
        const char* read;
        int rows;
        // Of the grid, and of the page of its first rows read before.
        std::function<void(Model::CaseGridReads&, int, const QVector<uint32_t>&)> run;
    } cases[] = {
        { "a small grid's count", 3,
            [](Model::CaseGridReads& reads, int grid, const QVector<uint32_t>&) { reads.GetRowNumbering(grid); } },
        { "a big grid's count", 6000,
            [](Model::CaseGridReads& reads, int grid, const QVector<uint32_t>&) { reads.GetRowNumbering(grid); } },
        { "the cells of a page of rows", 6000,
            [](Model::CaseGridReads& reads, int, const QVector<uint32_t>& page) { reads.GetRowsCells(page); } },
    };
    int rows = 3;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.read);
        if (row.rows > rows)
            GrowGridTo(rows = row.rows);
        const QVector<uint32_t> page = database_->GridReads().GetRowsNumbered(gridId_, 0, 40);
        // The engine's count is the whole file's: a transaction of the engine's own may fall between the two reads
        // now and then, never one fewer. The fewest of a few tries is the read's.
        qint64 fewest = std::numeric_limits<qint64>::max();
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 before = transactions();
            row.run(database_->GridReads(), gridId_, page);
            fewest = std::min(fewest, transactions() - before);
        }
        EXPECT_EQ(fewest, 2);
    }
}

TEST_F(GridReadsTest, CountsRowsOfATableWithOrWithoutACondition)
{
    EXPECT_EQ(database_->GetRowsInTable(QStringLiteral("\"ROWS\""), QString()), 3u);
    EXPECT_EQ(database_->GetRowsInTable(QStringLiteral("CELLS"), QString()), 9u);
    const uint32_t values = database_->GetRowsInTable(QStringLiteral("DATAS"), QStringLiteral("WHERE ID_BINARY = -1"));
    EXPECT_EQ(values, database_->GetRowsInTable(QStringLiteral("DATAS"), QString()));
    EXPECT_EQ(database_->GetRowsInTable(QStringLiteral("DATAS"), QStringLiteral("WHERE ID_BINARY = 5")), 0u);
}

TEST_F(GridReadsTest, CaptionThatIsNoTextKeepsItsColumn)
{
    Execute(*database_,
        QStringLiteral("UPDATE DATAS SET \"TYPE\" = 6 WHERE ID = (SELECT P.ID_DATA FROM \"COLUMNS\" C"
                       " JOIN PROPERTY_CELLS P ON P.ID = C.ID_PROPERTY_CELL WHERE C.ID_GRID = ? AND C.SEQUENCE_NUMBER = 2)"),
        { gridId_ });
    QStringList captions;
    database_->GridReads().GetCaptionsForGrid(gridId_, captions);
    EXPECT_EQ(captions, (QStringList { "Number", "", "Duration" }));
}

TEST_F(GridReadsTest, CellsComeInColumnOrderWithTheirIds)
{
    // A row whose cells were stored in the column order 2, 1, 3.
    QList<int> columns;
    QSqlQuery query = Execute(
        *database_, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = ? ORDER BY SEQUENCE_NUMBER"), { gridId_ });
    while (query.next())
        columns.append(query.value(0).toInt());
    const int rowId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)"), { gridId_, 0 });
    for (int column : { 1, 0, 2 }) {
        const int value = 100 + column;
        const int dataId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"),
            { -1, 6, QByteArray(reinterpret_cast<const char*>(&value), 4), 0 });
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)"), { rowId, columns[column], dataId });
    }
    EXPECT_EQ(Texts(rowId), (QStringList { "100", "101", "102" }));

    const QList<uint32_t> rowIds = RowIds();
    const std::vector<Model::RowCellsRead::Cell> cells = RowCells(*database_, rowIds[0]);
    ASSERT_EQ(cells.size(), 3u);
    const int cellId = static_cast<int>(cells[2].cellId);
    EXPECT_EQ(database_->GridReads().GetRowIdByCellId(cellId), static_cast<int>(rowIds[0]));
    EXPECT_EQ(database_->GridReads().GetRowIdByCellId(cellId + 1000), -1);

    QByteArray bytes("untouched");
    EXPECT_EQ(database_->GridReads().GetCellData(cellId, bytes), 6);
    EXPECT_EQ(bytes, QByteArray(4, '\0'));
    QByteArray kept("untouched");
    EXPECT_EQ(database_->GridReads().GetCellData(cellId + 1000, kept), 0);
    EXPECT_EQ(kept, QByteArray("untouched"));
}

} // namespace
