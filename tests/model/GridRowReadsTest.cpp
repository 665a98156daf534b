#include "model/grid/GridRowReads.h"
#include "model/DatabaseModel.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/StoredRows.h"
#include "model/grid/StoredValueColumns.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/pluginside/Value.h"
#include "tests/model/GridFixture.h"

#include <gtest/gtest.h>

#include <QVector>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PluginManager::Value;

int StoredSize(int size)
{
    const std::vector<uint8_t> zeros(static_cast<size_t>(size));
    return Model::DatabaseCryptor::Encrypt(Model::DatabaseCryptor::Crypt_Final, zeros.data(), size).size();
}

std::vector<uint8_t> Pattern(int size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<uint8_t>(index * 7 + 3);
    return bytes;
}

GridPlugin::Cell CellOf(const Value& value)
{
    return { value.GetType(), value.GetData() };
}

// Every kind of cell a plug-in stores, each as its bytes must come back.
std::vector<GridPlugin::Cell> CellKinds()
{
    std::vector<uint8_t> everyByte(256);
    for (size_t index = 0; index < everyByte.size(); ++index)
        everyByte[index] = static_cast<uint8_t>(index);
    Value text2;
    text2.SetText2(u"Grüße \U0001F600 \U0001D11E");
    // The longest value stored within the bytes read inline, and the shortest stored beyond them.
    int inlined = Model::StoredValueColumns::InlineBytes;
    while (StoredSize(inlined) > Model::StoredValueColumns::InlineBytes)
        --inlined;
    int beyond = inlined + 1;
    while (StoredSize(beyond) <= Model::StoredValueColumns::InlineBytes)
        ++beyond;
    Value picture;
    picture.SetPicture(Pattern(beyond));
    return {
        CellOf(Value(u"\U0001F4F1 call me \U00020BB7")), // texts of 4-byte UTF-8 characters
        CellOf(text2),
        CellOf(Value(u"")), // the empty text: its terminator alone
        { PluginManager::ValueText, {} }, // no value at all
        CellOf(Value(everyByte)),
        CellOf(Value(Pattern(inlined))),
        CellOf(picture),
        CellOf(Value(PluginManager::DateTime(2024, 2, 29, 23, 59, 58, 999))),
        CellOf(Value(int32_t(-2147483647 - 1))),
        CellOf(Value(int64_t(9007199254740993))),
        CellOf(Value(-0.1)),
    };
}

class GridRowReadsTest : public GridFixture {
protected:
    // A grid of `rows` rows of every kind, each row's cells turned by its index so that every kind stands in
    // every column; returns the rows as written, and keeps their IDs in the order of their sequence.
    std::vector<GridPlugin::Row> WriteGrid(int rows, const std::vector<GridPlugin::Cell>& kinds = CellKinds())
    {
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(rootTable_, u"Kinds");
        GridPlugin::SetCaptions(grid, std::vector<std::u16string>(kinds.size(), u"Column"));
        std::vector<GridPlugin::Row> written;
        for (int row = 0; row < rows; ++row) {
            GridPlugin::Row cells;
            for (size_t column = 0; column < kinds.size(); ++column)
                cells.push_back(kinds[(column + static_cast<size_t>(row)) % kinds.size()]);
            GridPlugin::AddRow(grid, cells, row);
            written.push_back(cells);
        }
        GridPlugin::EndRows(grid);
        QList<uint32_t> rowIds;
        database_->GridReads().GetRowsForGrid(GridId(grid), rowIds, nullptr);
        rowIds_ = QVector<uint32_t>(rowIds.begin(), rowIds.end());
        return written;
    }

    static void ExpectRow(const std::vector<Model::GridRowReads::Cell>& read, const GridPlugin::Row& written, int row)
    {
        ASSERT_EQ(read.size(), written.size()) << "row " << row;
        for (size_t column = 0; column < read.size(); ++column) {
            const QByteArray bytes = read[column].bytes;
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), written[column].bytes)
                << "row " << row << " column " << column;
            EXPECT_EQ(read[column].type, written[column].type) << "row " << row << " column " << column;
        }
    }

    QVector<uint32_t> rowIds_;
};

TEST_F(GridRowReadsTest, EveryKindOfValueComesBackInTheTablesRowOrder)
{
    // More rows than several statements read, the last statement short.
    const int rows = 2 * Model::StoredRows::RowsPerStatement + 3;
    const std::vector<GridPlugin::Row> written = WriteGrid(rows);
    ASSERT_EQ(rowIds_.size(), rows);
    // The table shows the rows in another order than they were written: every third first, then the rest.
    QVector<uint32_t> tableOrder;
    std::vector<GridPlugin::Row> expected;
    for (int start : { 0, 1, 2 }) {
        for (int row = start; row < rows; row += 3) {
            tableOrder.append(rowIds_[row]);
            expected.push_back(written[static_cast<size_t>(row)]);
        }
    }
    const int columns = static_cast<int>(written[0].size());

    Model::GridRowReads reads(*database_);
    for (int index = 0; index < rows; ++index)
        ExpectRow(reads.Read(tableOrder, index, columns), expected[static_cast<size_t>(index)], index);
    // A reader that jumps back and forth gets the same rows.
    for (int index : { rows - 1, 0, Model::StoredRows::RowsPerStatement, 1 })
        ExpectRow(reads.Read(tableOrder, index, columns), expected[static_cast<size_t>(index)], index);
    EXPECT_TRUE(reads.IsRunning());
}

TEST_F(GridRowReadsTest, RowIsCutOrPaddedToTheColumnsAndFailsAlone)
{
    const std::vector<GridPlugin::Row> written = WriteGrid(3);
    const int columns = static_cast<int>(written[0].size());
    // The middle row has lost its last cell and holds a value of no known type in its first.
    Execute(*database_,
        QStringLiteral("DELETE FROM CELLS WHERE ID_ROW = ? AND ID_COLUMN = (SELECT MAX(ID_COLUMN) FROM CELLS WHERE ID_ROW = ?)"),
        { static_cast<int>(rowIds_[1]), static_cast<int>(rowIds_[1]) });
    Execute(*database_,
        QStringLiteral("UPDATE DATAS SET \"TYPE\" = 99 WHERE ID = (SELECT ID_DATA FROM CELLS WHERE ID_ROW = ? AND ID_COLUMN ="
                       " (SELECT MIN(ID_COLUMN) FROM CELLS WHERE ID_ROW = ?))"),
        { static_cast<int>(rowIds_[2]), static_cast<int>(rowIds_[2]) });

    Model::GridRowReads reads(*database_);
    const std::vector<Model::GridRowReads::Cell> shortRow = reads.Read(rowIds_, 1, columns + 1);
    ASSERT_EQ(shortRow.size(), static_cast<size_t>(columns + 1));
    ExpectRow({ shortRow.begin(), shortRow.end() - 2 }, { written[1].begin(), written[1].end() - 1 }, 1);
    for (const auto& blank : { shortRow[static_cast<size_t>(columns - 1)], shortRow[static_cast<size_t>(columns)] }) {
        EXPECT_EQ(blank.type, 0);
        EXPECT_TRUE(blank.bytes.isEmpty());
    }
    const std::vector<Model::GridRowReads::Cell> cut = reads.Read(rowIds_, 0, 2);
    ExpectRow(cut, { written[0].begin(), written[0].begin() + 2 }, 0);

    // The unreadable row fails each time it is read, the rows read with it still read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            reads.Read(rowIds_, 2, columns);
            ADD_FAILURE() << "a value of no known type was read";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unknown data type.");
        }
    }
    ExpectRow(reads.Read(rowIds_, 0, columns), written[0], 0);
}

TEST_F(GridRowReadsTest, TableCellsOfManyRowsShowEachRowsOwnCellsAndARowFailsAlone)
{
    const int rows = 2 * Model::StoredRows::RowsPerStatement + 3;
    // A long text comes as its blob.
    std::vector<GridPlugin::Cell> kinds = CellKinds();
    kinds.push_back(CellOf(Value(std::u16string(700, u'\u00e9'))));
    const std::vector<GridPlugin::Row> written = WriteGrid(rows, kinds);
    const int failing = Model::StoredRows::RowsPerStatement + 1;
    Execute(*database_,
        QStringLiteral("UPDATE DATAS SET \"TYPE\" = 99 WHERE ID = (SELECT ID_DATA FROM CELLS WHERE ID_ROW = ? AND ID_COLUMN ="
                       " (SELECT MIN(ID_COLUMN) FROM CELLS WHERE ID_ROW = ?))"),
        { static_cast<int>(rowIds_[failing]), static_cast<int>(rowIds_[failing]) });

    // Read backwards: each row's cells still land in its own place.
    QVector<uint32_t> order(rowIds_.rbegin(), rowIds_.rend());
    const std::vector<Model::RowCellsRead> reads = database_->GridReads().GetRowsCells(order);
    ASSERT_EQ(reads.size(), static_cast<size_t>(rows));
    for (int index = 0; index < rows; ++index) {
        const int row = rows - 1 - index;
        const Model::RowCellsRead& read = reads[static_cast<size_t>(index)];
        if (row == failing) {
            ASSERT_TRUE(read.failure);
            EXPECT_TRUE(read.cells.empty());
            EXPECT_THROW(std::rethrow_exception(read.failure), std::runtime_error);
            continue;
        }
        ASSERT_FALSE(read.failure) << "row " << row;
        ASSERT_EQ(read.cells.size(), written[static_cast<size_t>(row)].size()) << "row " << row;
        for (size_t column = 0; column < read.cells.size(); ++column) {
            const GridPlugin::Cell& cell = written[static_cast<size_t>(row)][column];
            const QByteArray plain(reinterpret_cast<const char*>(cell.bytes.data()), static_cast<int>(cell.bytes.size()));
            const Model::CellValue& value = read.cells[column].value;
            EXPECT_EQ(value.type, cell.type) << "row " << row << " column " << column;
            EXPECT_EQ(value.plain, plain) << "row " << row << " column " << column;
            EXPECT_EQ(value.text, Model::DatabaseModel::CellText(cell.type, plain)) << "row " << row << " column " << column;
            EXPECT_EQ(database_->GridReads().GetRowIdByCellId(static_cast<int>(read.cells[column].cellId)),
                static_cast<int>(rowIds_[row]));
        }
    }
}

} // namespace
