#include "widgets/CaseGridSource.h"

#include "model/DatabaseModel.h"

#include <utility>

ICaseGridSource::~ICaseGridSource() = default;

DatabaseGridSource::DatabaseGridSource(std::weak_ptr<Model::DatabaseModel> databaseModel, int gridId)
    : gridId_(gridId)
    , databaseModel_(std::move(databaseModel))
{
}

QStringList DatabaseGridSource::Captions()
{
    QStringList captions;
    if (const auto database = databaseModel_.lock())
        database->GetCaptionsForGrid(gridId_, captions);
    return captions;
}

QList<uint32_t> DatabaseGridSource::RowIds()
{
    QList<uint32_t> rowIds;
    // All of them in one query: a table shows the grid as it is when it first counts its rows.
    if (const auto database = databaseModel_.lock())
        database->GetRowsForGrid(gridId_, rowIds, nullptr);
    return rowIds;
}

QVector<QTableWidgetItem*> DatabaseGridSource::RowItems(uint32_t rowId)
{
    const auto database = databaseModel_.lock();
    return database ? database->GetRowItems(static_cast<int>(rowId)) : QVector<QTableWidgetItem*>();
}
