#include "model/DatabaseModel.h"
#include "model/IModel.h"
#include "model/grid/GridWrapper.h"
#include "model/grid/ITableWidgetReads.h"
#include "tests/model/GridFixture.h"
#include "tests/model/WorkerThread.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The examiner's table of a grid: headers, one missing, over the case's rows, shown in the reverse of the
// order they were written in so that the reads must follow the table. A table that cannot be read raises the case
// database's error, as a widget over a damaged case does.
class FakeTableWidget : public Model::ITableWidgetReads {
public:
    FakeTableWidget(Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder, bool unreadable)
        : unreadable_(unreadable)
        , headers_ { QStringLiteral("Name"), QString(), QStringLiteral("Phone") }
    {
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(folder, u"Contacts");
        GridPlugin::SetCaptions(grid, { u"Name", u"Note", u"Phone" });
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"Ann"), { 1, {} }, GridPlugin::Text(u"abc") }, 0);
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"Bob"), GridPlugin::Text(u"-"), GridPlugin::Int(7) }, 1);
        GridPlugin::EndRows(grid);
        QList<uint32_t> rowIds;
        database.GridReads().GetRowsForGrid(static_cast<int>(database.GetGrids().value(0)), rowIds, nullptr);
        rowIds_.assign(rowIds.rbegin(), rowIds.rend());
    }
    int RowCount() const override { return static_cast<int>(rowIds_.size()); }
    int ColumnCount() const override { return headers_.size(); }
    QString HeaderText(int column) const override { return headers_.value(column); }
    uint32_t RowId(int row) const override
    {
        if (unreadable_)
            throw std::runtime_error("Error executing Query.");
        return row >= 0 && row < RowCount() ? rowIds_[static_cast<size_t>(row)] : 0;
    }

private:
    bool unreadable_;
    QStringList headers_;
    std::vector<uint32_t> rowIds_;
};

// The application model as the grid reads see it: it refreshes, then copies from the widget of the one
// grid it shows. It notes on which thread it was asked.
class FakeModel : public Model::IModel {
public:
    FakeModel(int shownGrid, FakeTableWidget& table)
        : shownGrid_(shownGrid)
        , table_(table)
    {
    }
    void slotFillAllModels() override
    {
        ++fills;
        threads.push_back(QThread::currentThread());
    }
    void slotGetTable(int gridId, Model::GridTableCopy* copy) override
    {
        ++tables;
        threads.push_back(QThread::currentThread());
        if (gridId == shownGrid_)
            copy->Read(table_);
    }

    int fills = 0;
    int tables = 0;
    std::vector<QThread*> threads;

private:
    int shownGrid_;
    FakeTableWidget& table_;
};

struct Reads {
    std::vector<GridPlugin::ReadCell> row0;
    std::vector<GridPlugin::ReadCell> row1;
    std::vector<GridPlugin::ReadCell> beyond;
    int rowCount = -1;
    std::vector<std::u16string> captions;
};

Reads ReadAll(PluginManager::GridCallbacks* grid)
{
    return { GridPlugin::GetRow(grid, 0), GridPlugin::GetRow(grid, 1), GridPlugin::GetRow(grid, 7), GridPlugin::GetRowCount(grid),
        GridPlugin::GetCaptions(grid) };
}

Reads ReadOnWorker(PluginManager::GridCallbacks* grid)
{
    return OnWorker([grid] { return ReadAll(grid); });
}

using GridReadBackTest = GridFixture;

TEST_F(GridReadBackTest, WorkerReadsTheGridAsTheTableShowsItRefreshingOnlyAfterAChange)
{
    EnsureGuiApplication();
    FakeTableWidget table(*database_, rootTable_, false);
    FakeModel model(17, table);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(17);

    // Each cell comes as the plug-in stored it: its tag and its bytes, a text with its terminator; the rows
    // in the table's order.
    const uint64_t changesBefore = database_->ChangeCount();
    const Reads reads = ReadOnWorker(wrapper.GetCallbacks());
    ASSERT_EQ(reads.row1.size(), 3u);
    EXPECT_TRUE(reads.row1[0].hasData);
    EXPECT_EQ(reads.row1[0].text, u"Ann");
    EXPECT_EQ(reads.row1[0].bytes, GridPlugin::Text(u"Ann").bytes);
    EXPECT_EQ(reads.row1[0].type, 1);
    EXPECT_FALSE(reads.row1[1].hasData);
    EXPECT_EQ(reads.row1[1].type, 0);
    EXPECT_EQ(reads.row1[2].text, u"abc");
    ASSERT_EQ(reads.row0.size(), 3u);
    EXPECT_EQ(reads.row0[0].text, u"Bob");
    EXPECT_EQ(reads.row0[1].text, u"-");
    EXPECT_EQ(reads.row0[2].type, 6);
    EXPECT_EQ(reads.row0[2].bytes, GridPlugin::Int(7).bytes);
    ASSERT_EQ(reads.beyond.size(), 3u);
    for (const auto& cell : reads.beyond)
        EXPECT_FALSE(cell.hasData);
    EXPECT_EQ(reads.rowCount, 2);
    EXPECT_EQ(reads.captions, (std::vector<std::u16string> { u"Name", u"", u"Phone" }));

    // Reads of a case that nobody changes refresh the model once and copy the table once, on the model's
    // thread, and change nothing themselves.
    EXPECT_EQ(model.fills, 1);
    EXPECT_EQ(model.tables, 1);
    for (QThread* thread : model.threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(database_->ChangeCount(), changesBefore);
    ReadOnWorker(wrapper.GetCallbacks());
    EXPECT_EQ(model.fills, 1);
    EXPECT_EQ(model.tables, 1);

    // A change of the case refreshes the model before the next read, once.
    database_->AddGridItem(static_cast<int>(root_->GetID()));
    ReadOnWorker(wrapper.GetCallbacks());
    EXPECT_EQ(model.fills, 2);
    EXPECT_EQ(model.tables, 2);

    // Asked on the model's own thread, the model answers at once instead of waiting for itself.
    EXPECT_EQ(GridPlugin::GetRowCount(wrapper.GetCallbacks()), 2);
}

TEST_F(GridReadBackTest, GridThatNoModelShowsReadsAsEmpty)
{
    EnsureGuiApplication();
    FakeTableWidget table(*database_, rootTable_, false);
    FakeModel model(17, table);
    Model::GridWrapper notShown(database_.get(), &model);
    notShown.SetID(18);
    Model::GridWrapper withoutModel(database_.get(), nullptr);
    withoutModel.SetID(17);
    for (Model::GridWrapper* wrapper : { &notShown, &withoutModel }) {
        const Reads reads = ReadOnWorker(wrapper->GetCallbacks());
        EXPECT_TRUE(reads.row0.empty());
        EXPECT_EQ(reads.rowCount, 0);
        EXPECT_TRUE(reads.captions.empty());
    }
    EXPECT_EQ(model.fills, 1);
}

TEST_F(GridReadBackTest, TableTheWidgetCannotReadRaisesItsErrorOnTheWorker)
{
    EnsureGuiApplication();
    FakeTableWidget table(*database_, rootTable_, true);
    FakeModel model(17, table);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(17);
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();

    // Every read raises it, each after a copy of its own: a failed copy is never kept as an empty table.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            OnWorker([grid] { return GridPlugin::GetRow(grid, 1); });
            FAIL() << "the unreadable table was read as blank cells";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Error executing Query.");
        }
        EXPECT_EQ(model.tables, attempt);
    }
    EXPECT_THROW(OnWorker([grid] { return GridPlugin::GetRowCount(grid); }), std::runtime_error);
}

// A model whose refresh reads the case on its own thread, as the application model does.
class CountingModel : public Model::IModel {
public:
    explicit CountingModel(Model::DatabaseModel& database)
        : database_(database)
    {
    }
    void slotFillAllModels() override
    {
        rowsSeen = static_cast<int>(database_.GetRowsInTable(QStringLiteral("\"ROWS\""), QString()));
    }

    int rowsSeen = -1;

private:
    Model::DatabaseModel& database_;
};

TEST_F(GridReadBackTest, ModelSeesTheRowsThePluginHasWrittenSoFar)
{
    EnsureGuiApplication();
    CountingModel model(*database_);
    Model::GridWrapper wrapper(database_.get(), &model);
    wrapper.SetID(static_cast<uint32_t>(database_->AddGridItem(static_cast<int>(root_->GetID()))));
    wrapper.SetCaptions(nullptr, 0);
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();

    const int rowsRead = OnWorker([this, grid] {
        GridPlugin::AddRow(grid, {}, 0);
        GridPlugin::AddRow(grid, {}, 1);
        const int rows = GridPlugin::GetRowCount(grid);
        // Rows after the read go on in a transaction of their own.
        GridPlugin::AddRow(grid, {}, 2);
        GridPlugin::EndRows(grid);
        database_->CloseThreadConnection();
        return rows;
    });
    EXPECT_EQ(rowsRead, 0);
    EXPECT_EQ(model.rowsSeen, 2);
    EXPECT_EQ(database_->GetRowsInTable(QStringLiteral("\"ROWS\""), QString()), 3u);
}

} // namespace
