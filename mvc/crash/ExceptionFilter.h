#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The crash question: when the program crashes, the examiner is asked whether to save a core dump of it.
namespace VKRNamespace {

// What a filter learns of a crash.
struct ExceptionPointers {
    int signalNumber; // the fatal signal, or 0 for an exception that nothing caught
    pid_t threadId; // kernel thread id of the crashed thread
    bool inSignalHandler; // only async-signal-safe calls are allowed (no log, no lock, no allocation)
};

using EditionExceptionFilter = int (*)(const ExceptionPointers* pointers);

// Asks, through the crash helper, whether to write a core dump of this process, and waits for the helper.
// Only the first crash of the process asks; a crash on another thread meanwhile waits for the process to end.
// Returns 0: the crash goes on and ends the process.
int ExceptionFilter(const ExceptionPointers* pointers, const char* caption);

// The editions' filters: each asks with its edition's crash caption.
int ExceptionFilterVKR(const ExceptionPointers* pointers);
int ExceptionFilterQFP(const ExceptionPointers* pointers);
int ExceptionFilterKRBOX(const ExceptionPointers* pointers);
int ExceptionFilterTK(const ExceptionPointers* pointers);

// Where the crash helper lies and what else it is told (the scripted mode of tests); the program keeps the defaults.
struct CrashHelperOptions {
    std::string helperPath;
    std::vector<std::string> extraArguments;
};
// The helper beside the executable, no further arguments.
CrashHelperOptions DefaultCrashHelperOptions();

// Installs the edition's filter for the fatal signals SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (run on an
// alternate signal stack of the calling thread), for std::terminate and for the application's safety net.
// Everything the signal handler needs is prepared here. Call once, on the GUI thread.
void InstallExceptionFilter(EditionExceptionFilter filter, const CrashHelperOptions& options = DefaultCrashHelperOptions());

// For an exception that reached a boundary it must not cross: asks the installed filter, then ends the process
// with abort (without asking again from SIGABRT's handler).
[[noreturn]] void EndWithUnhandledException();

} // namespace VKRNamespace
