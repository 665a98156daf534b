#include "mainwindow/SearchHitsFeed.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>

namespace {

constexpr int PlaceColumn = 0;
constexpr int TermColumn = 1;

// The first row that a cell goes before in the column's order, as the sorting table itself would place it:
// cells before it sort before the new one, empty cells come last.
int SortedRow(const QTableWidget& table, int column, Qt::SortOrder order, const QTableWidgetItem& cell)
{
    int low = 0;
    int high = table.rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QTableWidgetItem* other = table.item(middle, column);
        const bool before = other && (order == Qt::AscendingOrder ? *other < cell : cell < *other);
        if (before)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

SearchHitsFeed::SearchHitsFeed(QTableWidget& table)
    : table_(table)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Insert(BatchBudgetMs); });
}

void SearchHitsFeed::Add(const Model::SearchResult& hit, int id)
{
    waiting_.append({ hit, id });
    if (!timer_.isActive())
        timer_.start(BatchIntervalMs);
}

void SearchHitsFeed::Flush()
{
    Insert(-1);
}

void SearchHitsFeed::Discard()
{
    timer_.stop();
    waiting_.clear();
    nextWaiting_ = 0;
}

void SearchHitsFeed::Insert(qint64 budgetMs)
{
    timer_.stop();
    QElapsedTimer spent;
    spent.start();
    while (nextWaiting_ < waiting_.size() && (budgetMs < 0 || spent.elapsed() < budgetMs))
        InsertRow(waiting_.at(nextWaiting_++));
    if (nextWaiting_ < waiting_.size()) {
        timer_.start(0);
        return;
    }
    waiting_.clear();
    nextWaiting_ = 0;
}

void SearchHitsFeed::InsertRow(const WaitingHit& waiting)
{
    // A display text, joined as the evidence tree's paths are.
    auto* place = new QTableWidgetItem(waiting.hit.categoryLabel + QLatin1Char('\\') + waiting.hit.itemName);
    auto* term = new QTableWidgetItem(waiting.hit.term);
    place->setData(Qt::UserRole, waiting.id);
    term->setData(Qt::UserRole, waiting.id);
    const QHeaderView& header = *table_.horizontalHeader();
    const int sortColumn = table_.isSortingEnabled() ? header.sortIndicatorSection() : -1;
    const bool sorted = sortColumn == PlaceColumn || sortColumn == TermColumn;
    const int row = sorted
        ? SortedRow(table_, sortColumn, header.sortIndicatorOrder(), sortColumn == PlaceColumn ? *place : *term)
        : table_.rowCount();
    // The row is made at its sorted place, so the sorting table moves nothing; the sort column's cell comes last,
    // as the table checks its place only when that cell is set.
    table_.insertRow(row);
    if (sortColumn == TermColumn) {
        table_.setItem(row, PlaceColumn, place);
        table_.setItem(row, TermColumn, term);
    } else {
        table_.setItem(row, TermColumn, term);
        table_.setItem(row, PlaceColumn, place);
    }
}
