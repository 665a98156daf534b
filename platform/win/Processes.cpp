#include "platform/win/Processes.h"

#include "platform/text/Utf16.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Platform {

namespace {

    namespace fs = std::filesystem;

    // The executable behind /proc/<id>/exe; for a process whose link may not be read (another user's), the
    // first word of its command line.
    std::string ExecutablePath(const std::string& processFolder)
    {
        std::error_code error;
        const fs::path executable = fs::read_symlink(processFolder + "/exe", error);
        if (!error)
            return executable.string();
        std::ifstream commandLine(processFolder + "/cmdline");
        std::string firstArgument;
        std::getline(commandLine, firstArgument, '\0');
        return firstArgument;
    }

    bool IsProcessId(const char* name)
    {
        if (*name == '\0')
            return false;
        for (; *name != '\0'; ++name)
            if (*name < '0' || *name > '9')
                return false;
        return true;
    }

} // namespace

int32_t FindProcessIdByName(const std::u16string& executableName)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> processes(::opendir("/proc"), &::closedir);
    if (!processes)
        return -1;
    const std::string wanted = Utf16ToUtf8(executableName);
    // Kernel threads have no executable; an empty name must not find them.
    if (wanted.empty())
        return 0;
    while (const dirent* entry = ::readdir(processes.get())) {
        if (!IsProcessId(entry->d_name))
            continue;
        if (fs::path(ExecutablePath(std::string("/proc/") + entry->d_name)).filename() == wanted)
            return static_cast<int32_t>(std::strtol(entry->d_name, nullptr, 10));
    }
    return 0;
}

bool GetProcessImagePath(int32_t processId, std::u16string& path)
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/" + std::to_string(processId) + "/exe", error);
    if (error)
        return false;
    path = Utf8ToUtf16(executable.string());
    return true;
}

int TerminateProcessById(int32_t processId)
{
    // Refuses 0 and negative ids, which kill() would take as whole process groups.
    if (processId <= 0)
        return EINVAL;
    return ::kill(processId, SIGKILL) == 0 ? 0 : errno;
}

} // namespace Platform
