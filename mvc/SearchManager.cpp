#include "mvc/SearchManager.h"

#include "model/search/SearchThread.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace {

const int WordListMode = 1;

// The terms of a word-list file: every line trimmed at both ends, empty lines left out, in the local 8-bit
// encoding. Nothing when the file cannot be opened.
std::optional<QStringList> ReadWordList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList terms;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            terms.append(QString::fromLocal8Bit(line));
    }
    return terms;
}

} // namespace

SearchManager::SearchManager(QObject* parent) : QObject(parent) {}

SearchManager::~SearchManager()
{
    TRACE_METHOD("SearchManager::~SearchManager");
    // The thread's destructor stops and joins a running search; inside this scope, so that the search has
    // ended by the time the scope does.
    searchThread_.reset();
}

void SearchManager::SetModel(Model::DatabaseModel* model)
{
    model_ = model;
}

void SearchManager::SetSearchMode(int mode)
{
    searchMode_ = mode;
}

void SearchManager::SetSearchText(const QString& text)
{
    searchText_ = text;
}

bool SearchManager::Start()
{
    if (searchThread_ && searchThread_->isRunning())
        return true;
    if (!searchThread_)
        CreateThread();
    searchThread_->SetModel(model_);
    std::optional<QStringList> terms = searchMode_ == WordListMode ? ReadWordList(searchText_) : QStringList{searchText_};
    if (!terms) {
        Tracer::PrintError("Can not open file with Word List.");
        return false;
    }
    terms->sort(Qt::CaseSensitive);
    searchThread_->SetSearchList(*terms);
    searchThread_->start(QThread::InheritPriority);
    return true;
}

void SearchManager::Stop()
{
    if (!searchThread_ || !searchThread_->isRunning())
        return;
    Model::SearchThread& thread = *searchThread_;
    Model::JoinThread(thread, [&thread] { thread.Stop(); });
}

void SearchManager::ReportFinished()
{
    emit signalFinished();
}

void SearchManager::CreateThread()
{
    searchThread_ = std::make_shared<Model::SearchThread>();
    // The thread waits for each hit to be handled here before it goes on.
    connect(searchThread_.get(), &Model::SearchThread::signalItemFound, this, &SearchManager::slotItemFound,
        Qt::BlockingQueuedConnection);
    connect(searchThread_.get(), &QThread::finished, this, &SearchManager::slotFinished);
    connect(searchThread_.get(), &Model::SearchThread::signalOnProgress, this, &SearchManager::slotOnProgress);
}

void SearchManager::slotItemFound(Model::SearchResult result)
{
    emit signalItemFound(result);
}

void SearchManager::slotAborted()
{
    emit signalAborted();
}

void SearchManager::slotFinished()
{
    emit signalFinished();
}

void SearchManager::slotTerminated()
{
    emit signalFinished();
}

void SearchManager::slotOnProgress(int percent)
{
    emit signalOnProgress(percent);
}
