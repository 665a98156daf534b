#include "mvc/crash/CrashHelperLaunch.h"

#include "mvc/crash/CrashHelperCommandLine.h"
#include "platform/launch/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace VKRNamespace {
namespace CrashHelperLaunch {
    namespace {

        namespace CommandLine = CrashHelperCommandLine;

        struct PreparedLaunch {
            std::vector<std::string> fixedArguments; // the path, the ready descriptor's number and the extra options
            std::vector<char*> argv;
            char processIdText[24] = {};
            char threadIdText[24] = {};
            int readyRead = -1;
            int readyWrite = -1;
        };

        // Made once and never freed: a crash may come at any time, also while the process exits.
        PreparedLaunch* preparedLaunch = nullptr;

    } // namespace

    void FormatDecimal(long value, char* buffer)
    {
        char digits[21];
        int count = 0;
        // Negative values count down, so that the most negative value needs no negation.
        const bool negative = value < 0;
        do {
            const long digit = value % 10;
            digits[count++] = static_cast<char>('0' + (negative ? -digit : digit));
            value /= 10;
        } while (value != 0);
        int position = 0;
        if (negative)
            buffer[position++] = '-';
        while (count > 0)
            buffer[position++] = digits[--count];
        buffer[position] = '\0';
    }

    void Prepare(const CrashHelperOptions& options)
    {
        auto* launch = new PreparedLaunch;
        int ready[2];
        // Close-on-exec, so that no other program that this process starts holds the pipe.
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            delete launch;
            return;
        }
        launch->readyRead = ready[0];
        launch->readyWrite = ready[1];
        char readyText[24];
        FormatDecimal(launch->readyRead, readyText);
        launch->fixedArguments = { options.helperPath, readyText };
        launch->fixedArguments.insert(launch->fixedArguments.end(), options.extraArguments.begin(), options.extraArguments.end());

        auto& argv = launch->argv;
        argv.assign(CommandLine::FirstOption + options.extraArguments.size() + 1, nullptr);
        argv[CommandLine::ProgramPath] = launch->fixedArguments[0].data();
        argv[CommandLine::ReadyDescriptor] = launch->fixedArguments[1].data();
        argv[CommandLine::ProcessId] = launch->processIdText;
        argv[CommandLine::ThreadId] = launch->threadIdText;
        for (size_t index = 2; index < launch->fixedArguments.size(); ++index)
            argv[CommandLine::FirstOption + index - 2] = launch->fixedArguments[index].data();
        preparedLaunch = launch;
    }

    void Launch(pid_t threadId, const char* caption)
    {
        PreparedLaunch* launch = preparedLaunch;
        if (!launch)
            return;
        FormatDecimal(::getpid(), launch->processIdText);
        FormatDecimal(threadId, launch->threadIdText);
        launch->argv[CommandLine::CrashCaption] = const_cast<char*>(caption);

        // Its own start, not the program's launcher: this runs in a crashed process, where only async-signal-safe calls
        // may be made, and posix_spawn is none. _Fork runs no fork handlers, which may take locks that the crashed
        // thread holds.
        const pid_t helper = ::_Fork();
        if (helper == 0) {
            sigset_t nothing;
            sigemptyset(&nothing);
            // The crashed thread's blocked signals would otherwise stay blocked in the helper.
            ::sigprocmask(SIG_SETMASK, &nothing, nullptr);
            // The helper gets the ready pipe and nothing else of the crashed process: not the case, not the engine's
            // lock files.
            Platform::MarkDescriptorsCloseOnExec();
            ::fcntl(launch->readyRead, F_SETFD, 0);
            ::execve(launch->argv[CommandLine::ProgramPath], launch->argv.data(), environ);
            ::_exit(127);
        }
        if (helper < 0)
            return;
        // Under Yama's ptrace scope 1 only a declared tracer (or its descendants, gcore) may attach, and one that
        // attached before this call would be refused: the helper waits for the byte below before it traces.
        ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(helper), 0, 0, 0);
        const char ready = 1;
        while (::write(launch->readyWrite, &ready, 1) < 0 && errno == EINTR) { }
        int status = 0;
        while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) { }
    }

} // namespace CrashHelperLaunch
} // namespace VKRNamespace
