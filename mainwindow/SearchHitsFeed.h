#pragma once

#include "model/records/SearchResult.h"

#include <QObject>
#include <QTimer>
#include <QVector>

class QTableWidget;

// Puts a search's hits into its results table in batches: a hit waits until the next batch, at most
// BatchIntervalMs, and each batch inserts every row at its sorted place while the table keeps sorting itself, so
// that the table relays out and repaints once per batch instead of once per hit. A batch stops after
// BatchBudgetMs and the rest follows at the next turn of the event loop, so that the window keeps answering.
class SearchHitsFeed : public QObject {
public:
    static constexpr int BatchIntervalMs = 40;
    static constexpr int BatchBudgetMs = 20;

    explicit SearchHitsFeed(QTableWidget& table);

    void Add(const Model::SearchResult& hit, int id);
    // Inserts every waiting hit at once, for a count that must include them.
    void Flush();
    // Forgets the waiting hits; the table is left as it is.
    void Discard();
    bool IsWaiting() const { return !waiting_.isEmpty(); }

private:
    struct WaitingHit {
        Model::SearchResult hit;
        int id = 0;
    };

    // Inserts waiting hits in arrival order until the budget is spent (none: all of them).
    void Insert(qint64 budgetMs);
    void InsertRow(const WaitingHit& waiting);

    QTableWidget& table_;
    QVector<WaitingHit> waiting_;
    int nextWaiting_ = 0;
    QTimer timer_;
};
