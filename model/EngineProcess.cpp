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
    // Whether the last set-up found none because other users hold its names.
    std::atomic<bool> namesTaken { false };

    // An inherited folder is kept only when it is private, or when this process can make it so: the engine writes
    // its lock files at fixed names there.
    bool IsInheritedFolderPrivate(const char* path)
    {
        if (::mkdir(path, 0700) != 0 && errno != EEXIST)
            return false;
        return Platform::IsPrivateFolderOfThisUser(path, Platform::FolderEntries::NoLinks);
    }

    bool UseLockFolderOfThisUser()
    {
        namesTaken = false;
        const char* named = std::getenv(LockVariable);
        if (named && *named == '/' && IsInheritedFolderPrivate(named))
            return true;
        if (named && *named)
            Tracer::PrintError(
                "The engine's lock folder %s that this process was given is not private to its user: it is not used.", named);
        const Platform::PrivateFolder folder = Platform::PrivateSessionFolder("velmorakr-engine");
        if (folder.path.empty()) {
            namesTaken = folder.namesTaken;
            Tracer::PrintError("No lock folder of this user's own could be made%s: the database engine is not used.",
                folder.namesTaken ? " (other users hold its names)" : "");
            return false;
        }
        ::setenv(LockVariable, folder.path.c_str(), 1);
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

bool EngineProcess::LockFolderNamesTaken()
{
    return readyFor != ::geteuid() && namesTaken;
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
