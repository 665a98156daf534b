#include "tests/mvc/support/ScriptWorker.h"

#include "platform/sync/WaitUntil.h"

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

ScriptWorker::ScriptWorker()
    : context_(std::make_unique<QObject>())
{
    context_->moveToThread(&thread_);
    thread_.start();
}

ScriptWorker::~ScriptWorker()
{
    Platform::JoinThread(thread_, [this] { thread_.quit(); });
}

bool ScriptWorker::OnWorker(std::function<void()> emission, int milliseconds)
{
    // The emission's end is a future's, shared with the queued call, which may still be waiting for a slot after
    // this has given up. The watcher's signal comes after every signal the emission queued to this thread, so those
    // have all reached their receivers once the wait ends on it.
    QFutureInterface<void> end;
    end.reportStarted();
    QFutureWatcher<void> watcher;
    bool finished = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [&finished] { finished = true; });
    watcher.setFuture(end.future());
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(milliseconds);
    QMetaObject::invokeMethod(context_.get(), [emission = std::move(emission), end]() mutable {
        emission();
        end.reportFinished();
    });
    // Each signal ends a pass of the loop, which otherwise sleeps until an event comes: a wait that slept a fixed
    // time between passes held every hand-over a worker blocks on for that time.
    Platform::WaitUntil([&finished, &deadline] { return finished || !deadline.isActive(); },
        [&watcher, &deadline](QEventLoop& loop) {
            QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
            return QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        },
        QEventLoop::AllEvents);
    return finished;
}
