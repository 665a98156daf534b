#include "platform/io/UserFolders.h"

#include "platform/io/PathJoin.h"
#include "platform/utils/ModuleFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

    bool MayWrite(const std::string& folder)
    {
        return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    }

    bool IsFolder(const std::string& path)
    {
        struct stat status { };
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    std::string HomeFolder()
    {
        const char* home = std::getenv("HOME");
        if (home && *home == '/')
            return home;
        const passwd* account = ::getpwuid(::geteuid());
        return account && account->pw_dir ? account->pw_dir : std::string();
    }

    // The session's folder for this user's runtime files, trusted only when it is this user's alone: a folder, not a
    // link, owned by the user, mode 0700. Its other entries belong to the user's other programs.
    std::string UserRuntimeFolder()
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || *runtime != '/')
            return {};
        const int folder = ::open(runtime, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return {};
        struct stat status { };
        const bool trusted = ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
            && (status.st_mode & 07777) == 0700;
        ::close(folder);
        return trusted ? runtime : std::string();
    }

    // Each folder on the way to `path` whose last name starts at `from` or later, and `path` itself, outermost first.
    template <typename Visit> void ForEachFolderOf(const std::string& path, size_t from, Visit visit)
    {
        for (size_t separator = path.find('/', from); separator != std::string::npos; separator = path.find('/', separator + 1)) {
            if (separator > 0)
                visit(path.substr(0, separator));
        }
        visit(path);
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

std::string TemporaryFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    if (temporary && *temporary == '/' && IsFolder(temporary) && MayWrite(temporary))
        return temporary;
    return "/tmp";
}

bool MakePrivateFolders(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    ForEachFolderOf(path, 1, [](const std::string& folder) {
        if (::mkdir(folder.c_str(), PrivateFolderMode) != 0)
            return;
        // The umask may have taken more than the others' bits. Through the descriptor where the folder can be opened;
        // where the umask took the user's own reading too, by name: only who may write its parent could have put
        // another folder in its place meanwhile, and that parent is the user's.
        const int made = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (made >= 0) {
            ::fchmod(made, PrivateFolderMode);
            ::close(made);
        } else {
            ::chmod(folder.c_str(), PrivateFolderMode);
        }
    });
    return IsFolder(path);
}

std::string MakeOwnFolder(const std::string& parent, const std::string& own)
{
    if (parent.empty() || own.empty())
        return {};
    const std::string path = JoinPath(parent, own);
    return MakePrivateFolders(path) ? path : std::string();
}

std::string UserStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return state;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : JoinPath(home, ".local/state");
}

PrivateFolder PrivateSessionFolder(const std::string& name, FolderEntries entries)
{
    PrivateFolder found;
    const std::string runtime = UserRuntimeFolder();
    if (!runtime.empty())
        found = PrivateFolderAt(JoinPath(runtime, name), entries);
    if (!found.path.empty())
        return found;
    const PrivateFolder temporary
        = PrivateFolderAt(JoinPath(TemporaryFolder(), name + "-" + std::to_string(::geteuid())), entries);
    return { temporary.path, found.namesTaken || temporary.namesTaken };
}

} // namespace Platform
