// The plug-in side grid over stand-in host tables: rows in memory, and the one write to the host.

#include "pluginmanager/pluginside/Grid.h"
#include "pluginmanager/pluginside/Folder.h"
#include "tests/pluginmanager/FakeNodeTables.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Each test gets a fresh folder node and folder, but the list of calls is static and outlives
// them, hence the clearing in SetUp.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override { FakeNode::Calls().clear(); }

    // A grid named Calls and its stand-in node.
    PluginManager::Grid MakeGrid()
    {
        PluginManager::Grid grid = folder_.CreateGrid(u"Calls");
        // Creating the grid is itself noted, as "CreateGrid Calls"; clearing it lets tests compare
        // the whole list with what the grid does.
        FakeNode::Calls().clear();
        return grid;
    }
    // The newest child, so in a test that makes a grid per loop turn this is the current one. Call
    // it after MakeGrid: back() of an empty vector is undefined.
    FakeNode& GridNode() { return *folderNode_.children.back(); }

    // The grid's message when Save throws.
    std::string SaveError(PluginManager::Grid& grid)
    {
        try {
            grid.Save();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    FakeNode folderNode_;
    PluginManager::Folder folder_ { &folderNode_.folderTable };
};

const PluginManager::Value Empty;

} // namespace

TEST_F(GridTest, SetCellGrowsTheRowsWithEmptyTexts)
{
    PluginManager::Grid grid = MakeGrid();
    grid.AddColumn(u"Number", 1);
    // With no rows yet, writing row 2 creates rows 0 to 2, and the two skipped ones get an empty
    // value for the one column.
    grid.SetCell(2, 0, PluginManager::Value(int32_t(7)));
    ASSERT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(grid.GetRows()[0], PluginManager::Grid::Row { Empty });
    EXPECT_EQ(grid.GetRows()[1], PluginManager::Grid::Row { Empty });
    EXPECT_EQ(grid.GetRows()[2][0].GetInt(), 7);
    grid.SetCell(0, 0, PluginManager::Value(u"first"));
    EXPECT_EQ(grid.GetRowCount(), 3u);

    try {
        // Rows grow on demand, columns do not: with one column, index 1 is already out of range.
        grid.SetCell(0, 1, Empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "indexCol param is greater then captions count");
    }
}

TEST_F(GridTest, ColumnChangesResizeEveryRow)
{
    PluginManager::Grid grid = MakeGrid();
    grid.SetColumns({ { u"Name", 1 }, { u"Number", 1 } });
    grid.AddRow({ PluginManager::Value(u"Ann"), PluginManager::Value(u"555") });
    grid.AddRow({ PluginManager::Value(u"Bob") });
    // AddRow keeps a short row as it is; the column change below is what pads it, here from 1
    // value to 3.
    EXPECT_EQ(grid.GetRows()[1].size(), 1u);
    grid.AddColumn(u"Date", 8);
    for (const auto& row : grid.GetRows())
        EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(grid.GetRows()[0][2], Empty);
    grid.SetColumns({ { u"Name", 1 } });
    EXPECT_EQ(grid.GetRows()[0], PluginManager::Grid::Row { PluginManager::Value(u"Ann") });
    // Columns do not trim rows added later: the second of these, at index 3, keeps two values
    // under one column.
    grid.AddRows({ {}, { Empty, Empty } });
    EXPECT_EQ(grid.GetRows()[3].size(), 2u);
}

TEST_F(GridTest, AnEmptyGridSavesTheNoDataColumnAndEndsItsRows)
{
    PluginManager::Grid grid = MakeGrid();
    grid.Save();
    // The text has 28 characters, so with the terminator its size is 29 * 2 = 58 bytes.
    EXPECT_EQ(FakeNode::Calls(), (std::vector<std::string> { "SetCaptions There is no data to display./1/58", "EndRows" }));
    ASSERT_EQ(grid.GetColumnCount(), 1u);
    EXPECT_EQ(grid.GetColumns()[0].caption, u"There is no data to display.");
}

TEST_F(GridTest, SaveSendsCaptionsThenEachRowOverTheValuesBytes)
{
    PluginManager::Grid grid = MakeGrid();
    grid.SetColumns({ { u"Name", 1 }, { u"Photo", 5 } });
    grid.AddRow({ PluginManager::Value(u"Ann"), PluginManager::Value(std::vector<uint8_t>()) });
    grid.AddRow({ PluginManager::Value(int32_t(3)), PluginManager::Value(std::vector<uint8_t> { 1, 2 }) });
    grid.Save();
    // A text counts its terminator, so "Ann" is (3 + 1) * 2 = 8 bytes, while a binary value of two
    // bytes is 2. The first number comes from the value and not the column: cells under Photo, a
    // column of type 5, go out as 4.
    EXPECT_EQ(FakeNode::Calls(),
        (std::vector<std::string> {
            "SetCaptions Name/1/10 Photo/5/12", "AddRow 0: 1/8 4/0/null", "AddRow 1: 6/4 4/2", "EndRows" }));
}

// The two cases differ in how the end of the rows is answered: a failure there is added to the
// row's message instead of replacing it.
TEST_F(GridTest, ARefusedRowStopsTheRowsButTheRowsAreStillEnded)
{
    struct Case {
        int32_t endRowsAnswer;
        const char* message;
    };
    for (const Case& item :
        { Case { 1, "Can't set row number 5" }, Case { 0, "Can't set row number 5 and then save grid Calls" } }) {
        TestLog log("grid-refused-row");
        PluginManager::Grid grid = MakeGrid();
        GridNode().refusedRow = 5;
        GridNode().endRowsAnswer = item.endRowsAnswer;
        grid.AddColumn(u"Name", 1);
        for (int i = 0; i < 8; ++i)
            grid.AddRow({ PluginManager::Value(u"row") });
        EXPECT_EQ(SaveError(grid), item.message);
        EXPECT_EQ(GridNode().storedRows.size(), 5u);
        // No row after the refused one; the rows are ended right after it.
        const auto& calls = FakeNode::Calls();
        const auto end = std::find(calls.begin(), calls.end(), "EndRows");
        ASSERT_NE(end, calls.end());
        EXPECT_EQ(*(end - 1), "AddRow 5: 1/8");
        // The refused row is logged when it happens, the outcome when Save gives up.
        EXPECT_EQ(log.Count("Can't set row number 5"), item.endRowsAnswer ? 2u : 1u);
        // With answer 1 the outcome repeats the row's text, hence 2 entries. With answer 0 the
        // longer outcome contains the short text, so the counts of 1 need Count to match whole
        // messages.
        EXPECT_EQ(log.Count(item.message), item.endRowsAnswer ? 2u : 1u);
    }
}

TEST_F(GridTest, AFailedEndOfRowsNamesTheGrid)
{
    TestLog log("grid-failed-end");
    PluginManager::Grid grid = MakeGrid();
    GridNode().endRowsAnswer = 0;
    grid.AddColumn(u"Name", 1);
    grid.AddRow({ PluginManager::Value(u"row") });
    EXPECT_EQ(SaveError(grid), "Can't save grid Calls");
    EXPECT_EQ(log.Count("Can't save grid Calls"), 1u);
}

// The second turn makes EndRows throw as well: the first exception must still be the one that
// reaches the caller, and the later one is just logged.
TEST_F(GridTest, AHostExceptionAtARowPassesUnchangedAfterTheRowsAreEnded)
{
    for (bool endRowsThrows : { false, true }) {
        TestLog log("grid-row-exception");
        PluginManager::Grid grid = MakeGrid();
        GridNode().throwingRow = 3;
        GridNode().endRowsThrows = endRowsThrows;
        grid.AddColumn(u"Name", 1);
        for (int i = 0; i < 6; ++i)
            grid.AddRow({ PluginManager::Value(u"row") });
        EXPECT_EQ(SaveError(grid), "Columns count != records count.");
        EXPECT_EQ(FakeNode::Calls().back(), "EndRows");
        EXPECT_EQ(GridNode().storedRows.size(), 3u);
        EXPECT_EQ(log.CountLinesWith("Error executing Query."), endRowsThrows ? 1u : 0u);
    }
}

TEST_F(GridTest, CaptionsRowsAndTheRowCountAreReadBack)
{
    PluginManager::Grid grid = MakeGrid();
    grid.SetColumns({ { u"Name", 1 }, { u"Number", 1 } });
    grid.AddRow({ PluginManager::Value(u"Ann"), PluginManager::Value(u"") });
    grid.AddRow({ PluginManager::Value(u"Bob"), PluginManager::Value(u"555") });
    grid.Save();
    EXPECT_EQ(grid.ReadRowCount(), 2);
    const auto captions = grid.ReadCaptions();
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[1].caption, u"Number");
    EXPECT_EQ(captions[1].type, 1);
    EXPECT_EQ(grid.ReadRow(1), (PluginManager::Grid::Row { PluginManager::Value(u"Bob"), PluginManager::Value(u"555") }));
    EXPECT_EQ(grid.ReadRow(0), (PluginManager::Grid::Row { PluginManager::Value(u"Ann"), Empty }));

    GridNode().answer = 0;
    try {
        grid.ReadRowCount();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Can't get Row Count");
    }
}
