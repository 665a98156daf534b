#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CaseGridSource.h"
#include "widgets/CustomTableModel.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/WaitDialogWidget.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTableWidgetItem>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ModelViewController {

void MVC_Model::slotSetSelected(int index)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotSetSelected");
    selectedFeature_ = index;
    // What was read for this pick serves its fill only.
    const auto dropPickReads = qScopeGuard([this] {
        pickLists_ = CategoryLists();
        pickModels_.clear();
    });
    try {
        ReadListsOfSelection(index);
        // The examiner may pick another category while the case is read: the last pick is shown.
        if (selectedFeature_ != index)
            return;
        ReadTablesOfSelection(index);
        if (selectedFeature_ != index)
            return;
        FillModels(index, false);
        if (index >= 0 && index < gridGroups_.size() && IsGridFeature(contentFeatures_.at(index))) {
            Tracer::PrintLevel1("Grid model changed.");
            EmitGridModels(index);
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("The selected category was not filled: %s", error.what());
    }
}

void MVC_Model::FillModels(int index, bool quiet)
{
    TRACE_METHOD("ModelViewController::MVC_Model::FillModels");
    const QMutexLocker fill(&fillLock_);
    if (index == -1) {
        if (!quiet)
            emit signalGridModelsChanged(QVector<GridModel>());
        return;
    }
    if (index < 0 || index >= gridGroups_.size())
        return;
    switch (contentFeatures_.at(index)) {
    case RecoveredDataFeature:
        FillGrids(index, quiet);
        Tracer::PrintLevel1("Grid model changed.");
        // A quiet fill (an export's, a search's) leaves the category on screen where it is: sent grids would turn
        // the view to this category's grid page whatever the examiner is looking at.
        if (quiet)
            MakeTables(index);
        else
            EmitGridModels(index);
        FillLoaderModel(RecoveredDataFeature, quiet);
        break;
    case PicturesFeature:
    case MultimediaFeature:
    case MapDataFeature:
        // Stored files only: no grids.
        FillLoaderModel(contentFeatures_.at(index), quiet);
        break;
    default:
        FillGrids(index, quiet);
    }
}

void MVC_Model::FillGrids(int index, bool quiet)
{
    QVector<QPair<uint32_t, QString>> openGrids;
    uint64_t readAt = 0;
    bool unread = !GridsRead(index);
    if (unread && TakeOpenGrids(contentFeatures_.at(index), &openGrids, &readAt)) {
        SetGrids(index, openGrids, readAt);
        unread = false;
    }
    const QVector<GridModel>& group = gridGroups_.at(index);
    const bool tablesLacking
        = !quiet && std::any_of(group.begin(), group.end(), [](const GridModel& grid) { return !grid.empty && !grid.table; });
    if (unread || tablesLacking) {
        // Only a fill that reads or makes tables is logged: a search passes every category for each of its hits.
        Tracer::PrintLevel1("Fill grid model...");
        WaitDialogWidget wait(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        wait.SetProgress(-1);
        wait.SetText(QCoreApplication::translate("ModelViewController::MVC_Model", "WaitDialog.Loading"));
        if (!quiet)
            wait.show();
        if (unread)
            ReadGrids(index);
        if (!quiet)
            MakeTables(index);
        wait.CloseDialog();
        Tracer::PrintLevel1("End fill grid model...");
    }
}

void MVC_Model::ReadGrids(int index)
{
    const auto nodeTypes = gridContentsNodeTypesRelation.find(contentFeatures_.at(index));
    if (nodeTypes == gridContentsNodeTypesRelation.end())
        throw std::runtime_error("selectedModel not found in gridContentsNodeTypesRelation");
    // The names come with the grids, in one read: a read per grid holds the GUI thread for long in a category of many.
    const uint64_t readAt = database_->ChangeCount();
    SetGrids(index, database_->GetNamedGridsByContent(nodeTypes->second), readAt);
}

void MVC_Model::SetGrids(int index, const QVector<QPair<uint32_t, QString>>& named, uint64_t readAt)
{
    QVector<GridModel> grids;
    for (const QPair<uint32_t, QString>& grid : named) {
        GridModel record;
        record.name = grid.second;
        record.gridId = static_cast<int32_t>(grid.first);
        record.empty = false;
        grids.append(record);
    }
    gridGroups_[index] = grids;
    gridsReadAt_[index] = readAt;
}

bool MVC_Model::GridsRead(int index) const
{
    if (!gridGroups_.at(index).isEmpty())
        return true;
    const auto read = gridsReadAt_.find(index);
    return read != gridsReadAt_.end() && database_ && read->second == database_->ChangeCount();
}

void MVC_Model::MakeTables(int index)
{
    for (int member = 0; member < gridGroups_.at(index).size(); ++member)
        if (!gridGroups_.at(index).at(member).empty)
            GridTable(index, member);
}

CustomTableWidget& MVC_Model::GridTable(int index, int member, std::unique_ptr<CustomTableModel> model)
{
    GridModel& grid = gridGroups_[index][member];
    if (!grid.table) {
        const auto read = pickModels_.find(grid.gridId);
        if (!model && read != pickModels_.end()) {
            model = std::move(read->second);
            pickModels_.erase(read);
        }
        grid = GridModel(grid.name, CreateTable(model ? std::move(model) : NewTableModel(grid.gridId)), grid.gridId);
    }
    return *grid.table;
}

std::unique_ptr<CustomTableModel> MVC_Model::NewTableModel(int gridId) const
{
    return std::make_unique<CustomTableModel>(std::make_unique<DatabaseGridSource>(database_, gridId));
}

CustomTableWidget* MVC_Model::CreateTable(std::unique_ptr<CustomTableModel> model)
{
    auto* table = new CustomTableWidget(nullptr, std::move(model));
    // A clicked cell's data goes to the extended view and the recovered-data viewer.
    connect(table, &CustomTableWidget::itemClicked, this, &MVC_Model::slotTableItemClicked);
    connect(table, &CustomTableWidget::signalAddToBookmarks, this, &MVC_Model::slotAddToBookmarks);
    return table;
}

void MVC_Model::EmitGridModels(int index)
{
    MakeTables(index);
    // A copy: a receiver that empties the model's lists must not pull the list out from under the signal.
    const QVector<GridModel> grids = gridGroups_.at(index);
    emit signalGridModelsChanged(grids);
}

void MVC_Model::slotFillAllModels()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotFillAllModels");
    FillAllModels();
}

void MVC_Model::FillAllModels()
{
    try {
        ReadListsOfFill();
        for (int index = 0; index < contentFeatures_.size(); ++index)
            FillModels(index, true);
    } catch (const std::exception& error) {
        Tracer::PrintError("The grid models were not filled: %s", error.what());
    }
}

void MVC_Model::ReadListsOfFill()
{
    // The plug-in's thread that waits for this fill exports the case: a read here would wait for the case's lock, which
    // another thread may hold, with the window frozen. The lists the fill lacks are read on a pool thread instead, while
    // this thread's events go on, and the fill takes them as it takes those the open read.
    std::vector<int> bits;
    for (int index = 0; index < contentFeatures_.size(); ++index) {
        const int bit = contentFeatures_.at(index);
        const bool gridsUnread = HasGrids(bit) && !GridsRead(index) && !HoldsOpenList(openLists_.grids, bit);
        const bool filesUnread = !IsGridFeature(bit) && LoaderItemsUnread(bit) && !HoldsOpenList(openLists_.files, bit);
        if (gridsUnread || filesUnread)
            bits.push_back(bit);
    }
    if (bits.empty() || !database_ || !database_->IsOpen())
        return;
    Model::DatabaseModel& database = *database_;
    KeepCategoryLists(RunCaseTask<CategoryLists>([this, &database, &bits] { return ReadCategoryLists(database, bits); }));
}

void MVC_Model::ReadListsOfSelection(int index)
{
    if (index < 0 || index >= contentFeatures_.size() || !database_ || !database_->IsOpen())
        return;
    const int bit = contentFeatures_.at(index);
    const bool gridsUnread = HasGrids(bit) && !GridsRead(index) && !HoldsOpenList(openLists_.grids, bit);
    const bool filesUnread = !IsGridFeature(bit) && LoaderItemsUnread(bit) && !HoldsOpenList(openLists_.files, bit);
    const bool unread = gridsUnread || filesUnread;
    if (!unread && (!HasGrids(bit) || database_->IsThreadConnected()))
        return;
    Model::DatabaseModel& database = *database_;
    const std::vector<int> bits = unread ? std::vector<int> { bit } : std::vector<int> {};
    CategoryLists lists = RunCaseTask<CategoryLists>([this, &database, &bits] { return ReadCategoryLists(database, bits); },
        QEventLoop::AllEvents, CallerAttach::WhileTheWorkHoldsTheCase);
    // Another pick made in the wait has read its own lists.
    if (unread && selectedFeature_ == index)
        pickLists_ = std::move(lists);
}

void MVC_Model::ReadTablesOfSelection(int index)
{
    if (index < 0 || index >= contentFeatures_.size() || !HasGrids(contentFeatures_.at(index)) || !database_
        || !database_->IsOpen())
        return;
    // The lists, as the pick read them, without tables yet.
    FillGrids(index, true);
    struct TableRead {
        int gridId;
        std::unique_ptr<CustomTableModel> model;
        std::unique_ptr<CustomTableModel::PendingReads> reads;
        bool read = false;
    };
    std::vector<TableRead> tables;
    for (const GridModel& grid : gridGroups_.at(index)) {
        if (grid.empty || grid.table)
            continue;
        std::unique_ptr<CustomTableModel> model = NewTableModel(grid.gridId);
        std::unique_ptr<CustomTableModel::PendingReads> reads = model->ReadsLackingFor(0, CustomTableModel::RowIdPageRows);
        if (reads)
            tables.push_back({ grid.gridId, std::move(model), std::move(reads) });
    }
    if (tables.empty())
        return;
    RunCaseTask<void>(
        [&tables] {
            for (TableRead& table : tables) {
                // A table that cannot be read here is made as before, and its own reads show and log the failure.
                try {
                    table.reads->Read();
                    table.read = true;
                } catch (const std::exception& error) {
                    Tracer::PrintError("The first reads of grid %d failed: %s", table.gridId, error.what());
                }
            }
        },
        QEventLoop::AllEvents);
    if (selectedFeature_ != index)
        return;
    for (TableRead& table : tables) {
        if (!table.read)
            continue;
        table.model->Keep(*table.reads);
        pickModels_[table.gridId] = std::move(table.model);
    }
}

bool MVC_Model::FindShownGrid(int gridId, int* index, int* member) const
{
    for (*index = 0; *index < gridGroups_.size(); ++*index)
        for (*member = 0; *member < gridGroups_.at(*index).size(); ++*member)
            if (gridGroups_.at(*index).at(*member).gridId == gridId && !gridGroups_.at(*index).at(*member).empty)
                return true;
    return false;
}

void MVC_Model::slotGetTable(int gridId, Model::GridTableCopy* copy)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotGetTable");
    int index = -1;
    int member = -1;
    if (!FindShownGrid(gridId, &index, &member))
        return;
    // The plug-in's thread waits for the copy: what the table has not read yet of it is read on a pool thread, as the
    // lists of the fill are, and the copy is then made from what the table holds. Making a table reads its count, so a
    // table not made yet is made over a model that has read it.
    const std::shared_ptr<CustomTableWidget> table = gridGroups_.at(index).at(member).table;
    std::unique_ptr<CustomTableModel> model = table ? nullptr : NewTableModel(gridId);
    const int first = copy->firstRow;
    const int rows = Model::GridTableCopy::RowIdsPerCopy;
    if (std::unique_ptr<CustomTableModel::PendingReads> reads
        = table ? table->ReadsLackingFor(first, rows) : model->ReadsLackingFor(first, rows)) {
        try {
            RunCaseTask<void>([&reads] { reads->Read(); });
        } catch (...) {
            // Kept in the copy for the reading thread, as the table's own failures are.
            copy->found = true;
            copy->failure = std::current_exception();
            return;
        }
        // The events of the wait may have changed the lists, and the grid's table with them.
        if (!FindShownGrid(gridId, &index, &member))
            return;
        if (!table)
            model->Keep(*reads);
        else if (gridGroups_.at(index).at(member).table == table)
            table->Keep(*reads);
    }
    // Whatever the table raises is kept in the copy for the reading thread.
    copy->Read(GridTable(index, member, std::move(model)));
}

} // namespace ModelViewController
