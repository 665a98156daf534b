#include "mainwindow/SearchHitsFeed.h"

#include <QTableView>

SearchHitsFeed::SearchHitsFeed(QTableView& table)
{
    table.setModel(&model_);
    // Sorting on again sorts the model by the header's indicator, which the view otherwise does only when the
    // indicator moves.
    table.setSortingEnabled(true);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SearchHitsFeed::Flush);
}

void SearchHitsFeed::Add(const Model::SearchResult& hit, int id)
{
    waiting_.append(SearchHitsModel::MakeRow(hit, id));
    if (!timer_.isActive())
        timer_.start(BatchIntervalMs);
}

void SearchHitsFeed::Flush()
{
    timer_.stop();
    model_.Append(waiting_);
    waiting_.clear();
}

void SearchHitsFeed::Clear()
{
    timer_.stop();
    waiting_.clear();
    model_.Clear();
}
