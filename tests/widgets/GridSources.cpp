#include "tests/widgets/GridSources.h"

#include "model/CaseCorruptedException.h"

#include <QTableWidgetItem>

#include <stdexcept>
#include <utility>

InMemoryGridSource::InMemoryGridSource(QStringList captions, std::vector<QStringList> rows)
    : captions_(std::move(captions))
    , rows_(std::move(rows))
{
}

QStringList InMemoryGridSource::Captions()
{
    return captions_;
}

int InMemoryGridSource::RowCount()
{
    return static_cast<int>(rows_.size());
}

QVector<uint32_t> InMemoryGridSource::RowIds(int first, int count)
{
    QVector<uint32_t> ids;
    for (int row = first; row < first + count; ++row)
        ids.append(row < RowCount() ? FirstRowId + static_cast<uint32_t>(row) : 0);
    return ids;
}

QVector<QTableWidgetItem*> InMemoryGridSource::RowItems(uint32_t rowId)
{
    QVector<QTableWidgetItem*> items;
    for (const QString& text : rows_.at(rowId - FirstRowId))
        items.append(new QTableWidgetItem(text));
    return items;
}

CountingGridSource::CountingGridSource(std::unique_ptr<ICaseGridSource> inner, std::shared_ptr<GridReads> reads)
    : inner_(std::move(inner))
    , reads_(std::move(reads))
{
}

void CountingGridSource::FailRowCount(std::function<void()> raise)
{
    failRowCount_ = std::move(raise);
}

void CountingGridSource::FailRowIds(std::function<void()> raise)
{
    failRowIds_ = std::move(raise);
}

void CountingGridSource::FailRow(uint32_t rowId, std::function<void()> raise)
{
    failingRow_ = rowId;
    failRow_ = std::move(raise);
}

QStringList CountingGridSource::Captions()
{
    ++reads_->captions;
    return inner_->Captions();
}

int CountingGridSource::RowCount()
{
    ++reads_->rowCounts;
    if (failRowCount_)
        failRowCount_();
    return inner_->RowCount();
}

QVector<uint32_t> CountingGridSource::RowIds(int first, int count)
{
    reads_->rowIds.append({ first, count });
    if (failRowIds_)
        failRowIds_();
    return inner_->RowIds(first, count);
}

QVector<QTableWidgetItem*> CountingGridSource::RowItems(uint32_t rowId)
{
    reads_->rows.append(rowId);
    if (failRow_ && rowId == failingRow_)
        failRow_();
    return inner_->RowItems(rowId);
}

void RaiseCaseCorrupted()
{
    throw Model::Utils::CaseCorruptedException();
}

void RaiseUnknownDataType()
{
    throw std::runtime_error("Unknown data type.");
}

void RaiseQueryFailed()
{
    throw std::runtime_error("Error executing Query.");
}
