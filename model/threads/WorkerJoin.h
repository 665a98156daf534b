#pragma once

#include <QEventLoop>

#include <functional>

class QThread;

namespace Model {

// Ends a worker cooperatively: asks it to stop until it has finished, handling the calling thread's
// events meanwhile, because the worker may be waiting for a receiver on this thread (a blocking queued
// signal). The worker is never terminated. Asking again covers a run that clears its flag on starting.
// User input is held back while waiting unless the flags let it through (see WaitUntil).
void StopAndJoin(QThread& thread, const std::function<void()>& stop,
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents);

} // namespace Model
