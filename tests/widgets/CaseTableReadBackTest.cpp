#include "model/CaseCorruptedException.h"
#include "model/IModel.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/GridTableCopy.h"
#include "model/grid/GridWrapper.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/pluginside/Serialize.h"
#include "tests/model/GridFixture.h"
#include "tests/model/WorkerThread.h"
#include "widgets/CaseGridSource.h"
#include "widgets/CustomTableModel.h"
#include "widgets/CustomTableWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QThread>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

template <typename T> GridPlugin::Cell Raw(int32_t type, const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return { type, bytes };
}

GridPlugin::Cell Bytes(int32_t type, const QByteArray& bytes)
{
    return { type, std::vector<uint8_t>(bytes.begin(), bytes.end()) };
}

GridPlugin::Cell RichText(const std::u16string& text)
{
    return { 2, GridPlugin::Text(text).bytes };
}

// The application model as a plug-in's grid reads meet it: it copies from the real table that shows the grid,
// on its own thread, and notes where it ran.
class TableShowingModel : public Model::IModel {
public:
    TableShowingModel(int gridId, const CustomTableWidget& table)
        : gridId_(gridId)
        , table_(table)
    {
    }
    void slotFillAllModels() override { onOwnThread = onOwnThread && QThread::currentThread() == thread(); }
    void slotGetTable(int gridId, Model::GridTableCopy* copy) override
    {
        ++copies;
        onOwnThread = onOwnThread && QThread::currentThread() == thread();
        if (gridId == gridId_)
            copy->Read(table_);
    }

    int copies = 0;
    bool onOwnThread = true;

private:
    int gridId_;
    const CustomTableWidget& table_;
};

std::vector<std::u16string> Texts(const std::vector<GridPlugin::ReadCell>& cells)
{
    std::vector<std::u16string> texts;
    for (const auto& cell : cells)
        texts.push_back(cell.hasData ? GridPlugin::TextOf(cell) : u"<none>");
    return texts;
}

class CaseTableReadBackTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(rootTable_, u"Contacts");
        GridPlugin::SetCaptions(
            grid, { u"Name", u"Number", u"Double", u"Binary", u"Picture", u"Rich", u"Date", u"Long", u"Пусто" });
        GridPlugin::AddRow(grid, firstRow_, 0);
        GridPlugin::AddRow(grid,
            { GridPlugin::Text(u"Привет 😀 日本"), GridPlugin::Int(-7), { 7, {} }, { 4, {} }, { 5, {} }, { 2, {} }, { 8, {} },
                { 11, {} }, GridPlugin::Text(u"x") },
            1);
        GridPlugin::AddRow(grid,
            { GridPlugin::Text(u"Bob"), GridPlugin::Int(3), Raw(7, 2.25), { 4, {} }, { 5, {} }, { 2, {} }, { 8, {} }, { 11, {} },
                { 1, {} } },
            2);
        GridPlugin::EndRows(grid);
        gridId_ = GridId(grid);
        // The table shares the fixture's case without owning it.
        caseDatabase_ = std::shared_ptr<Model::DatabaseModel>(database_.get(), [](Model::DatabaseModel*) {});
    }

    // A grid of one number column, each row holding its own number, written as a plug-in writes it.
    int WriteLargeGrid(int rows)
    {
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(rootTable_, u"Large");
        GridPlugin::SetCaptions(grid, { u"Number" });
        for (int row = 0; row < rows; ++row)
            GridPlugin::AddRow(grid, { GridPlugin::Int(row) }, row);
        GridPlugin::EndRows(grid);
        return GridId(grid);
    }

    QList<uint32_t> RowIdsInOneRead(int gridId)
    {
        QList<uint32_t> rowIds;
        database_->GridReads().GetRowsForGrid(gridId, rowIds, nullptr);
        return rowIds;
    }

    const GridPlugin::Row firstRow_ { GridPlugin::Text(u"Ann"), GridPlugin::Int(42), Raw(7, 0.5),
        Bytes(4, QByteArray("\x01\x02", 2)), Bytes(5, PngPicture()), RichText(u"<b>x</b>"),
        { 8, PluginManager::Serialize(PluginManager::DateTime(2014, 2, 13, 10, 0, 19, 500, 3)) }, Raw<int64_t>(11, -1),
        { 1, {} } };
    int gridId_ = 0;
    std::shared_ptr<Model::DatabaseModel> caseDatabase_;
};

TEST_F(CaseTableReadBackTest, WorkerReadsTheRealTableThroughTheModelOnTheGuiThread)
{
    const CustomTableWidget table(nullptr, caseDatabase_, gridId_);
    TableShowingModel model(gridId_, table);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(static_cast<uint32_t>(gridId_));
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();

    // The table reads the case for the first time inside the model's slot, on this thread, while the worker
    // waits: a lock on the case held by the waiting worker would never let it finish.
    struct Reads {
        std::vector<GridPlugin::ReadCell> first, second, third, beyond;
        int rows;
        std::vector<std::u16string> captions;
    };
    const Reads reads = OnWorker([grid] {
        return Reads { GridPlugin::GetRow(grid, 0), GridPlugin::GetRow(grid, 1), GridPlugin::GetRow(grid, 2),
            GridPlugin::GetRow(grid, 3), GridPlugin::GetRowCount(grid), GridPlugin::GetCaptions(grid) };
    });
    // Six reads of a case that does not change copy the table once.
    EXPECT_EQ(model.copies, 1);
    EXPECT_TRUE(model.onOwnThread);

    EXPECT_EQ(reads.rows, 3);
    EXPECT_EQ(reads.captions,
        (std::vector<std::u16string> {
            u"Name", u"Number", u"Double", u"Binary", u"Picture", u"Rich", u"Date", u"Long", u"Пусто" }));
    // Every value comes as the plug-in stored it, its tag and bytes, not as the table shows it ("Data >>",
    // "[BINARY DATA]", a date's text); an empty value has no data.
    ASSERT_EQ(reads.first.size(), firstRow_.size());
    for (size_t column = 0; column + 1 < firstRow_.size(); ++column) {
        EXPECT_EQ(reads.first[column].type, firstRow_[column].type) << column;
        EXPECT_EQ(reads.first[column].bytes, firstRow_[column].bytes) << column;
    }
    EXPECT_EQ(reads.first[5].text, u"<b>x</b>");
    EXPECT_FALSE(reads.first.back().hasData);
    EXPECT_EQ(Texts(reads.second),
        (std::vector<std::u16string> {
            u"Привет 😀 日本", u"-7", u"<none>", u"<none>", u"<none>", u"<none>", u"<none>", u"<none>", u"x" }));
    EXPECT_EQ(reads.third[2].bytes, Raw(7, 2.25).bytes);
    EXPECT_EQ(Texts(reads.beyond), std::vector<std::u16string>(9, u"<none>"));

    // The widget shows the same texts.
    EXPECT_EQ(table.model()->index(1, 0).data().toString(), QString::fromUtf16(u"Привет 😀 日本"));
    EXPECT_FALSE(table.model()->index(0, 4).data(Qt::DecorationRole).isNull());
}

TEST_F(CaseTableReadBackTest, RowThatCannotBeDecipheredRaisesOnTheWorkerInsteadOfBlankCells)
{
    const uint32_t secondRow = DatabaseGridSource(caseDatabase_, gridId_).RowIds(0, 3).value(1);
    // Its name's stored bytes no longer decipher: a final block of the wrong length.
    const int nameData = Count(QStringLiteral("SELECT MIN(ID_DATA) FROM CELLS WHERE ID_ROW = ?"), { secondRow });
    QSqlQuery damage = database_->GetQuery();
    ASSERT_TRUE(damage.prepare(QStringLiteral("UPDATE DATAS SET DATA = ?, CRYPTED = ? WHERE ID = ?")));
    damage.addBindValue(QByteArray("abc"));
    damage.addBindValue(static_cast<int>(Model::DatabaseCryptor::Crypt_Final));
    damage.addBindValue(nameData);
    ASSERT_TRUE(damage.exec());
    const CustomTableWidget table(nullptr, caseDatabase_, gridId_);
    TableShowingModel model(gridId_, table);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(static_cast<uint32_t>(gridId_));
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();

    EXPECT_THROW(OnWorker([grid] { return GridPlugin::GetRow(grid, 1); }), Model::Utils::CaseCorruptedException);
    const auto third = OnWorker([grid] { return GridPlugin::GetRow(grid, 2); });
    ASSERT_EQ(third.size(), 9u);
    EXPECT_EQ(third[0].text, u"Bob");
}

} // namespace

TEST_F(CaseTableReadBackTest, LargeGridShowsAndCopiesTheRowsOfTheOneReadInTheirOrder)
{
    const int rows = Model::GridTableCopy::RowIdsPerCopy + 37;
    const std::vector<int> readRows { 0, 1, rows / 2, Model::GridTableCopy::RowIdsPerCopy - 1,
        Model::GridTableCopy::RowIdsPerCopy, rows - 1 };
    const int gridId = WriteLargeGrid(rows);
    const QList<uint32_t> oneRead = RowIdsInOneRead(gridId);
    ASSERT_EQ(oneRead.size(), rows);
    const CustomTableWidget table(nullptr, caseDatabase_, gridId);
    ASSERT_EQ(table.model()->rowCount(), rows);
    QList<uint32_t> shown;
    for (int row = 0; row < rows; ++row)
        shown.append(table.RowId(row));
    EXPECT_EQ(shown, oneRead);
    EXPECT_EQ(table.model()->index(rows - 1, 0).data().toString(), QString::number(rows - 1));

    // A plug-in's reads copy the table a part at a time, and each row read comes from the row the table shows.
    TableShowingModel model(gridId, table);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(static_cast<uint32_t>(gridId));
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();
    const auto numbers = OnWorker([grid, &readRows] {
        std::vector<std::u16string> texts;
        for (const int row : readRows)
            texts.push_back(Texts(GridPlugin::GetRow(grid, row)).at(0));
        return texts;
    });
    std::vector<std::u16string> expected;
    for (const int row : readRows)
        expected.push_back(QString::number(row).toStdU16String());
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(model.copies, 2);
}

TEST_F(CaseTableReadBackTest, TableKeepsTheRowsOfItsFirstCountAndMarksARowRemovedSince)
{
    const CustomTableWidget table(nullptr, caseDatabase_, gridId_);
    ASSERT_EQ(table.model()->rowCount(), 3);
    // Rows written while the table is shown wait for a table made later; a row removed shows the marker.
    const uint32_t secondRow = RowIdsInOneRead(gridId_).value(1);
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, 0)"), { gridId_ });
    Execute(*database_, QStringLiteral("DELETE FROM \"ROWS\" WHERE ID = ?"), { secondRow });
    EXPECT_EQ(table.model()->rowCount(), 3);
    EXPECT_EQ(table.model()->index(0, 0).data().toString(), QStringLiteral("Ann"));
    EXPECT_EQ(table.model()->index(1, 0).data().toString(), CustomTableModel::UnreadableRowText());
    EXPECT_THROW(table.RowId(1), std::runtime_error);
    EXPECT_EQ(table.model()->index(2, 0).data().toString(), QStringLiteral("Bob"));
    // A table made later counts the rows the grid holds, the gap left by the removed row closed.
    const CustomTableWidget later(nullptr, caseDatabase_, gridId_);
    ASSERT_EQ(later.model()->rowCount(), 3);
    EXPECT_EQ(later.model()->index(0, 0).data().toString(), QStringLiteral("Ann"));
    EXPECT_EQ(later.model()->index(1, 0).data().toString(), QStringLiteral("Bob"));
}
