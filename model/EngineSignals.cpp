#include "model/EngineSignals.h"

#include "platform/tracing/Tracer.h"

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace Model {
namespace {

    using Clock = std::chrono::steady_clock;

    // How often the log tells the progress of a seal that the end waits for.
    constexpr std::chrono::seconds SealWaitLineInterval { 2 };

    constexpr int TerminationSignals[] = { SIGINT, SIGTERM };
    struct sigaction engineActions[2];
    sem_t signalled;
    // Set while the program closes its cases itself on a termination signal; read by the signal handler.
    std::atomic<bool> programQuits { false };
    std::atomic<bool> signalCame { false };
    std::mutex askQuitMutex;
    std::function<void()> askQuit;

    // The seals under way, the progress last reported, and when the last of them ended.
    struct Seals {
        int running = 0;
        int percent = 0;
        Clock::time_point lastEnd {};
    };
    std::mutex sealsMutex;
    Seals seals;

    Seals CurrentSeals()
    {
        const std::lock_guard<std::mutex> lock(sealsMutex);
        return seals;
    }

    double Seconds(const std::chrono::milliseconds duration)
    {
        return std::chrono::duration<double>(duration).count();
    }

    void EndAsSigtermEnds()
    {
        std::signal(SIGTERM, SIG_DFL);
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        pthread_sigmask(SIG_UNBLOCK, &terminate, nullptr);
        std::raise(SIGTERM);
    }

    // Runs on the engine's shutdown thread once the databases are closed; the engine does not say which of the two
    // signals it was, so the process ends as SIGTERM ends it.
    int EndAfterSignalShutdown(const int reason, const int, void*)
    {
        if (reason == fb_shutrsn_signal) {
            Tracer::PrintLevel1("The database engine closed its databases on a termination signal; the process ends.");
            EndAsSigtermEnds();
        }
        return 0;
    }

    // The close runs on the thread that owns the cases; when it cannot finish, the process ends all the same, the
    // deadline after the signal, or after the end of a seal that ran on past the signal. A seal is never cut off: the
    // deadline waits while one runs. The wait ends early when the stop descriptor (none when negative) becomes
    // readable: the guard is going, and its end ends the process at once.
    void AskQuitAndKeepTheDeadline(const int stop, const std::chrono::milliseconds closeDeadline)
    {
        {
            const std::lock_guard<std::mutex> lock(askQuitMutex);
            if (askQuit)
                askQuit();
        }
        const Clock::time_point signalled = Clock::now();
        bool waitedForASeal = false;
        Clock::time_point nextWaitLine {};
        Seals sealing;
        pollfd wait { stop, POLLIN, 0 };
        for (;;) {
            sealing = CurrentSeals();
            const Clock::time_point deadline = std::max(signalled, sealing.lastEnd) + closeDeadline;
            const Clock::time_point now = Clock::now();
            if (now >= deadline && sealing.running == 0)
                break;
            Clock::time_point wakeAt = deadline;
            if (now >= deadline) {
                if (now >= nextWaitLine) {
                    if (waitedForASeal)
                        Tracer::PrintLevel1("The end waits for the case's seal: %d%%.", sealing.percent);
                    else
                        Tracer::PrintLevel1("The deadline of %g s after the termination signal has come while the case is "
                                            "sealed (%d%%): the end waits for the seal, then closes the case.",
                            Seconds(closeDeadline), sealing.percent);
                    waitedForASeal = true;
                    nextWaitLine = now + SealWaitLineInterval;
                }
                wakeAt = nextWaitLine;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count() + 1;
            if (::poll(&wait, 1, static_cast<int>(left)) > 0)
                return;
        }
        if (sealing.lastEnd > signalled)
            Tracer::PrintError("The cases were not closed within %g s of the end of a seal that ran on past the "
                               "termination signal; the process ends.",
                Seconds(closeDeadline));
        else
            Tracer::PrintError(
                "The cases were not closed within %g s of a termination signal; the process ends.", Seconds(closeDeadline));
        EndAsSigtermEnds();
    }

    // The engine's own handling of the signal sometimes never starts its close: the process must end all the same.
    void EndWhenTheCloseOutlastsItsDeadline()
    {
        while (sem_wait(&signalled) != 0) { }
        AskQuitAndKeepTheDeadline(-1, TerminationCloseDeadline);
    }

    // In front of the engine's handler: only async-signal-safe calls before handing the signal on.
    void OnTerminationSignal(const int number, siginfo_t* info, void* context)
    {
        signalCame = true;
        sem_post(&signalled);
        if (programQuits)
            return;
        const struct sigaction& engine = engineActions[number == SIGINT ? 0 : 1];
        if (engine.sa_flags & SA_SIGINFO)
            engine.sa_sigaction(number, info, context);
        else if (engine.sa_handler != SIG_DFL && engine.sa_handler != SIG_IGN)
            engine.sa_handler(number);
    }

    bool HandledByTheEngine(const struct sigaction& action)
    {
        return (action.sa_flags & SA_SIGINFO) || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
    }

    // The engine's two, and the hang-up that the end of a session or of the terminal that started the program sends:
    // at its default action it would end the process with the case still writable.
    sigset_t ProgramQuitSignalSet()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int number : TerminationSignals)
            sigaddset(&set, number);
        sigaddset(&set, SIGHUP);
        return set;
    }

    // The one thread that a termination signal reaches while the program closes its cases itself: the signal
    // interrupts no wait of any other thread, the engine's and the event loop's included.
    void ReceiveTerminationSignal(const int signals, const int stop, const std::chrono::milliseconds closeDeadline)
    {
        pollfd waits[] = { { signals, POLLIN, 0 }, { stop, POLLIN, 0 } };
        while (::poll(waits, 2, -1) < 0 && errno == EINTR) { }
        if (waits[1].revents != 0 || waits[0].revents == 0)
            return;
        signalfd_siginfo received {};
        if (::read(signals, &received, sizeof received) != static_cast<ssize_t>(sizeof received))
            return;
        signalCame = true;
        AskQuitAndKeepTheDeadline(stop, closeDeadline);
    }

    // A signal still at its default action ends the process by itself and needs nothing in front. Returns whether the
    // engine's handlers were found, which it installs at its first attachment.
    bool GuardTheEnginesHandlers()
    {
        struct sigaction current[2];
        for (int index = 0; index < 2; ++index)
            sigaction(TerminationSignals[index], nullptr, &current[index]);
        if (!HandledByTheEngine(current[0]) && !HandledByTheEngine(current[1]))
            return false;
        sem_init(&signalled, 0, 0);
        for (int index = 0; index < 2; ++index) {
            engineActions[index] = current[index];
            if (!HandledByTheEngine(current[index]))
                continue;
            struct sigaction guard = current[index];
            guard.sa_flags |= SA_SIGINFO;
            guard.sa_sigaction = &OnTerminationSignal;
            sigaction(TerminationSignals[index], &guard, nullptr);
        }
        std::thread(&EndWhenTheCloseOutlastsItsDeadline).detach();
        return true;
    }

} // namespace

void EndProcessAfterEngineSignalShutdown()
{
    static std::mutex mutex;
    static bool registered = false;
    static bool guarded = false;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!registered) {
        ISC_STATUS_ARRAY status = {};
        if (fb_shutdown_callback(status, &EndAfterSignalShutdown, fb_shut_finish, nullptr) != 0)
            Tracer::PrintError("The database engine's shutdown callback was not registered (SQL code %ld).",
                static_cast<long>(isc_sqlcode(status)));
        registered = true;
    }
    if (!guarded)
        guarded = GuardTheEnginesHandlers();
}

QuitOnTerminationSignal::QuitOnTerminationSignal(std::function<void()> quit, const std::chrono::milliseconds closeDeadline)
    : signals_(-1)
    , stop_(::eventfd(0, EFD_CLOEXEC))
{
    {
        const std::lock_guard<std::mutex> lock(askQuitMutex);
        askQuit = std::move(quit);
    }
    programQuits = true;
    // Every thread made from now on inherits the block: the signals wait for the receiver alone.
    const sigset_t terminations = ProgramQuitSignalSet();
    pthread_sigmask(SIG_BLOCK, &terminations, &previousMask_);
    signals_ = ::signalfd(-1, &terminations, SFD_CLOEXEC);
    if (signals_ < 0 || stop_ < 0) {
        // Without its receiver the signals would wait for ever: they reach the threads as before.
        Tracer::PrintError("The termination signals cannot be received apart (%s).", std::strerror(errno));
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        return;
    }
    receiver_ = std::thread(&ReceiveTerminationSignal, signals_, stop_, closeDeadline);
}

QuitOnTerminationSignal::~QuitOnTerminationSignal()
{
    {
        const std::lock_guard<std::mutex> lock(askQuitMutex);
        askQuit = nullptr;
    }
    // The receiver is stopped first, also in the middle of its deadline: a signal it took up to then is known after
    // the join, however late it came.
    if (receiver_.joinable()) {
        const uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) == static_cast<ssize_t>(sizeof one))
            receiver_.join();
        else
            receiver_.detach();
    }
    if (signalCame) {
        Tracer::PrintLevel1("The cases are closed after a termination signal; the process ends.");
        EndAsSigtermEnds();
    }
    for (const int descriptor : { signals_, stop_ })
        if (descriptor >= 0)
            ::close(descriptor);
    // A signal that came meanwhile is delivered once the mask is back, to the engine's handler or the default action.
    programQuits = false;
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

SealUnderWay::SealUnderWay()
{
    const std::lock_guard<std::mutex> lock(sealsMutex);
    ++seals.running;
    seals.percent = 0;
}

SealUnderWay::~SealUnderWay()
{
    const std::lock_guard<std::mutex> lock(sealsMutex);
    --seals.running;
    seals.lastEnd = Clock::now();
}

void SealUnderWay::Report(const int percent)
{
    const std::lock_guard<std::mutex> lock(sealsMutex);
    seals.percent = percent;
}

} // namespace Model
