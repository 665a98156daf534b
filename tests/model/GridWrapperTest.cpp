#include "model/grid/GridWrapper.h"
#include "model/DatabaseModel.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/GridRowStatements.h"
#include "model/threads/WriteStop.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "tests/model/GridFixture.h"
#include "tests/model/RowCells.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using GridPlugin::Cell;
using GridPlugin::Row;

namespace {

template <typename T> Cell Fixed(int32_t type, const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return { type, bytes };
}

std::vector<uint8_t> PngBytes()
{
    const QByteArray png = PngPicture();
    return std::vector<uint8_t>(png.begin(), png.end());
}

// A cipher that fails from its n-th encryption on, to break a row in the middle.
class FailingCipher : public FakeCellCipher {
public:
    explicit FailingCipher(int successes)
        : successes_(successes)
    {
    }
    int EncryptFinalBlock(const unsigned char* in, int size, unsigned char* out) override
    {
        return successes_-- > 0 ? FakeCellCipher::EncryptFinalBlock(in, size, out) : -1;
    }

private:
    int successes_;
};

class GridWrapperTest : public GridFixture {
protected:
    // The display texts of the stored rows, read back for the table views.
    std::vector<std::vector<QString>> StoredTexts(PluginManager::GridCallbacks* grid)
    {
        QList<uint32_t> rowIds;
        database_->GridReads().GetRowsForGrid(GridId(grid), rowIds, nullptr);
        std::vector<std::vector<QString>> texts;
        for (uint32_t rowId : rowIds) {
            const QStringList row = RowTexts(*database_, rowId);
            texts.emplace_back(row.begin(), row.end());
        }
        return texts;
    }
    // Adds the row with a cipher that fails at its given value: the add throws and leaves no value and no item count
    // behind.
    void ExpectRowRefusedWithoutTrace(PluginManager::GridCallbacks* grid, const Row& row, int index, int successes)
    {
        const int dataBefore = Count(QStringLiteral("SELECT COUNT(*) FROM DATAS"));
        const int itemsBefore = Count(QStringLiteral("SELECT ITEMS FROM KRITEMS WHERE MEANING = 5"));
        Model::DatabaseCryptor::Instance().SetCipher(std::make_shared<FailingCipher>(successes));
        EXPECT_THROW(GridPlugin::AddRow(grid, row, index), std::runtime_error);
        Model::DatabaseCryptor::Instance().SetCipher(std::make_shared<FakeCellCipher>());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS")), dataBefore);
        EXPECT_EQ(Count(QStringLiteral("SELECT ITEMS FROM KRITEMS WHERE MEANING = 5")), itemsBefore);
    }
    int CellForeignKeys()
    {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME STARTING WITH 'FK_CELLS_'"));
    }
};

TEST_F(GridWrapperTest, PluginWritesEveryValueKindAndTheTablesShowIt)
{
    EnsureGuiApplication();
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Everything");
    const std::vector<std::u16string> captions { u"Text", u"Rich", u"Rich 3", u"Binary", u"Picture", u"Int", u"Double", u"Date",
        u"Int64" };
    GridPlugin::SetCaptions(grid, captions);
    const std::vector<Row> rows {
        { GridPlugin::Text(u"Пример 😀"), { 2, GridPlugin::Text(u"<b>rich</b>").bytes }, { 3, GridPlugin::Text(u"x").bytes },
            { 4, { 1, 2, 3 } }, { 5, PngBytes() }, GridPlugin::Int(-42), Fixed<double>(7, 0.1),
            Fixed(8, PluginManager::DateTime(2014, 2, 13, 10, 0, 19)), Fixed<int64_t>(11, -1) },
        { GridPlugin::Text(u"second"), { 2, {} }, { 3, {} }, { 4, {} }, { 5, {} }, GridPlugin::Int(7),
            Fixed<double>(7, 1234567.0), Fixed(8, PluginManager::DateTime()), Fixed<int64_t>(11, 1LL << 40) },
    };
    for (size_t index = 0; index < rows.size(); ++index)
        GridPlugin::AddRow(grid, rows[index], static_cast<int>(index));
    GridPlugin::EndRows(grid);

    QStringList storedCaptions;
    database_->GridReads().GetCaptionsForGrid(GridId(grid), storedCaptions);
    EXPECT_EQ(storedCaptions, (QStringList { "Text", "Rich", "Rich 3", "Binary", "Picture", "Int", "Double", "Date", "Int64" }));
    const std::vector<std::vector<QString>> expected {
        { QString::fromUtf8("Пример 😀"), "Data >>", "Data >>", "[BINARY DATA]", "", "-42", "0.1", "02/13/2014 10:00:19", "-1" },
        { QStringLiteral("second"), "", "", "", "", "7", "1.23457e+06", "", "1099511627776" },
    };
    EXPECT_EQ(StoredTexts(grid), expected);

    // Every value is a DATAS row of its own type, enciphered whole.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS D JOIN CELLS C ON C.ID_DATA = D.ID WHERE D.CRYPTED = 6")), 18);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS D JOIN CELLS C ON C.ID_DATA = D.ID WHERE D.\"TYPE\" = 8")), 2);
    EXPECT_EQ(StoredHash(grid), HashOf(rows));
    EXPECT_EQ(CellForeignKeys(), 3);
}

TEST_F(GridWrapperTest, RowWithTheWrongNumberOfCellsIsRefusedWhole)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Contacts");
    GridPlugin::SetCaptions(grid, { u"Name", u"Phone", u"E-mail" });
    const Row two { GridPlugin::Text(u"Ann"), GridPlugin::Text(u"+41") };
    try {
        GridPlugin::AddRow(grid, two, 0);
        FAIL() << "a short row was stored";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Columns count != records count.");
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 0);
    EXPECT_TRUE(LogHas("[ERROR] GridWrapper::SetRowEventHandler -> Columns count != records count."));

    // The plug-in carries on with good rows; the hash covers only them.
    const Row three { GridPlugin::Text(u"Ann"), GridPlugin::Text(u"+41"), GridPlugin::Text(u"ann@example.org") };
    GridPlugin::AddRow(grid, three, 1);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 1);
    EXPECT_EQ(StoredHash(grid), HashOf({ three }));
}

// Every row holds one cell per column, which validation checks: captions the plug-in sends once the grid has rows are
// refused through the entry's result, nothing of them is stored, and the case the plug-in wrote still passes the check.
// Captions sent in several calls before any row all count.
TEST_F(GridWrapperTest, CaptionsAfterRowsAreRefusedAndTheCaseStaysValid)
{
    const auto setCaptions = [](PluginManager::GridCallbacks* grid, const char16_t* caption) {
        const PluginManager::CaptionData data { 1, caption,
            static_cast<int32_t>(2 * (std::char_traits<char16_t>::length(caption) + 1)) };
        return grid->SetCaptions(grid->Node.UserData, &data, 1);
    };
    const Row one { GridPlugin::Text(u"Ann"), GridPlugin::Text(u"+41") };
    struct Moment {
        const char* name;
        // Writes the grid up to the moment the late caption comes; the rows end after it.
        std::function<void(PluginManager::GridCallbacks*)> before;
        int rows;
    };
    const Moment moments[] = {
        { "after the rows ended",
            [&](PluginManager::GridCallbacks* grid) {
                GridPlugin::AddRow(grid, one, 0);
                GridPlugin::EndRows(grid);
            },
            1 },
        { "between rows", [&](PluginManager::GridCallbacks* grid) { GridPlugin::AddRow(grid, one, 0); }, 1 },
        { "after a second series",
            [&](PluginManager::GridCallbacks* grid) {
                GridPlugin::AddRow(grid, one, 0);
                GridPlugin::EndRows(grid);
                GridPlugin::AddRow(grid, one, 0);
                GridPlugin::EndRows(grid);
            },
            2 },
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        auto* grid = GridPlugin::CreateGrid(rootTable_, u"Calls");
        ASSERT_EQ(setCaptions(grid, u"Number"), 1);
        ASSERT_EQ(setCaptions(grid, u"Name"), 1);
        moment.before(grid);
        EXPECT_EQ(setCaptions(grid, u"Late"), 0);
        GridPlugin::EndRows(grid);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"COLUMNS\" WHERE ID_GRID = ?"), { GridId(grid) }), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\" WHERE ID_GRID = ?"), { GridId(grid) }), moment.rows);
        EXPECT_TRUE(LogHas("[ERROR] GridWrapper::SetCaptions -> the grid"));
        std::atomic_bool ok(true);
        std::atomic_bool cancel(false);
        EXPECT_NO_THROW(database_->ValidateUnhashedRecords(&ok, &cancel));
        EXPECT_TRUE(ok);
    }
}

TEST_F(GridWrapperTest, EndRowsWithoutRowsStoresNoHash)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Empty");
    GridPlugin::SetCaptions(grid, { u"Name" });
    GridPlugin::EndRows(grid);
    EXPECT_TRUE(Scalar(*database_, QStringLiteral("SELECT HASH FROM GRIDS WHERE ID=?"), { GridId(grid) }).isNull());
    // Nor does a series whose only row was refused, which the plug-in ends all the same.
    ExpectRowRefusedWithoutTrace(grid, { GridPlugin::Text(u"Ann") }, 0, 0);
    GridPlugin::EndRows(grid);
    EXPECT_TRUE(Scalar(*database_, QStringLiteral("SELECT HASH FROM GRIDS WHERE ID=?"), { GridId(grid) }).isNull());

    // A second EndRows after a finished series leaves the series' hash alone.
    const Row row { GridPlugin::Text(u"Ann") };
    GridPlugin::AddRow(grid, row, 0);
    GridPlugin::EndRows(grid);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(StoredHash(grid), HashOf({ row }));
}

TEST_F(GridWrapperTest, RowFailingHalfwayLeavesNothingAndTheHashCoversTheStoredRows)
{
    EnsureGuiApplication();
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Calls");
    GridPlugin::SetCaptions(grid, { u"Number", u"Duration", u"Note" });
    const Row first { GridPlugin::Text(u"+41 1"), GridPlugin::Int(10), GridPlugin::Text(u"a") };
    const Row broken { GridPlugin::Text(u"+41 2"), GridPlugin::Int(20), GridPlugin::Text(u"b") };
    const Row last { GridPlugin::Text(u"+41 3"), GridPlugin::Int(30), GridPlugin::Text(u"c") };
    GridPlugin::AddRow(grid, first, 0);
    // The second cell of the row cannot be enciphered: its row, first value and cell were stored already.
    ExpectRowRefusedWithoutTrace(grid, broken, 1, 1);

    GridPlugin::AddRow(grid, last, 2);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(StoredTexts(grid), (std::vector<std::vector<QString>> { { "+41 1", "10", "a" }, { "+41 3", "30", "c" } }));
    EXPECT_EQ(Count(QStringLiteral("SELECT MAX(SEQUENCE_NUMBER) FROM \"ROWS\"")), 2);
    EXPECT_EQ(StoredHash(grid), HashOf({ first, last }));
}

TEST_F(GridWrapperTest, AStopOfTheRunEndsTheRowsAndTheHashCoversThoseStored)
{
    std::atomic_bool stop { false };
    const Model::ScopedWriteStop heedStop(stop);
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Messages");
    GridPlugin::SetCaptions(grid, { u"Text" });
    const Row first { GridPlugin::Text(u"one") };
    const Row second { GridPlugin::Text(u"two") };
    GridPlugin::AddRow(grid, first, 0);
    GridPlugin::AddRow(grid, second, 1);
    stop = true;
    // The plug-in's save of all its rows meets the stop at the next row, and ends the rows as it does after a failure.
    EXPECT_THROW(GridPlugin::AddRow(grid, { GridPlugin::Text(u"three") }, 2), PluginManager::AbortException);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(StoredTexts(grid), (std::vector<std::vector<QString>> { { "one" }, { "two" } }));
    EXPECT_EQ(StoredHash(grid), HashOf({ first, second }));
}

TEST_F(GridWrapperTest, RowWiderThanOneStatementIsStoredWholeInColumnOrderOrNotAtAll)
{
    EnsureGuiApplication();
    const int columns = 2 * Model::GridRowStatements::CellsPerStatement + 5;
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Wide");
    std::vector<std::u16string> captions;
    for (int column = 0; column < columns; ++column)
        captions.push_back(u"C" + QString::number(column).toStdU16String());
    GridPlugin::SetCaptions(grid, captions);
    auto rowOf = [&](const QString& stem) {
        Row row;
        std::vector<QString> texts;
        for (int column = 0; column < columns; ++column) {
            texts.push_back(stem + QString::number(column));
            row.push_back(GridPlugin::Text(texts.back().toStdU16String()));
        }
        return std::make_pair(row, texts);
    };
    const auto [first, firstTexts] = rowOf(QStringLiteral("a"));
    const auto [broken, brokenTexts] = rowOf(QStringLiteral("b"));
    const auto [last, lastTexts] = rowOf(QStringLiteral("c"));
    GridPlugin::AddRow(grid, first, 0);
    // The row and its first statement's cells are stored when a value of the second cannot be enciphered.
    ExpectRowRefusedWithoutTrace(grid, broken, 1, Model::GridRowStatements::CellsPerStatement + 2);

    GridPlugin::AddRow(grid, last, 2);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(StoredTexts(grid), (std::vector<std::vector<QString>> { firstTexts, lastTexts }));
    EXPECT_EQ(StoredHash(grid), HashOf({ first, last }));
    // Cells and values take their IDs in column order, as one statement per value and cell gave them.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CELLS C JOIN \"COLUMNS\" K ON K.ID = C.ID_COLUMN"
                                   " JOIN CELLS P ON P.ID_ROW = C.ID_ROW JOIN \"COLUMNS\" Q ON Q.ID = P.ID_COLUMN"
                                   " WHERE Q.SEQUENCE_NUMBER < K.SEQUENCE_NUMBER AND (P.ID > C.ID OR P.ID_DATA > C.ID_DATA)")),
        0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CELLS")), 2 * columns);
}

TEST_F(GridWrapperTest, RowsWithoutEndRowsAreCommittedByTheNextGridWhichHashesOnlyItsOwnCells)
{
    // Another thread has a connection of its own: it sees the rows only once they are committed.
    auto rowsSeenElsewhere = [this] {
        int rows = -1;
        std::thread reader([&] {
            rows = Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\""));
            database_->CloseThreadConnection();
        });
        reader.join();
        return rows;
    };
    auto* abandoned = GridPlugin::CreateGrid(rootTable_, u"Aborted");
    GridPlugin::SetCaptions(abandoned, { u"Name" });
    const Row stray { GridPlugin::Text(u"never hashed") };
    GridPlugin::AddRow(abandoned, stray, 0);
    GridPlugin::AddRow(abandoned, stray, 1);
    EXPECT_EQ(rowsSeenElsewhere(), 0);

    auto* next = GridPlugin::CreateGrid(rootTable_, u"Next");
    EXPECT_EQ(rowsSeenElsewhere(), 2);
    GridPlugin::SetCaptions(next, { u"Name" });
    const Row row { GridPlugin::Text(u"Ann") };
    GridPlugin::AddRow(next, row, 0);
    GridPlugin::EndRows(next);
    EXPECT_EQ(StoredHash(next), HashOf({ row }));
    EXPECT_EQ(StoredHash(abandoned), "");
    EXPECT_EQ(CellForeignKeys(), 3);
}

// A grid's rows commit a group at a time, so that the commit at the end of the rows, or at a stop inside them, never
// has more than a group's pages to write; the hash stored at the end covers every row of every group.
TEST_F(GridWrapperTest, RowsCommitInGroupsOfBoundedRowsOrBytes)
{
    const int bigCellUnits = static_cast<int>(Model::GridWrapper::BytesPerCommit / 2 / 3) + 1;
    const struct {
        const char* name;
        int rows;
        Row row;
        int committed; // the rows another connection sees before the end, with one row more written
    } cases[] = {
        { "small rows", Model::GridWrapper::RowsPerCommit, { GridPlugin::Text(u"Ann") }, Model::GridWrapper::RowsPerCommit },
        { "rows of big values", 3, { GridPlugin::Text(std::u16string(static_cast<size_t>(bigCellUnits), u'x')) }, 3 },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto* grid = GridPlugin::CreateGrid(rootTable_, QString::fromLatin1(item.name).toStdU16String());
        GridPlugin::SetCaptions(grid, { u"Name" });
        const std::vector<Row> rows(static_cast<size_t>(item.rows + 1), item.row);
        for (int index = 0; index <= item.rows; ++index)
            GridPlugin::AddRow(grid, rows[static_cast<size_t>(index)], index);
        const auto seenElsewhere = [this, grid] {
            int seen = -1;
            std::thread reader([&] {
                seen = Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\" WHERE ID_GRID = %1").arg(GridId(grid)));
                database_->CloseThreadConnection();
            });
            reader.join();
            return seen;
        };
        EXPECT_EQ(seenElsewhere(), item.committed);
        GridPlugin::EndRows(grid);
        EXPECT_EQ(seenElsewhere(), item.rows + 1);
        EXPECT_EQ(StoredHash(grid), HashOf(rows));
    }
}

TEST_F(GridWrapperTest, RowsOfAWorkerThreadAreCommittedWhenItsConnectionCloses)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Worker");
    GridPlugin::SetCaptions(grid, { u"Name" });
    std::thread worker([&] {
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"Ann") }, 0);
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"Bob") }, 1);
        database_->CloseThreadConnection();
    });
    worker.join();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 2);
}

TEST_F(GridWrapperTest, RowsWithoutEndRowsAreKeptWhenTheCaseCloses)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Aborted");
    GridPlugin::SetCaptions(grid, { u"Name" });
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"Ann") }, 0);
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"Bob") }, 1);
    root_.reset();
    const QString path = database_->GetDatabasePath();
    database_->Close();
    ASSERT_TRUE(database_->Open(path, 9));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CELLS")), 2);
}

TEST_F(GridWrapperTest, RowsGoOnInANewTransactionAfterAnotherStatementEndedTheirs)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Interrupted");
    GridPlugin::SetCaptions(grid, { u"Name" });
    const std::vector<Row> rows { { GridPlugin::Text(u"Ann") }, { GridPlugin::Text(u"Bob") } };
    GridPlugin::AddRow(grid, rows[0], 0);
    // The plug-in renames the grid between two rows: that statement commits the rows so far.
    grid->Node.SetName(grid->Node.UserData, u"Renamed");
    GridPlugin::AddRow(grid, rows[1], 1);
    GridPlugin::EndRows(grid);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 2);
    EXPECT_EQ(StoredHash(grid), HashOf(rows));
}

TEST_F(GridWrapperTest, GridsUnderFoldersAreListedByTheirNodeType)
{
    auto* contacts = GridPlugin::CreateGrid(rootTable_, u"Phonebook");
    auto* hidden = GridPlugin::CreateGrid(rootTable_, u"Plain file");
    hidden->Node.SetType(hidden->Node.UserData, 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS WHERE ICON = 4 AND MEANING = 5 AND DATATYPE = 9")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM GRIDS")), 2);

    PluginManager::ChildData* children = nullptr;
    ASSERT_EQ(rootTable_->GetChildren(rootTable_->Node.UserData, &children), 1);
    EXPECT_EQ(children[0].meaning, 5);
    auto* listed = static_cast<PluginManager::GridCallbacks*>(children[0].table);
    EXPECT_EQ(GridId(listed), GridId(contacts));
    EXPECT_NE(listed, contacts);

    // The host's own walk sees every grid, whatever its type.
    Model::FolderWrapper stored(database_.get(), nullptr);
    stored.SetID(root_->GetID());
    const auto nodes = stored.GetSubNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(nodes[0]->IsGrid());
    EXPECT_EQ(static_cast<int>(nodes[1]->GetID()), GridId(hidden));
}

} // namespace
