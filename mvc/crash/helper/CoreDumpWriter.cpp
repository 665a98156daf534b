#include "mvc/crash/helper/CoreDumpWriter.h"

#include "platform/io/PathJoin.h"
#include "platform/launch/ChildProcess.h"

#include <cerrno>
#include <cstdio>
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
        // gcore creates its file with the mode the umask leaves; the dump holds secrets, so the owner's only.
        const mode_t previousMask = ::umask(077);
        const int status = Platform::RunAndWait({ "gcore", { "-o", prefix, std::to_string(processId) }, {} });
        const int error = errno;
        ::umask(previousMask);
        if (status < 0)
            return error;
        return status == 0 ? 0 : EIO;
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
