#pragma once

#include "widgets/RowItemsRead.h"

#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace Model {
class DatabaseModel;
}

// Where a case table reads its grid from: the captions, the count of rows, the row IDs of a range of rows, and
// the cells of rows. Rows are only ever added after the last, so the rows counted once stay the same rows. The
// count never exceeds the rows the grid holds, whatever numbers they carry. Each read may raise the case
// database's errors.
class ICaseGridSource {
public:
    virtual ~ICaseGridSource();

    virtual QStringList Captions() = 0;
    virtual int RowCount() = 0;
    // The IDs of the rows first .. first + count - 1 in row order; 0 for a row that the grid no longer holds.
    virtual QVector<uint32_t> RowIds(int first, int count) = 0;
    // Each row's read, in the order of rowIds: its new items, one per cell in column order, that the caller
    // owns, or what failed for that row alone. A failure of the whole read raises.
    virtual std::vector<RowItemsRead> RowsItems(const QVector<uint32_t>& rowIds) = 0;
    // A source of the same grid as far as it has been read, that another thread may read while this one is read
    // here; none for a source that cannot be read on another thread.
    virtual std::unique_ptr<ICaseGridSource> Twin() const;
};

// The grid as the open case database holds it. The table does not keep the case's model: a table goes later than
// the case model that made it (deleteLater, which never runs once the event loop has ended), and a model kept by it
// would keep the case attached. A table whose model has gone reads an empty grid.
class DatabaseGridSource : public ICaseGridSource {
public:
    DatabaseGridSource(std::weak_ptr<Model::DatabaseModel> databaseModel, int gridId);

    QStringList Captions() override;
    int RowCount() override;
    QVector<uint32_t> RowIds(int first, int count) override;
    std::vector<RowItemsRead> RowsItems(const QVector<uint32_t>& rowIds) override;
    std::unique_ptr<ICaseGridSource> Twin() const override;

private:
    int gridId_;
    std::weak_ptr<Model::DatabaseModel> databaseModel_;
    // Whether the rows counted are numbered 1, 2, ..., so that a row's number is its place; else they are read
    // in the order of their numbers.
    bool numbered_ = true;
};
