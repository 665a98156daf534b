#pragma once

#include "widgets/CaseGridSource.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A grid held in memory: one text cell item per text; row i has the ID FirstRowId + i.
class InMemoryGridSource : public ICaseGridSource {
public:
    static constexpr uint32_t FirstRowId = 1001;

    InMemoryGridSource(QStringList captions, std::vector<QStringList> rows);

    QStringList Captions() override;
    int RowCount() override;
    QVector<uint32_t> RowIds(int first, int count) override;
    std::vector<RowItemsRead> RowsItems(const QVector<uint32_t>& rowIds) override;

private:
    QStringList captions_;
    std::vector<QStringList> rows_;
};

// What a table asked of its source.
struct GridReads {
    int captions = 0;
    int rowCounts = 0;
    // The ranges of row IDs read, as (first, count).
    QList<QPair<int, int>> rowIds;
    // Every row read, in order, failed reads included.
    QList<uint32_t> rows;
    // How many rows each read asked for.
    QList<int> rowReads;
};

// Passes the reads on to another source and counts them; the count or the row-ID reads may be made to raise, and
// one row to fail alone.
class CountingGridSource : public ICaseGridSource {
public:
    CountingGridSource(std::unique_ptr<ICaseGridSource> inner, std::shared_ptr<GridReads> reads);

    // The raise runs in place of the read; a row's raise is that row's failure.
    void FailRowCount(std::function<void()> raise);
    void FailRowIds(std::function<void()> raise);
    void FailRow(uint32_t rowId, std::function<void()> raise);
    // A read of more than one row raises as a whole.
    void FailReadsOfSeveralRows(std::function<void()> raise);

    QStringList Captions() override;
    int RowCount() override;
    QVector<uint32_t> RowIds(int first, int count) override;
    std::vector<RowItemsRead> RowsItems(const QVector<uint32_t>& rowIds) override;

private:
    std::unique_ptr<ICaseGridSource> inner_;
    std::shared_ptr<GridReads> reads_;
    std::function<void()> failRowCount_;
    std::function<void()> failRowIds_;
    uint32_t failingRow_ = 0;
    std::function<void()> failRow_;
    std::function<void()> failSeveralRows_;
};

// The errors a read of a damaged case raises: stored data that cannot be deciphered, a value kind without a
// display, a failed query.
void RaiseCaseCorrupted();
void RaiseUnknownDataType();
void RaiseQueryFailed();
