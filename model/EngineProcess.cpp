#include "model/EngineProcess.h"

#include "model/EngineSignals.h"
#include "platform/io/UserFolders.h"
#include "platform/tracing/Tracer.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {
namespace {

    const char* const LockVariable = "FIREBIRD_LOCK";
    constexpr uid_t NoUser = static_cast<uid_t>(-1);

    // The user for whom the living set-up found a lock folder.
    std::atomic<uid_t> readyFor { NoUser };

    bool IsFolderOfThisUser(const char* path)
    {
        struct stat status { };
        return ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    }

    bool YetToBeMade(const char* path)
    {
        struct stat status { };
        return ::lstat(path, &status) != 0 && errno == ENOENT;
    }

    bool UseLockFolderOfThisUser()
    {
        const char* named = std::getenv(LockVariable);
        if (named && *named && (IsFolderOfThisUser(named) || YetToBeMade(named)))
            return true;
        const std::string folder = Platform::PrivateSessionFolder("velmorakr-engine");
        if (folder.empty()) {
            Tracer::PrintError("No lock folder of this user's own could be made: the database engine is not used.");
            return false;
        }
        ::setenv(LockVariable, folder.c_str(), 1);
        return true;
    }

} // namespace

EngineProcess::EngineProcess()
    : outerReadyFor_(readyFor)
{
    readyFor = UseLockFolderOfThisUser() ? ::geteuid() : NoUser;
}

EngineProcess::~EngineProcess()
{
    readyFor = outerReadyFor_;
}

bool EngineProcess::Attach(const std::function<void()>& attach)
{
    if (readyFor != ::geteuid()) {
        Tracer::PrintError("The database engine is not used: this process has no lock folder of its user's own.");
        return false;
    }
    attach();
    EndProcessAfterEngineSignalShutdown();
    return true;
}

} // namespace Model
