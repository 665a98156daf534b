#include "platform/io/UserFolders.h"

#include "platform/io/PathJoin.h"
#include "platform/utils/ModuleFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {

    // How many names past a taken one are tried before a candidate folder is given up.
    constexpr int MaxTakenNames = 100;

    bool MayWrite(const std::string& folder)
    {
        return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    }

    bool IsFolder(const std::string& path)
    {
        struct stat status { };
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    // Opened without following a link, so that the checks and the mode change apply to the very folder found.
    bool IsPrivateFolderOfThisUser(const std::string& path)
    {
        const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return false;
        struct stat status { };
        const bool own = ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
        const bool closed = own && ((status.st_mode & 07777) == 0700 || ::fchmod(folder, 0700) == 0);
        ::close(folder);
        return closed;
    }

    std::string HomeFolder()
    {
        const char* home = std::getenv("HOME");
        if (home && *home == '/')
            return home;
        const passwd* account = ::getpwuid(::geteuid());
        return account && account->pw_dir ? account->pw_dir : std::string();
    }

    // The folder of this user's runtime files, when the session named one that is this user's.
    std::string UserRuntimeFolder()
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat status { };
        if (!runtime || *runtime != '/' || ::lstat(runtime, &status) != 0)
            return {};
        return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() ? runtime : std::string();
    }

    std::vector<std::string> TemporaryFolders()
    {
        std::vector<std::string> folders;
        const char* temporary = std::getenv("TMPDIR");
        if (temporary && *temporary == '/' && IsFolder(temporary))
            folders.emplace_back(temporary);
        if (folders.empty() || folders.front() != "/tmp")
            folders.emplace_back("/tmp");
        return folders;
    }

    // `base`, or the first of "base-1", "base-2", ... that is free or already this user's private folder.
    std::string PrivateFolderUnderATakenName(const std::string& base)
    {
        for (int taken = 0; taken <= MaxTakenNames; ++taken) {
            const std::string path = taken == 0 ? base : base + "-" + std::to_string(taken);
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
                return {};
            if (IsPrivateFolderOfThisUser(path))
                return path;
        }
        return {};
    }

} // namespace

std::string WritableFolderBesideExecutable(const std::string& name)
{
    const std::string executableFolder = Utilities::Common::GetModuleFolder();
    if (executableFolder.empty())
        return {};
    const std::string folder = JoinPath(executableFolder, name);
    struct stat status { };
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) && MayWrite(folder) ? folder : std::string();
    return errno == ENOENT && MayWrite(executableFolder) ? folder : std::string();
}

bool MakePrivateFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    for (size_t separator = path.find('/', 1); separator != std::string::npos; separator = path.find('/', separator + 1))
        ::mkdir(path.substr(0, separator).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    return IsPrivateFolderOfThisUser(path);
}

std::string UserStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return state;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : JoinPath(home, ".local/state");
}

std::string PrivateSessionFolder(const std::string& name)
{
    const std::string runtime = UserRuntimeFolder();
    if (!runtime.empty()) {
        const std::string folder = JoinPath(runtime, name);
        if (MakePrivateFolder(folder))
            return folder;
    }
    for (const std::string& temporary : TemporaryFolders()) {
        const std::string folder = PrivateFolderUnderATakenName(JoinPath(temporary, name + "-" + std::to_string(::geteuid())));
        if (!folder.empty())
            return folder;
    }
    return {};
}

} // namespace Platform
