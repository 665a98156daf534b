#pragma once

#include "model/DatabaseModel.h"
#include "platform/sync/WaitUntil.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace ModelViewController {

// Runs work on the case on a pool thread while the calling GUI thread waits with its events going: the engine's
// attach of a case that thread has not used yet, and the case's lock that a writing acquisition takes row by row,
// would stall the window. User input is held back unless the caller lets it through (QEventLoop::AllEvents) where
// every request that input can make is refused or put off while the work runs. The pool thread's connection closes
// before the task ends, so that the case can still be switched read-only. The work's result is returned and its
// exception thrown again here.
template <typename Work>
auto RunCaseWork(Model::DatabaseModel& database, Work work,
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents) -> decltype(work())
{
    using Result = decltype(work());
    std::exception_ptr failure;
    const QFuture<Result> task = QtConcurrent::run([&database, &work, &failure]() -> Result {
        if constexpr (std::is_void_v<Result>) {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            database.CloseThreadConnection();
        } else {
            Result result {};
            try {
                result = work();
            } catch (...) {
                failure = std::current_exception();
            }
            database.CloseThreadConnection();
            return result;
        }
    });
    Platform::WaitForFuture(task, flags);
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<Result>)
        return task.result();
}

} // namespace ModelViewController
