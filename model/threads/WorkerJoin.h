#pragma once

#include <functional>

class QThread;

namespace Model {

// Ends a worker cooperatively: asks it to stop until it has finished, handling the calling thread's
// events meanwhile, because the worker may be waiting for a receiver on this thread (a blocking queued
// signal). The worker is never terminated. Asking again covers a run that clears its flag on starting.
void StopAndJoin(QThread& thread, const std::function<void()>& stop);

} // namespace Model
