#pragma once

#include "model/records/SearchResult.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Model {
class DatabaseModel;
class SearchThread;
} // namespace Model

// Runs the case database's search thread for one request at a time (a term, or every line of a word-list
// file) and relays its hits, progress and end. Lives on the GUI thread.
class SearchManager : public QObject {
    Q_OBJECT

public:
    explicit SearchManager(QObject* parent = nullptr);
    // Stops a running search and waits for it, handling the hits it still delivers.
    ~SearchManager() override;

    void SetModel(Model::DatabaseModel* model);
    // 1: the search text is the path of a word-list file; any other value: the text is the one term.
    void SetSearchMode(int mode);
    void SetSearchText(const QString& text);
    enum class StartOutcome { Started, WordListUnreadable, WordListTooLarge };
    // The largest word-list file that is searched.
    static constexpr qint64 MaxWordListBytes = 16 * 1024 * 1024;

    // Starts a search with the values set; a request while one runs is dropped (and counts as started). When the
    // word-list file is not a regular file, cannot be read or is larger than the limit, nothing is started or
    // emitted and the outcome says which.
    StartOutcome Start();
    // Returns once a running search has ended; hits delivered meanwhile are handled. User input waits.
    void Stop();
    // Ends the view's search for a caller whose Start failed.
    void ReportFinished();

signals:
    void signalItemFound(Model::SearchResult result);
    // Never emitted: no search aborts on its own.
    void signalAborted();
    void signalFinished();
    void signalOnProgress(int percent);

private slots:
    void slotItemFound(Model::SearchResult result);
    void slotAborted();
    void slotFinished();
    // Nothing connects it: the thread is never terminated.
    void slotTerminated();
    void slotOnProgress(int percent);

private:
    void CreateThread();

    std::shared_ptr<Model::SearchThread> searchThread_;
    Model::DatabaseModel* model_ = nullptr;
    QString searchText_;
    int searchMode_ = 0;
};
