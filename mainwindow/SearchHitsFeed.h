#pragma once

#include "mainwindow/SearchHitsModel.h"

#include <QObject>
#include <QTimer>
#include <QVector>

class QTableView;

// Puts a search's hits into its results table in batches: a hit waits until the next batch, at most
// BatchIntervalMs, so that the table inserts, sorts, relays out and repaints once per batch instead of once per hit.
// The table shows the feed's model, sorted by the header's sort indicator from the start.
class SearchHitsFeed : public QObject {
public:
    static constexpr int BatchIntervalMs = 40;

    explicit SearchHitsFeed(QTableView& table);

    void Add(const Model::SearchResult& hit, int id);
    // Inserts every waiting hit at once, for a count that must include them.
    void Flush();
    // Forgets the waiting hits and empties the table, for a new search.
    void Clear();

private:
    SearchHitsModel model_;
    QVector<SearchHitsModel::Row> waiting_;
    QTimer timer_;
};
