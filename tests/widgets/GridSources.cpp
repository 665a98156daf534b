/*
 * Gives tests a grid with known contents and a wrapper that records reads and can make them fail.
 * A call on CountingGridSource is first noted in the shared GridReads, then runs the raise set for
 * it, and goes on to the inner source only if nothing was thrown. A single failing row is
 * different: the inner read goes ahead, and the exception is stored in that row's result.
 */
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
    // Positions past the last row give 0, so the result still has count entries: with three rows,
    // RowIds(2, 3) gives 1003, 0, 0.
    for (int row = first; row < first + count; ++row)
        ids.append(row < RowCount() ? FirstRowId + static_cast<uint32_t>(row) : 0);
    return ids;
}

std::vector<RowItemsRead> InMemoryGridSource::RowsItems(const QVector<uint32_t>& rowIds)
{
    std::vector<RowItemsRead> reads(static_cast<size_t>(rowIds.size()));
    for (int index = 0; index < rowIds.size(); ++index) {
        // at() throws std::out_of_range for an ID that no row has; an ID of 0 wraps round in the
        // unsigned subtraction to a huge index.
        for (const QString& text : rows_.at(rowIds[index] - FirstRowId))
            reads[static_cast<size_t>(index)].items.append(new QTableWidgetItem(text));
    }
    return reads;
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

void CountingGridSource::FailReadsOfSeveralRows(std::function<void()> raise)
{
    failSeveralRows_ = std::move(raise);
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

std::vector<RowItemsRead> CountingGridSource::RowsItems(const QVector<uint32_t>& rowIds)
{
    reads_->rows.append(QList<uint32_t>(rowIds.begin(), rowIds.end()));
    reads_->rowReads.append(rowIds.size());
    // A one-row read passes, so a caller that falls back to single rows still gets its items.
    if (failSeveralRows_ && rowIds.size() > 1)
        failSeveralRows_();
    std::vector<RowItemsRead> reads = inner_->RowsItems(rowIds);
    for (int index = 0; index < rowIds.size(); ++index) {
        if (!failRow_ || rowIds[index] != failingRow_)
            continue;
        RowItemsRead& read = reads[static_cast<size_t>(index)];
        // The inner read has already created the items; qDeleteAll frees them but leaves the
        // pointers in the list, hence the clear().
        qDeleteAll(read.items);
        read.items.clear();
        // Throwing and catching here yields an exception_ptr for this row alone, while the other
        // rows keep their items.
        try {
            failRow_();
        } catch (...) {
            read.failure = std::current_exception();
        }
    }
    return reads;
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
