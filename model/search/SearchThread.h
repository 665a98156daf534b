#pragma once

#include "model/RunningStatement.h"
#include "model/records/SearchResult.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Model {

class DatabaseModel;

// Searches the open case for a list of terms: the text of every table cell (a text value's content, any
// other value as the table shows it), then the names of the stored pictures and multimedia files. Each hit
// is one signalItemFound, which the receiver connects with a blocking queued connection, so the thread goes
// on only once the hit has been taken over.
class SearchThread : public QThread {
    Q_OBJECT

public:
    explicit SearchThread(QObject* parent = nullptr);
    // Stops a running search and waits for it.
    ~SearchThread() override;

    void SetModel(DatabaseModel* model);
    void SetSearchList(const QStringList& terms);
    // The terms are the lines of a word list's bytes, each trimmed at both ends, empty ones left out, in the local
    // 8-bit encoding and sorted. Made on the search's own thread: a list of millions of words takes seconds.
    void SetWordList(const QByteArray& content);
    // Asks the running search to end; it does so before the next row, and a statement that runs now ends at once.
    void Stop();

    // Every term, in list order, that the text contains regardless of letter case; empty terms never match.
    QStringList FindTerms(const QString& text) const;

signals:
    void signalItemFound(Model::SearchResult result);
    // The run ended on an error before its end, sent just before the thread finishes; never for a stop. caseDamaged:
    // what ended it was damage in the case (a stored value that cannot be deciphered, a record the engine cannot read).
    void signalFailed(bool caseDamaged);
    // The percentage done, sent only when it changes.
    void signalOnProgress(int percent);

protected:
    void run() override;

private:
    // The statements of one run, prepared once. Running one again closes its cursor; finishing it in
    // between would make the driver forget the cursor without closing it.
    struct Queries;
    // A value whose text holds at least one term, with the terms in list order.
    struct ValueMatch;
    struct BatchMatches;
    // A cell that shows such a value.
    struct CellHit;

    void Search();
    // The terms of the word list, until a stop.
    void ReadWordList();
    uint32_t GetCellDataCount();
    uint32_t GetBinaryCount();
    void SearchInCells(Queries& queries, int64_t& done, int64_t total);
    void SearchInBinaries(int64_t& done, int64_t total);
    // Appends a hit for every cell that shows the value.
    void AddCellsOfValue(QSqlQuery& query, const ValueMatch& match, std::vector<CellHit>& hits);
    // Hands over the hits of a batch of that many values a page at a time, counting each page done once its
    // hits are, until a stop.
    void HandOverBatch(std::vector<CellHit>& hits, size_t values, int64_t& done, int64_t total);
    // Hands over the hits of one page, those from first up to end, in cell order, each cell's in the order of
    // the terms.
    void HandOverPage(std::vector<CellHit>& hits, size_t first, size_t end);
    void ReportProgress(int64_t& done, int64_t total);

    DatabaseModel* model_ = nullptr;
    QStringList terms_;
    QByteArray wordList_;
    RunningStatement statement_;
    std::atomic_bool stop_ { false };
    int lastProgress_ = -1;
};

} // namespace Model
