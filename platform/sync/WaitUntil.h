#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>

#include <functional>

class QThread;

namespace Platform {

// Waits on the calling thread until the condition holds, handling the thread's events meanwhile, so that
// queued signals of the awaited work (progress, a question) are delivered. Each emission of the signal ends
// a pass of the event loop and the condition is asked again, as it is once the events already queued at the
// start of a pass have been delivered (a receiver of an emission that came before the wait): neither spins nor
// sleeps. After QCoreApplication::quit() Qt runs no new loop until the outermost one has returned: the passes
// then handle the events themselves, so the wait still ends on its condition alone, and the quit takes effect
// once it has returned. By default user input is held back while waiting: a click or a window close would start a second
// operation in the middle of this one (Qt delivers it once the wait has ended). Pass QEventLoop::AllEvents
// where the waiting itself must answer the examiner.
void WaitUntil(const std::function<bool()>& holds, const std::function<QMetaObject::Connection(QEventLoop&)>& connectEnd,
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents);

template <typename Sender, typename Signal>
void WaitUntil(const Sender* sender, Signal signal, const std::function<bool()>& holds,
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
{
    WaitUntil(
        holds, [sender, signal](QEventLoop& loop) { return QObject::connect(sender, signal, &loop, &QEventLoop::quit); }, flags);
}

// Waits as above until the pool work has finished. The watcher's own signal ends the wait: the work's queued signals
// were posted before it, so they all reach their receivers first. The future is asked as well, so that an end whose
// signal is not delivered still ends the wait; what the work posted is then delivered before the wait returns.
template <typename Result>
void WaitForFuture(const QFuture<Result>& future, QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
{
    QFutureWatcher<Result> watcher;
    bool finished = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [&finished] { finished = true; });
    watcher.setFuture(future);
    WaitUntil(
        &watcher, &QFutureWatcherBase::finished, [&finished, &future] { return finished || future.isFinished(); }, flags);
    if (!finished)
        QCoreApplication::processEvents(flags);
}

// Waits as above until the thread has ended, asking the thread itself: it counts as ended from the moment it
// begins to finish, before its finished signal, so the signal only ends a pass and a missed delivery cannot
// hold the wait. A thread that was never started has ended. When stop is given it is asked at once and again
// while the thread runs, because a run may clear its flag as it begins or have nothing to tell yet (a session
// not created). The worker is never terminated.
void JoinThread(QThread& thread, const std::function<void()>& stop = {},
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents);

} // namespace Platform
