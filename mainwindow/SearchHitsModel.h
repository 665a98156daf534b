#pragma once

#include "model/records/SearchResult.h"

#include <QAbstractTableModel>
#include <QVector>

#include <vector>

// The search results table's rows: each hit's place and the term it matched, both cells carrying the hit's id. Hits
// come in batches, and a batch costs the view one insertion and one layout change however many rows it holds: its
// rows are appended, then merged into the order the view last sorted by, the rows already there keeping their order.
// Texts compare as the examiner's locale sorts them.
class SearchHitsModel : public QAbstractTableModel {
public:
    enum Column { PlaceColumn, TermColumn, ColumnCount };
    // Both cells of a row give the hit's id under this role.
    static constexpr int IdRole = Qt::UserRole;

    struct Row {
        QString place;
        QString term;
        int id = 0;
    };
    static Row MakeRow(const Model::SearchResult& hit, int id);

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Keeps the order for the batches to come as well; a column the table does not have keeps arrival order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void Append(const QVector<Row>& batch);
    void Clear();

private:
    bool IsSorted() const { return sortColumn_ == PlaceColumn || sortColumn_ == TermColumn; }
    // Whether the first row goes before the second in the sort order.
    bool Before(const Row& first, const Row& second) const;
    // The numbers of the rows from the first one to the last, in the sort order; equal rows keep their order.
    std::vector<int> SortedFrom(int first) const;
    // The rows at the back, from the first row of the batch, merged into the sorted rows before them.
    std::vector<int> MergedOrder(int firstOfBatch) const;
    // Puts the rows in the given order (row i becomes the old row order[i]) and moves the view's indexes with them.
    void Reorder(const std::vector<int>& order);

    QVector<Row> rows_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
