#include "mvc/crash/helper/CoreDumpWriter.h"

#include "platform/io/PathJoin.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace VKRNamespace {
namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Runs gcore with the given output prefix; gcore appends ".<process id>". Returns 0 or an errno value.
int RunGcore(pid_t processId, const std::string& prefix)
{
    const std::string processIdText = std::to_string(processId);
    std::vector<char*> argv = { const_cast<char*>("gcore"), const_cast<char*>("-o"), const_cast<char*>(prefix.c_str()),
                                const_cast<char*>(processIdText.c_str()), nullptr };
    // gcore creates its file with the mode the umask leaves; the dump holds secrets, so the owner's only.
    const mode_t previousMask = ::umask(077);
    pid_t gcore = 0;
    const int spawnError = ::posix_spawnp(&gcore, "gcore", nullptr, nullptr, argv.data(), environ);
    ::umask(previousMask);
    if (spawnError != 0)
        return spawnError;
    int status = 0;
    while (::waitpid(gcore, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

} // namespace

int WriteCoreDump(pid_t processId, const std::string& path)
{
    // A private folder beside the chosen file keeps gcore's output on the chosen file's file system, so the
    // rename below moves it there whole.
    std::string work = Platform::JoinPath(FolderOf(path), ".crashdump-XXXXXX");
    if (!::mkdtemp(work.data()))
        return errno;
    const std::string prefix = Platform::JoinPath(work, "core");
    const std::string output = prefix + "." + std::to_string(processId);
    int error = RunGcore(processId, prefix);
    if (error == 0 && ::access(output.c_str(), F_OK) != 0)
        error = EIO;
    if (error == 0 && ::rename(output.c_str(), path.c_str()) != 0)
        error = errno;
    std::remove(output.c_str());
    ::rmdir(work.c_str());
    return error;
}

} // namespace VKRNamespace
