/*
 * Reads one grid of the case database, locking the weak model pointer afresh for each read.
 * RowCount has to run before RowIds, because it records in numbered_ which of the two row queries
 * fits the grid; the IDs then go to RowsItems for the cells. Twin copies that flag too, so a copy
 * made after counting can go straight to RowIds.
 */
#include "widgets/CaseGridSource.h"

#include "model/DatabaseModel.h"
#include "widgets/CellItems.h"

#include <QTableWidgetItem>

#include <utility>

ICaseGridSource::~ICaseGridSource() = default;

std::unique_ptr<ICaseGridSource> ICaseGridSource::Twin() const
{
    return nullptr;
}

DatabaseGridSource::DatabaseGridSource(std::weak_ptr<Model::DatabaseModel> databaseModel, int gridId)
    : gridId_(gridId)
    , databaseModel_(std::move(databaseModel))
{
}

QStringList DatabaseGridSource::Captions()
{
    QStringList captions;
    if (const auto database = databaseModel_.lock())
        database->GridReads().GetCaptionsForGrid(gridId_, captions);
    return captions;
}

int DatabaseGridSource::RowCount()
{
    const auto database = databaseModel_.lock();
    if (!database)
        return 0;
    const Model::CaseGridReads::RowNumbering numbering = database->GridReads().GetRowNumbering(gridId_);
    numbered_ = numbering.numbered;
    return numbering.count;
}

QVector<uint32_t> DatabaseGridSource::RowIds(int first, int count)
{
    const auto database = databaseModel_.lock();
    // The result keeps the requested length even without a model: a count of 3 gives 0, 0, 0.
    if (!database)
        return QVector<uint32_t>(count, 0);
    return numbered_ ? database->GridReads().GetRowsNumbered(gridId_, first, count)
                     : database->GridReads().GetRowsInOrder(gridId_, first, count);
}

std::unique_ptr<ICaseGridSource> DatabaseGridSource::Twin() const
{
    // Each thread reads the case on a connection of its own.
    return std::make_unique<DatabaseGridSource>(*this);
}

std::vector<RowItemsRead> DatabaseGridSource::RowsItems(const QVector<uint32_t>& rowIds)
{
    // Sized by the request, so each ID has its entry even when the model has gone; the loop below
    // fills entries by position.
    std::vector<RowItemsRead> reads(static_cast<size_t>(rowIds.size()));
    const auto database = databaseModel_.lock();
    if (!database)
        return reads;
    const std::vector<Model::RowCellsRead> rows = database->GridReads().GetRowsCells(rowIds);
    for (size_t row = 0; row < rows.size(); ++row) {
        reads[row].failure = rows[row].failure;
        for (const Model::RowCellsRead::Cell& cell : rows[row].cells) {
            QTableWidgetItem* item = CellItems::Make(cell.value, false);
            item->setData(Qt::UserRole, cell.cellId);
            reads[row].items.append(item);
        }
    }
    return reads;
}
