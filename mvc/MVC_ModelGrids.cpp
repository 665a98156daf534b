#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/WaitDialogWidget.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace ModelViewController {

void MVC_Model::slotSetSelected(int index)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotSetSelected");
    selectedFeature_ = index;
    try {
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
    Tracer::PrintLevel1("Fill grid model...");
    QVector<QPair<uint32_t, QString>> openGrids;
    const bool readAtOpen = gridGroups_.at(index).isEmpty() && TakeOpenGrids(contentFeatures_.at(index), &openGrids);
    if (readAtOpen)
        SetGrids(index, openGrids);
    const QVector<GridModel>& group = gridGroups_.at(index);
    const bool unread = group.isEmpty() && !readAtOpen;
    const bool tablesLacking
        = !quiet && std::any_of(group.begin(), group.end(), [](const GridModel& grid) { return !grid.empty && !grid.table; });
    if (unread || tablesLacking) {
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
    }
    Tracer::PrintLevel1("End fill grid model...");
}

void MVC_Model::ReadGrids(int index)
{
    const auto nodeTypes = gridContentsNodeTypesRelation.find(contentFeatures_.at(index));
    if (nodeTypes == gridContentsNodeTypesRelation.end())
        throw std::runtime_error("selectedModel not found in gridContentsNodeTypesRelation");
    // The names come with the grids, in one read: a read per grid holds the GUI thread for long in a category of many.
    SetGrids(index, database_->GetNamedGridsByContent(nodeTypes->second));
}

void MVC_Model::SetGrids(int index, const QVector<QPair<uint32_t, QString>>& named)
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
}

void MVC_Model::MakeTables(int index)
{
    for (int member = 0; member < gridGroups_.at(index).size(); ++member)
        if (!gridGroups_.at(index).at(member).empty)
            GridTable(index, member);
}

CustomTableWidget& MVC_Model::GridTable(int index, int member)
{
    GridModel& grid = gridGroups_[index][member];
    if (!grid.table)
        grid = GridModel(grid.name, CreateTable(grid.gridId), grid.gridId);
    return *grid.table;
}

CustomTableWidget* MVC_Model::CreateTable(int gridId)
{
    auto* table = new CustomTableWidget(nullptr, database_, gridId);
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
    try {
        for (int index = 0; index < contentFeatures_.size(); ++index)
            FillModels(index, true);
    } catch (const std::exception& error) {
        Tracer::PrintError("The grid models were not filled: %s", error.what());
    }
}

void MVC_Model::slotGetTable(int gridId, Model::GridTableCopy* copy)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotGetTable");
    for (int index = 0; index < gridGroups_.size(); ++index) {
        for (int member = 0; member < gridGroups_.at(index).size(); ++member) {
            const GridModel& grid = gridGroups_.at(index).at(member);
            if (grid.gridId == gridId && !grid.empty) {
                // Whatever the table raises is kept in the copy for the reading thread.
                copy->Read(GridTable(index, member));
                return;
            }
        }
    }
}

} // namespace ModelViewController
