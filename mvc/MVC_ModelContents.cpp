#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
#include "platform/tracing/Tracing.h"

#include <utility>

namespace ModelViewController {

namespace {

    // The order in which the bits of one report become known.
    const int ContentFeatureOrder[] = { 2, 1, 4, 16, 8, 32, 64, 128, 512, 256, 2048 };

    // Takes the category's list out of those kept; it is given only when the case has not changed since it was read.
    template <typename List> bool TakeList(std::map<int, List>& lists, bool current, int bit, List* list)
    {
        const auto found = lists.find(bit);
        if (found == lists.end())
            return false;
        if (current)
            *list = std::move(found->second);
        lists.erase(found);
        return current;
    }

    // The list the pick read, else the one the open read while it still holds; with the change count it was read at.
    template <typename Lists, typename List>
    bool TakeKeptList(
        Lists& pick, Lists& open, std::map<int, List> Lists::*member, uint64_t now, int bit, List* list, uint64_t* readAt)
    {
        if (TakeList(pick.*member, true, bit, list)) {
            *readAt = pick.changeCount;
            return true;
        }
        *readAt = open.changeCount;
        return TakeList(open.*member, open.changeCount == now, bit, list);
    }

} // namespace

void MVC_Model::slotContentFeatureFound(int featureType)
{
    for (const int bit : ContentFeatureOrder) {
        if (!(featureType & bit) || contentFeatures_.contains(bit))
            continue;
        contentFeatures_.append(bit);
        gridGroups_.append(QVector<GridModel>());
        emit signalContentFeatureFound(bit);
    }
}

bool MVC_Model::TakeOpenGrids(int bit, QVector<QPair<uint32_t, QString>>* grids, uint64_t* readAt)
{
    return TakeKeptList(pickLists_, openLists_, &CategoryLists::grids, database_->ChangeCount(), bit, grids, readAt);
}

bool MVC_Model::TakeOpenFiles(int bit, QVector<QPair<uint32_t, uint32_t>>* files, uint64_t* readAt)
{
    return TakeKeptList(pickLists_, openLists_, &CategoryLists::files, database_->ChangeCount(), bit, files, readAt);
}

void MVC_Model::KeepCategoryLists(CategoryLists read)
{
    // Those kept before were read at another count of changes than these: they no longer hold.
    if (read.changeCount != openLists_.changeCount) {
        openLists_ = std::move(read);
        return;
    }
    for (auto& grids : read.grids)
        openLists_.grids[grids.first] = std::move(grids.second);
    for (auto& files : read.files)
        openLists_.files[files.first] = std::move(files.second);
}

void MVC_Model::LoadContentFeatures(const QList<uint32_t>& bits)
{
    for (const uint32_t bit : bits) {
        slotContentFeatureFound(static_cast<int>(bit));
        emit signalContentFeatureLoaded(static_cast<int>(bit));
    }
}

void MVC_Model::ClearModels()
{
    TRACE_METHOD("ModelViewController::MVC_Model::ClearModels");
    // The export reads the case and pauses the loaders: it ends before either goes.
    StopExportTask();
    StopLoaders();
    for (QVector<GridModel>& group : gridGroups_) {
        for (GridModel& grid : group)
            grid.table.reset();
        group.clear();
    }
    gridGroups_.clear();
    gridsReadAt_.clear();
    filesReadAt_.clear();
    openLists_ = CategoryLists();
    pickLists_ = CategoryLists();
    pickModels_.clear();
    pictureItems_.clear();
    mapItems_.clear();
    recoveredDataItems_.clear();
    multimediaItems_.clear();
    searchHits_.clear();
    bookmarks_.clear();
    clickedCellData_.clear();
    pendingAcquisitionResult_.features.clear();
    pendingAcquisitionResult_.duration = QString();
    pendingAcquisitionResult_.action = QString();
    pendingAcquisitionResult_.result = QString();
    pendingAcquisitionResult_.advice = QString();
}

} // namespace ModelViewController
