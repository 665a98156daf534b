/*
 * Passes questions on to a view, notes reports as text lines, and can be told to fail. Questions
 * go out as signals, and the view's slots write the answers through the caller's own pointers.
 * Each relay first passes the failing check, so one switch makes them all throw before anything is
 * emitted or noted. Settings, lines and the abort count share one mutex, because a worker may call
 * while the test's thread reads.
 */
#include "tests/acquisition/support/RelayManager.h"

#include "mvc/IView.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>

#include <memory>
#include <stdexcept>

RelayManager::RelayManager(ModelViewController::IView* view)
{
    // A blocking queued emit returns only after the slot has run on the view's thread, so pointers
    // and references to the caller's variables stay valid and then hold the answer. Emitting from
    // the view's own thread would deadlock, hence RunOnWorker.
    connect(
        this, &RelayManager::signalRequestPin, view, &ModelViewController::IView::slotRequestPin, Qt::BlockingQueuedConnection);
    connect(
        this, &RelayManager::signalRequestPuk, view, &ModelViewController::IView::slotRequestPuk, Qt::BlockingQueuedConnection);
    connect(this, &RelayManager::signalRequestPassword, view, &ModelViewController::IView::slotRequestPassword,
        Qt::BlockingQueuedConnection);
    connect(this, &RelayManager::signalShowMessageWithWait, view, &ModelViewController::IView::slotShowMessageWithWait,
        Qt::BlockingQueuedConnection);
    connect(this, &RelayManager::signalCheckFreeSpace, view, &ModelViewController::IView::slotCheckFreeSpace,
        Qt::BlockingQueuedConnection);
}

void RelayManager::SetLogs(bool pluginLogs, bool serialLogs)
{
    QMutexLocker locker(&lock_);
    pluginLogs_ = pluginLogs;
    serialLogs_ = serialLogs;
}

void RelayManager::SetFailing(bool failing)
{
    QMutexLocker locker(&lock_);
    failing_ = failing;
}

QStringList RelayManager::Reports() const
{
    QMutexLocker locker(&lock_);
    return reports_;
}

int RelayManager::AbortCount() const
{
    QMutexLocker locker(&lock_);
    return aborts_;
}

void RelayManager::Report(const QString& line)
{
    // Done before locking here: ThrowWhenFailing takes the same mutex, which is not recursive.
    ThrowWhenFailing();
    QMutexLocker locker(&lock_);
    reports_.append(line);
}

void RelayManager::ThrowWhenFailing() const
{
    QMutexLocker locker(&lock_);
    if (failing_)
        throw std::runtime_error("relay failed");
}

bool RelayManager::IsPluginLogs()
{
    ThrowWhenFailing();
    QMutexLocker locker(&lock_);
    return pluginLogs_;
}

bool RelayManager::IsSerialLogs()
{
    ThrowWhenFailing();
    QMutexLocker locker(&lock_);
    return serialLogs_;
}

void RelayManager::EnableCancel(bool enable)
{
    Report(QStringLiteral("cancel %1").arg(enable ? 1 : 0));
}

void RelayManager::OnRequestPin(int* abort, int triesLeft, QString* pin)
{
    ThrowWhenFailing();
    emit signalRequestPin(abort, triesLeft, pin);
}

void RelayManager::OnRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    ThrowWhenFailing();
    emit signalRequestPuk(abort, triesLeft, pin, puk);
}

void RelayManager::OnRequestPassword(int* abort, const QString& info, QString* password, uint passwordLength)
{
    ThrowWhenFailing();
    emit signalRequestPassword(abort, info, password, passwordLength);
}

void RelayManager::OnShowMessage(const QString& caption, const QString& message, bool wait)
{
    ThrowWhenFailing();
    emit signalShowMessageWithWait(caption, message, wait);
}

void RelayManager::OnCheckFreeSpace(qint64 estimatedSize, const QString& casePath, int* isEnoughSpace)
{
    ThrowWhenFailing();
    emit signalCheckFreeSpace(estimatedSize, casePath, *isEnoughSpace);
}

void RelayManager::slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText)
{
    // The three texts are filled in one pass, so a marker inside them is not expanded: 7, "Copy",
    // "%4" and an empty text give "progress 7|Copy|%4|".
    Report(QStringLiteral("progress %1|%2|%3|%4").arg(progress).arg(progressText, topicText, detailsText));
}

void RelayManager::slotOnTotalProgress(int progress)
{
    Report(QStringLiteral("total %1").arg(progress));
}

void RelayManager::slotCaseIsEmpty()
{
    Report(QStringLiteral("empty"));
}

void RelayManager::Abort()
{
    ThrowWhenFailing();
    QMutexLocker locker(&lock_);
    ++aborts_;
}

void RunOnWorker(const std::function<void()>& work)
{
    TestApplication();
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    // The loop lives on the calling thread and finished is emitted on the worker, so quit arrives
    // as an event; work that ends before exec() begins still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The finished signal comes shortly before the thread itself has ended, so this waits out the
    // rest.
    worker->wait();
}
