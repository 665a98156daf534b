#include "widgets/CaseGridSource.h"

#include "model/DatabaseModel.h"

#include <utility>

ICaseGridSource::~ICaseGridSource() = default;

DatabaseGridSource::DatabaseGridSource(std::shared_ptr<Model::DatabaseModel> databaseModel, int gridId)
    : gridId_(gridId), databaseModel_(std::move(databaseModel))
{
}

QStringList DatabaseGridSource::Captions()
{
    QStringList captions;
    databaseModel_->GetCaptionsForGrid(gridId_, captions);
    return captions;
}

QList<uint32_t> DatabaseGridSource::RowIds()
{
    QList<uint32_t> rowIds;
    // All of them in one query: a table shows the grid as it is when it first counts its rows.
    databaseModel_->GetRowsForGrid(gridId_, rowIds, nullptr);
    return rowIds;
}

QVector<QTableWidgetItem*> DatabaseGridSource::RowItems(uint32_t rowId)
{
    return databaseModel_->GetRowItems(static_cast<int>(rowId));
}
