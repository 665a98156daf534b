#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace Model {

// Once loaded, the embedded database engine catches SIGINT and SIGTERM: it closes every database and leaves the
// process running without an engine, so a termination request would never end the program. After this call, such a
// signal ends the process as SIGTERM ends it, once the engine has closed its databases, or 10 seconds after the
// signal when the engine's close has not ended by then. Before the engine is loaded both signals keep their default
// action. Idempotent; EngineProcess::Attach calls it after every attachment, successful or not, since the engine
// installs its handlers at its first attempt.
void EndProcessAfterEngineSignalShutdown();

// While an object of this class lives, a termination signal (SIGTERM, SIGINT, and SIGHUP, which the end of a session
// or of a terminal sends) does not reach the engine, which would close the databases under the program, nor ends the
// process at its default action: `askQuit` is called instead, once, on a thread of the guard's own, and must only ask
// the thread that owns the cases to quit, which closes them as the program's own close does (read-only again, links
// removed). When the object goes after such a signal, the process ends as SIGTERM ends it; the 10-second deadline
// ends it all the same when the close cannot finish. One at a time, made on the main thread before the process has
// other threads: the three are blocked on it, so that every thread made afterwards blocks them too, and
// only the guard's own thread takes them. A signal that interrupted another thread's wait (the event loop's, seen)
// left the engine's detach of the case running until the deadline.
class QuitOnTerminationSignal {
public:
    explicit QuitOnTerminationSignal(std::function<void()> askQuit);
    ~QuitOnTerminationSignal();
    QuitOnTerminationSignal(const QuitOnTerminationSignal&) = delete;
    QuitOnTerminationSignal& operator=(const QuitOnTerminationSignal&) = delete;

private:
    sigset_t previousMask_;
    int signals_;
    int stop_;
    std::thread receiver_;
};

} // namespace Model
