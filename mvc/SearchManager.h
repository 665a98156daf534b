#pragma once

#include "model/records/SearchResult.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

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
    // Ends the view's search as one that did not run to its end, for a caller whose Start failed.
    void ReportAborted();

signals:
    void signalItemFound(Model::SearchResult result);
    // The search's end: signalFinished once it ran to its end or was stopped, signalAborted when an error ended it
    // first (the hits found until then were delivered) or its start failed.
    void signalAborted();
    void signalFinished();
    // Right after signalAborted, when what ended the search was damage in the case.
    void signalCaseDamaged();
    void signalOnProgress(int percent);

private slots:
    void slotItemFound(Model::SearchResult result);
    void slotAborted();
    void slotFinished();
    void slotFailed(bool caseDamaged);
    // Nothing connects it: the thread is never terminated.
    void slotTerminated();
    void slotOnProgress(int percent);

private:
    void CreateThread();

    std::shared_ptr<Model::SearchThread> searchThread_;
    Model::DatabaseModel* model_ = nullptr;
    QString searchText_;
    int searchMode_ = 0;
    // How the running search failed, once it said so; it reaches the view with the search's end.
    std::optional<bool> failure_;
};
