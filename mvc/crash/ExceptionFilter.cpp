#include "mvc/crash/ExceptionFilter.h"

#include "mvc/crash/CrashHelperCommandLine.h"
#include "mvc/crash/CrashHelperLaunch.h"
#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace VKRNamespace {
namespace {

    constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
    // Room for the handler and the helper's start, also after a stack overflow.
    constexpr long kAlternateStackSize = 128 * 1024;

    std::atomic<EditionExceptionFilter> installedFilter { nullptr };
    // Set by the first crash: one crash, one question. Lock-free, so exchanging it is async-signal-safe.
    std::atomic<bool> crashQuestionTaken { false };
    static_assert(std::atomic<bool>::is_always_lock_free);

    pid_t CurrentThreadId()
    {
        return static_cast<pid_t>(::syscall(SYS_gettid));
    }

    [[noreturn]] void WaitForTheProcessToEnd()
    {
        for (;;)
            ::pause();
    }

    void SetDefaultAction(int signalNumber)
    {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }

    void OnFatalSignal(int signalNumber, siginfo_t*, void*)
    {
        const ExceptionPointers pointers { signalNumber, CurrentThreadId(), true };
        if (const EditionExceptionFilter filter = installedFilter.load())
            filter(&pointers);
        // Let the system go on: the signal, blocked while this handler runs, is delivered again on its return
        // with its default action, which ends the process (a fault would also repeat on its own).
        SetDefaultAction(signalNumber);
        ::raise(signalNumber);
    }

    [[noreturn]] void OnTerminate()
    {
        EndWithUnhandledException();
    }

    void InstallAlternateSignalStack()
    {
        stack_t stack = {};
        stack.ss_size = static_cast<size_t>(std::max(kAlternateStackSize, ::sysconf(_SC_MINSIGSTKSZ)));
        // Kept for the life of the process: the handler may run at any time. Referenced here too, not only by the
        // kernel, so that the leak check at exit does not count it as lost.
        static char* const memory = new char[stack.ss_size];
        stack.ss_sp = memory;
        ::sigaltstack(&stack, nullptr);
    }

    void InstallSignalHandlers()
    {
        for (const int signalNumber : kFatalSignals) {
            struct sigaction action = {};
            action.sa_sigaction = &OnFatalSignal;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            ::sigaction(signalNumber, &action, nullptr);
        }
    }

} // namespace

int ExceptionFilter(const ExceptionPointers* pointers, const char* caption)
{
    // Outside a signal handler the log is safe to write; inside, its lock may be held by the crashed thread.
    std::optional<__tracing__::__method__> trace;
    if (!pointers->inSignalHandler)
        trace.emplace("VKRNamespace::ExceptionFilter");
    if (crashQuestionTaken.exchange(true))
        WaitForTheProcessToEnd();
    CrashHelperLaunch::Launch(pointers->threadId, caption);
    return 0;
}

int ExceptionFilterVKR(const ExceptionPointers* pointers)
{
    return ExceptionFilter(pointers, "Velmora Korvath");
}

int ExceptionFilterQFP(const ExceptionPointers* pointers)
{
    return ExceptionFilter(pointers, "Quenfel Vazud");
}

int ExceptionFilterKRBOX(const ExceptionPointers* pointers)
{
    return ExceptionFilter(pointers, "KR Box");
}

int ExceptionFilterTK(const ExceptionPointers* pointers)
{
    return ExceptionFilter(pointers, "Talvik");
}

CrashHelperOptions DefaultCrashHelperOptions()
{
    return { Platform::JoinPath(Utilities::Common::GetModuleFolder(), CrashHelperCommandLine::kHelperFileName), {} };
}

void InstallExceptionFilter(EditionExceptionFilter filter, const CrashHelperOptions& options)
{
    TRACE_METHOD("VKRNamespace::InstallExceptionFilter");
    CrashHelperLaunch::Prepare(options);
    installedFilter.store(filter);
    InstallAlternateSignalStack();
    InstallSignalHandlers();
    std::set_terminate(&OnTerminate);
}

void EndWithUnhandledException()
{
    const ExceptionPointers pointers { 0, CurrentThreadId(), false };
    if (const EditionExceptionFilter filter = installedFilter.load())
        filter(&pointers);
    // The question has been asked: SIGABRT's handler must not ask again.
    SetDefaultAction(SIGABRT);
    std::abort();
}

} // namespace VKRNamespace
