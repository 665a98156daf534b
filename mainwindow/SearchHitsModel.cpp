/*
 * Holds the search hits as flat rows and keeps them in the view's sort order while batches arrive.
 * Append adds a batch at the end, and if a sort column is set, MergedOrder works out the new order
 * and Reorder applies it. A sort by the view goes through Reorder too, but orders all rows anew.
 * Merging relies on the rows before the batch being sorted already, which sort and each earlier
 * Append see to.
 */
#include "mainwindow/SearchHitsModel.h"

#include <algorithm>
#include <numeric>

SearchHitsModel::Row SearchHitsModel::MakeRow(const Model::SearchResult& hit, int id)
{
    // A display text, joined as the evidence tree's paths are.
    return { hit.categoryLabel + QLatin1Char('\\') + hit.itemName, hit.term, id };
}

int SearchHitsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int SearchHitsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchHitsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_.at(index.row());
    if (role == IdRole)
        return row.id;
    if (role == Qt::DisplayRole)
        return index.column() == PlaceColumn ? row.place : row.term;
    return {};
}

QVariant SearchHitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == PlaceColumn)
            return QStringLiteral("Results");
        if (section == TermColumn)
            return QStringLiteral("Search expression");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SearchHitsModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    if (!IsSorted())
        return;
    Reorder(SortedFrom(0));
}

void SearchHitsModel::Append(const QVector<Row>& batch)
{
    // An empty batch would announce a range whose last row lies before its first.
    if (batch.isEmpty())
        return;
    const int firstOfBatch = rows_.size();
    beginInsertRows(QModelIndex(), firstOfBatch, firstOfBatch + batch.size() - 1);
    rows_ += batch;
    // The insertion must be closed before Reorder announces its layout change.
    endInsertRows();
    if (IsSorted())
        Reorder(MergedOrder(firstOfBatch));
}

void SearchHitsModel::Clear()
{
    beginResetModel();
    // The sort column and order stay, so the next search's hits arrive sorted the same way.
    rows_.clear();
    endResetModel();
}

bool SearchHitsModel::Before(const Row& first, const Row& second) const
{
    const QString& firstText = sortColumn_ == PlaceColumn ? first.place : first.term;
    const QString& secondText = sortColumn_ == PlaceColumn ? second.place : second.term;
    const int comparison = firstText.localeAwareCompare(secondText);
    // Equal texts give false in both directions, as std::stable_sort requires.
    return sortOrder_ == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
}

std::vector<int> SearchHitsModel::SortedFrom(int first) const
{
    std::vector<int> sorted(static_cast<size_t>(rows_.size() - first));
    std::iota(sorted.begin(), sorted.end(), first);
    std::stable_sort(sorted.begin(), sorted.end(), [this](int one, int other) { return Before(rows_.at(one), rows_.at(other)); });
    return sorted;
}

std::vector<int> SearchHitsModel::MergedOrder(int firstOfBatch) const
{
    const std::vector<int> batch = SortedFrom(firstOfBatch);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(rows_.size()));
    // The sorted batch walks once through the sorted rows, finding each place by halving what is left, so that a
    // batch costs comparisons by its own size and not by the table's; among equals the rows already there stay first.
    int kept = 0;
    // Example: rows a, c, e and the batch d, c. The batch sorts to rows 4, 3; c lands after the
    // old c, d before e, and the order is 0, 1, 4, 3, 2.
    for (const int added : batch) {
        int low = kept;
        int high = firstOfBatch;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (Before(rows_.at(added), rows_.at(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        for (; kept < low; ++kept)
            order.push_back(kept);
        order.push_back(added);
    }
    for (; kept < firstOfBatch; ++kept)
        order.push_back(kept);
    return order;
}

void SearchHitsModel::Reorder(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    // The inverse of order: order {2, 0, 1} gives newRowOf {1, 2, 0}.
    std::vector<int> newRowOf(order.size());
    QVector<Row> reordered;
    reordered.reserve(rows_.size());
    for (size_t row = 0; row < order.size(); ++row) {
        // Each row is moved out, so order must name every row exactly once.
        reordered.append(std::move(rows_[order[row]]));
        newRowOf[static_cast<size_t>(order[row])] = static_cast<int>(row);
    }
    rows_.swap(reordered);
    // These indexes still carry the old row numbers; without the change below, selections would
    // stay on the row number and not follow their hit.
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& index : kept)
        moved.append(this->index(newRowOf[static_cast<size_t>(index.row())], index.column()));
    changePersistentIndexList(kept, moved);
    emit layoutChanged({}, VerticalSortHint);
}
