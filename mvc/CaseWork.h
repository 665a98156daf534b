#pragma once

#include "model/CaseLifeCycle.h"
#include "model/DatabaseModel.h"
#include "platform/sync/WaitUntil.h"

#include <QObject>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>
#include <utility>

namespace ModelViewController {

// Starts work on the case on a pool thread and returns its future at once; the pool thread's connection closes before
// the task ends, so that the case can still be switched read-only. The work catches what it throws and tells it in
// its result, as RunCaseWork does for its callers.
template <typename Work> auto StartCaseWork(Model::DatabaseModel& database, Work work) -> QFuture<decltype(work())>
{
    using Result = decltype(work());
    return QtConcurrent::run([&database, work = std::move(work)]() mutable -> Result {
        if constexpr (std::is_void_v<Result>) {
            work();
            database.CloseThreadConnection();
        } else {
            Result result = work();
            database.CloseThreadConnection();
            return result;
        }
    });
}

// Whether the calling thread attaches the case too while the work's own connection still holds it. With no attachment
// left, the engine lets the database go, and the next attach reads it afresh (its header, inventories and metadata),
// seconds for a big case on a busy disk: the work pays for that on its pool thread, and the caller's attach, made
// while the work's connection is still open, finds the database read.
enum class CallerAttach { No, WhileTheWorkHoldsTheCase };

// How long the work waits at most for the caller's attach before its connection closes.
constexpr int CallerAttachWaitMs = 30000;

// Runs work on the case on a pool thread (StartCaseWork) while the calling GUI thread waits with its events going: the
// engine's attach of a case that thread has not used yet, and the case's lock that a writing acquisition takes row by
// row, would stall the window. User input is held back unless the caller lets it through (QEventLoop::AllEvents) where
// every request that input can make is refused or put off while the work runs. Input let through can open a loop of
// its own (a menu, a dialog, a drag) above the wait, which then returns only once that loop has ended: a step that must
// not wait for the examiner starts its work with StartCaseWork and goes on when the work's end is delivered instead.
// The work's result is returned and its exception thrown again here.
template <typename Work>
auto RunCaseWork(Model::DatabaseModel& database, Work work,
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents, CallerAttach attach = CallerAttach::No)
    -> decltype(work())
{
    using Result = decltype(work());
    std::exception_ptr failure;
    // The caller's attach is posted to this thread, whose wait delivers it; a call that comes after the wait has
    // ended goes with the context.
    QObject context;
    QSemaphore callerAttached;
    // On the pool thread, once the work is done: the work's connection is opened if the work made none, and stays open
    // until the caller has attached.
    const auto attachCaller = [&database, &context, &callerAttached, attach] {
        if (attach == CallerAttach::No)
            return;
        database.LifeCycle().CurrentConnection();
        QMetaObject::invokeMethod(
            &context,
            [&database, &callerAttached] {
                database.LifeCycle().CurrentConnection();
                callerAttached.release();
            },
            Qt::QueuedConnection);
        callerAttached.tryAcquire(1, CallerAttachWaitMs);
    };
    const QFuture<Result> task = StartCaseWork(database, [&work, &failure, &attachCaller]() -> Result {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                attachCaller();
            } else {
                Result result = work();
                attachCaller();
                return result;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if constexpr (!std::is_void_v<Result>)
            return Result {};
    });
    Platform::WaitForFuture(task, flags);
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<Result>)
        return task.result();
}

} // namespace ModelViewController
