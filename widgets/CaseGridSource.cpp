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
    if (!database)
        return 0;
    const Model::DatabaseModel::RowNumbering numbering = database->GetRowNumbering(gridId_);
    numbered_ = numbering.numbered;
    return numbering.count;
}

QVector<uint32_t> DatabaseGridSource::RowIds(int first, int count)
{
    const auto database = databaseModel_.lock();
    if (!database)
        return QVector<uint32_t>(count, 0);
    return numbered_ ? database->GetRowsNumbered(gridId_, first, count) : database->GetRowsInOrder(gridId_, first, count);
}

std::vector<Model::RowItemsRead> DatabaseGridSource::RowsItems(const QVector<uint32_t>& rowIds)
{
    const auto database = databaseModel_.lock();
    return database ? database->GetRowsItems(rowIds) : std::vector<Model::RowItemsRead>(static_cast<size_t>(rowIds.size()));
}
