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

int DatabaseGridSource::RowCount()
{
    const auto database = databaseModel_.lock();
    return database ? database->GetLastRowNumber(gridId_) : 0;
}

QVector<uint32_t> DatabaseGridSource::RowIds(int first, int count)
{
    const auto database = databaseModel_.lock();
    return database ? database->GetRowsNumbered(gridId_, first, count) : QVector<uint32_t>(count, 0);
}

std::vector<Model::RowItemsRead> DatabaseGridSource::RowsItems(const QVector<uint32_t>& rowIds)
{
    const auto database = databaseModel_.lock();
    return database ? database->GetRowsItems(rowIds) : std::vector<Model::RowItemsRead>(static_cast<size_t>(rowIds.size()));
}
