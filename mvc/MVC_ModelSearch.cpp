#include "mvc/MVC_Model.h"

#include "mvc/MVC_Constants.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/tracing/Tracer.h"
#include "widgets/CustomTableWidget.h"

#include <QMutexLocker>

#include <exception>

namespace ModelViewController {

namespace {

    // The categories whose hits carry the category's own label; any other keeps the label it came with.
    bool HasSearchLabel(int bit)
    {
        switch (bit) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 32:
        case 64:
        case 128:
        case 256:
            return true;
        default:
            return false;
        }
    }

    // The position of the stored file in a loader list; -1 when the list does not hold it.
    int PositionOfFile(const QVector<QPair<uint32_t, uint32_t>>& items, int32_t binaryId)
    {
        if (binaryId < 0)
            return -1;
        for (int position = 0; position < items.size(); ++position)
            if (items[position].first == static_cast<uint32_t>(binaryId))
                return position;
        return -1;
    }

} // namespace

void MVC_Model::ClearSearchResults()
{
    searchHits_.clear();
}

void MVC_Model::slotSearchItemFound(Model::SearchResult result)
{
    // The search thread waits for this slot: nothing may leave it.
    try {
        const QMutexLocker search(&searchLock_);
        if (!PlaceCellHit(result))
            PlaceFileHit(result);
    } catch (const std::exception& error) {
        Tracer::PrintError("A search hit was not placed: %s", error.what());
    }
}

bool MVC_Model::PlaceCellHit(const Model::SearchResult& result)
{
    for (int index = 0; index < contentFeatures_.size(); ++index) {
        const int bit = contentFeatures_[index];
        // A cell hit fills the grids of every category that has grids, the recovered data's included, so
        // that where it lands does not depend on what the examiner opened before. Only the grids: the
        // recovered data's loader and the view's grids stay as they are.
        if (result.binaryId == -1 && gridContentsNodeTypesRelation.count(bit)) {
            const QMutexLocker fill(&fillLock_);
            FillGrids(index, true);
        }
        const QVector<GridModel>& group = gridGroups_[index];
        for (int member = 0; member < group.size(); ++member) {
            if (!group[member].empty && group[member].gridId == result.gridId) {
                KeepHit(result, bit, member);
                return true;
            }
        }
    }
    return false;
}

bool MVC_Model::PlaceFileHit(const Model::SearchResult& result)
{
    FillAllModels();
    const struct {
        const QVector<QPair<uint32_t, uint32_t>>& items;
        int bit;
    } lists[] = { { pictureItems_, PicturesFeature }, { multimediaItems_, MultimediaFeature },
        { recoveredDataItems_, RecoveredDataFeature } };
    for (const auto& list : lists) {
        const int position = PositionOfFile(list.items, result.binaryId);
        if (position >= 0) {
            KeepHit(result, list.bit, position);
            return true;
        }
    }
    return false;
}

void MVC_Model::KeepHit(Model::SearchResult result, int bit, int memberIndex)
{
    result.contentFeature = bit;
    result.memberIndex = memberIndex;
    if (HasSearchLabel(bit))
        result.categoryLabel = MVC_Constants::Instance()->FeatureName(static_cast<uint32_t>(bit));
    searchHits_.append(result);
    emit signalSearchItemFound(result, searchHits_.size() - 1);
}

void MVC_Model::slotSearchResultCurrentIndexChanged(int index)
{
    if (index < 0 || index >= searchHits_.size())
        return;
    const Model::SearchResult hit = searchHits_[index];
    const int position = contentFeatures_.indexOf(hit.contentFeature);
    if (position < 0)
        return;
    switch (hit.contentFeature) {
    case PicturesFeature:
        emit signalCurrentGraphicsChanged(position, hit.memberIndex);
        break;
    case MultimediaFeature:
        emit signalCurrentMultimediaChanged(position, hit.memberIndex);
        break;
    case RecoveredDataFeature:
        if (hit.binaryId != -1)
            emit signalCurrentRecoveredDataChanged(position, hit.memberIndex);
        else
            ShowGridCell(position, hit);
        break;
    default:
        ShowGridCell(position, hit);
        break;
    }
}

void MVC_Model::ShowGridCell(int featureIndex, const Model::SearchResult& hit)
{
    if (hit.memberIndex < 0 || hit.memberIndex >= gridGroups_[featureIndex].size())
        return;
    EmitGridModels(featureIndex);
    if (!gridGroups_[featureIndex][hit.memberIndex].empty) {
        CustomTableWidget& table = GridTable(featureIndex, hit.memberIndex);
        table.showRow(hit.rowIndex);
        table.showColumn(hit.columnIndex);
        table.setCurrentCell(hit.rowIndex, hit.columnIndex);
    }
    emit signalCurrentGridChanged(featureIndex, hit.memberIndex, hit.rowIndex, hit.columnIndex);
}

} // namespace ModelViewController
