#include "mvc/SearchManager.h"

#include "model/search/SearchThread.h"
#include "platform/io/FileIdentity.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <utility>

namespace {

const int WordListMode = 1;

// The bytes of a word-list file, or why there are none. Only a regular file is read (a link counts as its target):
// it is looked at before it is opened, opened without waiting and looked at again once open, so that a FIFO, a
// device or a folder is never read and the window never waits on one. At most the limit is read.
SearchManager::StartOutcome ReadWordList(const QString& path, QByteArray& content)
{
    const QByteArray name = path.toUtf8();
    const Platform::PathKind kind = Platform::KindOfPath(path);
    if (kind != Platform::PathKind::RegularFile) {
        Tracer::PrintError("The word list %s is refused: it is %s.", name.constData(), Platform::DescribePathKind(kind));
        return SearchManager::StartOutcome::WordListUnreadable;
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status { };
    // Looked at again on what was opened: the name may have been replaced meanwhile.
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        Tracer::PrintError("The word list %s is refused: it cannot be opened as a file.", name.constData());
        if (descriptor >= 0)
            ::close(descriptor);
        return SearchManager::StartOutcome::WordListUnreadable;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return SearchManager::StartOutcome::WordListUnreadable;
    }
    // One byte more than the limit shows a file past it, also one that grew after it was looked at.
    content = file.read(SearchManager::MaxWordListBytes + 1);
    if (content.size() > SearchManager::MaxWordListBytes) {
        Tracer::PrintError("The word list %s is refused: it is larger than %" PRId64 " bytes.", name.constData(),
            static_cast<int64_t>(SearchManager::MaxWordListBytes));
        return SearchManager::StartOutcome::WordListTooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        Tracer::PrintError("The word list %s could not be read: %s", name.constData(), file.errorString().toUtf8().constData());
        return SearchManager::StartOutcome::WordListUnreadable;
    }
    return SearchManager::StartOutcome::Started;
}

} // namespace

SearchManager::SearchManager(QObject* parent)
    : QObject(parent)
{
}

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

SearchManager::StartOutcome SearchManager::Start()
{
    if (searchThread_ && searchThread_->isRunning())
        return StartOutcome::Started;
    if (!searchThread_)
        CreateThread();
    searchThread_->SetModel(model_);
    if (searchMode_ == WordListMode) {
        QByteArray content;
        const StartOutcome read = ReadWordList(searchText_, content);
        if (read != StartOutcome::Started) {
            Tracer::PrintError("Can not open file with Word List.");
            return read;
        }
        searchThread_->SetWordList(content);
    } else {
        searchThread_->SetSearchList({ searchText_ });
    }
    searchThread_->start(QThread::InheritPriority);
    return StartOutcome::Started;
}

void SearchManager::Stop()
{
    if (!searchThread_ || !searchThread_->isRunning())
        return;
    Model::SearchThread& thread = *searchThread_;
    Platform::JoinThread(thread, [&thread] { thread.Stop(); });
}

void SearchManager::ReportAborted()
{
    emit signalAborted();
}

void SearchManager::CreateThread()
{
    searchThread_ = std::make_shared<Model::SearchThread>();
    // The thread waits for each hit to be handled here before it goes on.
    connect(searchThread_.get(), &Model::SearchThread::signalItemFound, this, &SearchManager::slotItemFound,
        Qt::BlockingQueuedConnection);
    // Sent before the thread finishes, so it arrives before the end.
    connect(searchThread_.get(), &Model::SearchThread::signalFailed, this, &SearchManager::slotFailed);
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
    const std::optional<bool> failure = std::exchange(failure_, std::nullopt);
    if (!failure) {
        emit signalFinished();
        return;
    }
    emit signalAborted();
    if (*failure)
        emit signalCaseDamaged();
}

void SearchManager::slotFailed(bool caseDamaged)
{
    failure_ = caseDamaged;
}

void SearchManager::slotTerminated()
{
    emit signalFinished();
}

void SearchManager::slotOnProgress(int percent)
{
    emit signalOnProgress(percent);
}
