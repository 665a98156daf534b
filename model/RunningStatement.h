#pragma once

#include <mutex>

namespace Model {

class DatabaseModel;

// Lets another thread end the statement that a worker's connection to a case runs: a single statement over a big
// case (a join across every row, a count) may run for many seconds between two looks at the worker's stop flag. The
// engine ends it with an error, which the worker, having been asked to stop, takes for its stop.
class RunningStatement {
public:
    RunningStatement() = default;
    RunningStatement(const RunningStatement&) = delete;
    RunningStatement& operator=(const RunningStatement&) = delete;

    // From any thread: ends the statement that the watched connection runs now, if any.
    void Cancel();

    // While it lives, Cancel reaches the statements of the calling thread's connection to the case; made and ended on
    // the worker's thread. A cancel ends the one statement, and the transaction and the connection go on, except where
    // it lands in the driver's own commit of that statement's transaction: the driver then drops the transaction the
    // engine keeps, and the connection's close must detach twice (FireBirdDatabase::Detach).
    class Watch {
    public:
        Watch(RunningStatement& running, DatabaseModel& model);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        RunningStatement& running_;
    };

private:
    std::mutex mutex_;
    // The engine's handle of the watched attachment, 0 while none is watched.
    unsigned int attachment_ = 0;
};

} // namespace Model
