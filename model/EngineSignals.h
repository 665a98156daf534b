#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace Model {

// How long the close after a termination signal may take before the process ends anyway; a seal running at the
// deadline puts it off (SealUnderWay).
constexpr std::chrono::milliseconds TerminationCloseDeadline { 10000 };

// Once loaded, the embedded database engine catches SIGINT and SIGTERM: it closes every database and leaves the
// process running without an engine, so a termination request would never end the program. After this call, such a
// signal ends the process as SIGTERM ends it, once the engine has closed its databases, or TerminationCloseDeadline
// after the signal when the engine's close has not ended by then. Before the engine is loaded both signals keep their
// default action. Idempotent; EngineProcess::Attach calls it after every attachment, successful or not, since the
// engine installs its handlers at its first attempt.
void EndProcessAfterEngineSignalShutdown();

// While an object of this class lives, a termination signal (SIGTERM, SIGINT, and SIGHUP, which the end of a session
// or of a terminal sends) does not reach the engine, which would close the databases under the program, nor ends the
// process at its default action: `askQuit` is called instead, once, on a thread of the guard's own, and must only ask
// the thread that owns the cases to quit, which closes them as the program's own close does (read-only again, links
// removed). When the object goes after such a signal, the process ends as SIGTERM ends it; `closeDeadline` after the
// signal ends it all the same when the close cannot finish, except while a seal runs (SealUnderWay): the end then
// waits for the seal, and the deadline counts again from the seal's end. One at a time, made on the main thread
// before the process has other threads: the three are blocked on it, so that every thread made afterwards blocks
// them too, and only the guard's own thread takes them. A signal that interrupted another thread's wait (the event
// loop's, seen) left the engine's detach of the case running until the deadline.
class QuitOnTerminationSignal {
public:
    explicit QuitOnTerminationSignal(
        std::function<void()> askQuit, std::chrono::milliseconds closeDeadline = TerminationCloseDeadline);
    ~QuitOnTerminationSignal();
    QuitOnTerminationSignal(const QuitOnTerminationSignal&) = delete;
    QuitOnTerminationSignal& operator=(const QuitOnTerminationSignal&) = delete;

private:
    sigset_t previousMask_;
    int signals_;
    int stop_;
    std::thread receiver_;
};

// A seal of a case under way, made on the thread that seals for as long as the seal runs. A seal once begun is
// finished: cut off, it would leave the case unsealed (an unsealed case never validates) and writable. The deadline
// of a termination signal does not end the process while a seal runs: the end waits for it, the log telling how far
// it is, and then closes the case; the deadline counts again from the seal's end.
class SealUnderWay {
public:
    SealUnderWay();
    ~SealUnderWay();
    SealUnderWay(const SealUnderWay&) = delete;
    SealUnderWay& operator=(const SealUnderWay&) = delete;

    // How far the seal under way is, in percent, for the log of an end that waits for it.
    static void Report(int percent);
};

} // namespace Model
