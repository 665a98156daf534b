#include "platform/launch/ChildProcess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <linux/close_range.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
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

    // A relative path names a file from this process's folder, not from the folder that the child starts in.
    std::string FromThisFolder(const std::string& path)
    {
        if (path.empty() || path.front() == '/')
            return path;
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        return error ? path : (folder / path).string();
    }

    // The program's path: as given when it names a folder, otherwise the first executable file of that name in PATH
    // (an empty element, the current folder, is not searched); from this process's folder either way. Empty when
    // none is found.
    std::string FindProgram(const std::string& program)
    {
        if (program.find('/') != std::string::npos)
            return FromThisFolder(program);
        const char* variable = std::getenv("PATH");
        const std::string folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        while (!program.empty() && start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            if (!folder.empty() && IsExecutableFile(folder + "/" + program))
                return FromThisFolder(folder + "/" + program);
            start = end + 1;
        }
        return {};
    }

    // A detached child is this process's child until it ends: a thread of its own waits for it, so that no zombie is
    // left behind, without a SIGCHLD handler that could take the end of a child that other code waits for. The
    // thread takes no signal meant for the program's other threads.
    void ReapWhenItEnds(pid_t child)
    {
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        try {
            std::thread([child] {
                int status = 0;
                while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the child, which runs, stays a zombie once it ends, until this process ends.
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    // Owns what posix_spawn is given.
    struct SpawnSettings {
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        int error = 0;

        SpawnSettings(const std::string& folder, bool detached)
        {
            ::posix_spawn_file_actions_init(&actions);
            ::posix_spawnattr_init(&attributes);
            sigset_t all;
            sigset_t nothing;
            sigfillset(&all);
            sigemptyset(&nothing);
            short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
            if (detached)
                flags |= POSIX_SPAWN_SETSID;
            Note(::posix_spawnattr_setflags(&attributes, flags));
            Note(::posix_spawnattr_setsigdefault(&attributes, &all));
            Note(::posix_spawnattr_setsigmask(&attributes, &nothing));
            if (!folder.empty())
                Note(::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()));
            Note(::posix_spawn_file_actions_addclosefrom_np(&actions, FirstInherited));
        }
        ~SpawnSettings()
        {
            ::posix_spawnattr_destroy(&attributes);
            ::posix_spawn_file_actions_destroy(&actions);
        }
        SpawnSettings(const SpawnSettings&) = delete;
        SpawnSettings& operator=(const SpawnSettings&) = delete;

        void Note(int result)
        {
            if (error == 0)
                error = result;
        }
    };

    // posix_spawn reports a failed change of folder or exec itself: the child runs nothing of this process's.
    pid_t Spawn(const ChildCommand& command, bool detached)
    {
        const std::string path = FindProgram(command.program);
        if (path.empty()) {
            errno = ENOENT;
            return -1;
        }
        std::vector<std::string> strings { command.program };
        strings.insert(strings.end(), command.arguments.begin(), command.arguments.end());
        std::vector<char*> argv;
        for (std::string& text : strings)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        const SpawnSettings settings(command.workingFolder, detached);
        pid_t child = -1;
        const int error = settings.error != 0
            ? settings.error
            : ::posix_spawn(&child, path.c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
        if (error != 0) {
            errno = error;
            return -1;
        }
        if (detached)
            ReapWhenItEnds(child);
        return child;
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
