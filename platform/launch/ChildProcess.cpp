#include "platform/launch/ChildProcess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {
namespace {

    constexpr unsigned FirstInherited = 3;
    // A limit that cannot be read still leaves the usual range of descriptors marked.
    constexpr rlim_t UsualDescriptorLimit = 65536;

    bool IsExecutableFile(const std::string& path)
    {
        struct stat status { };
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
    }

    // The program's path: as given when it names a folder, otherwise the first executable file of that name in PATH.
    // An empty element of PATH (the current folder) is not searched. Empty when none is found.
    std::string FindProgram(const std::string& program)
    {
        if (program.find('/') != std::string::npos)
            return program;
        const char* variable = std::getenv("PATH");
        const std::string folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        while (!program.empty() && start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            if (!folder.empty() && IsExecutableFile(folder + "/" + program))
                return folder + "/" + program;
            start = end + 1;
        }
        return {};
    }

    void WriteAll(int descriptor, const void* bytes, size_t length)
    {
        while (::write(descriptor, bytes, length) < 0 && errno == EINTR) { }
    }

    // False at the end of the pipe before any byte came.
    bool ReadAll(int descriptor, void* bytes, size_t length)
    {
        ssize_t count = 0;
        do {
            count = ::read(descriptor, bytes, length);
        } while (count < 0 && errno == EINTR);
        return count == static_cast<ssize_t>(length);
    }

    [[noreturn]] void ReportAndExit(int report, int error)
    {
        WriteAll(report, &error, sizeof error);
        ::_exit(127);
    }

    // The child side, between fork and exec: async-signal-safe calls only. `report` is close-on-exec: it ends with a
    // successful exec and carries the errno of a failed one.
    [[noreturn]] void ExecInChild(const char* path, char* const* argv, const char* folder, int report)
    {
        struct sigaction standard { };
        standard.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction(signal, &standard, nullptr);
        sigset_t nothing;
        sigemptyset(&nothing);
        ::sigprocmask(SIG_SETMASK, &nothing, nullptr);
        if (folder && ::chdir(folder) != 0)
            ReportAndExit(report, errno);
        MarkDescriptorsCloseOnExec();
        ::execve(path, argv, environ);
        ReportAndExit(report, errno);
    }

    // A detached start forks twice: the first child starts a session of its own, forks the program and ends at once,
    // handing the program's id back, so that init becomes the program's parent.
    pid_t Spawn(const ChildCommand& command, bool detached)
    {
        const std::string path = FindProgram(command.program);
        if (path.empty()) {
            errno = ENOENT;
            return -1;
        }
        // Made before the fork: the child may not allocate.
        std::vector<std::string> strings { command.program };
        strings.insert(strings.end(), command.arguments.begin(), command.arguments.end());
        std::vector<char*> argv;
        for (std::string& text : strings)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const char* folder = command.workingFolder.empty() ? nullptr : command.workingFolder.c_str();

        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return -1;
        // No handler of this process may run in the child before it has set the defaults.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        // _Fork runs no fork handlers: the child execs at once and needs none of the libraries' own.
        const pid_t first = ::_Fork();
        if (first == 0) {
            ::close(report[0]);
            if (!detached)
                ExecInChild(path.c_str(), argv.data(), folder, report[1]);
            ::setsid();
            const pid_t program = ::_Fork();
            if (program == 0)
                ExecInChild(path.c_str(), argv.data(), folder, report[1]);
            WriteAll(report[1], &program, sizeof program);
            if (program < 0)
                ReportAndExit(report[1], errno);
            ::_exit(0);
        }
        const int forkError = errno;
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        ::close(report[1]);
        if (first < 0) {
            ::close(report[0]);
            errno = forkError;
            return -1;
        }
        pid_t child = first;
        if (detached) {
            int status = 0;
            while (::waitpid(first, &status, 0) < 0 && errno == EINTR) { }
            if (!ReadAll(report[0], &child, sizeof child))
                child = -1;
        }
        int error = 0;
        const bool failed = ReadAll(report[0], &error, sizeof error) || child < 0;
        ::close(report[0]);
        if (!failed)
            return child;
        if (!detached) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        }
        errno = error != 0 ? error : ECHILD;
        return -1;
    }

} // namespace

pid_t StartDetached(const ChildCommand& command)
{
    return Spawn(command, true);
}

pid_t StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    ChildCommand command { QFile::encodeName(program).toStdString(), {}, QFile::encodeName(workingFolder).toStdString() };
    for (const QString& argument : arguments)
        command.arguments.push_back(QFile::encodeName(argument).toStdString());
    return StartDetached(command);
}

int RunAndWait(const ChildCommand& command)
{
    const pid_t child = Spawn(command, false);
    if (child < 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    errno = ECHILD;
    return -1;
}

void MarkDescriptorsCloseOnExec()
{
    if (::close_range(FirstInherited, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11 know no such flag: one descriptor at a time, up to the limit.
    struct rlimit limit { };
    const rlim_t end
        = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : UsualDescriptorLimit;
    for (rlim_t descriptor = FirstInherited; descriptor < end; ++descriptor)
        ::fcntl(static_cast<int>(descriptor), F_SETFD, FD_CLOEXEC);
}

} // namespace Platform
