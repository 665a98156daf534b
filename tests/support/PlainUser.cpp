/*
 * Lends a root test a temporary second user that exists only as a number. The constructor picks
 * the id and builds a home owned by it; Give hands over further files, and a forked child calls
 * BecomeInThisProcess to switch. The destructor, which needs the parent still to be root, deletes
 * what is left.
 */
#include "tests/support/PlainUser.h"

#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above the ids that accounts are given; one per test process, so that tests running at once never share one.
constexpr uid_t FirstId = 2000000000;

uid_t FreeId()
{
    // Process 4242 starts at 2000004242 and moves up while an account or group has the number; the
    // same number serves as user and group id.
    uid_t id = FirstId + static_cast<uid_t>(::getpid());
    while (::getpwuid(id) || ::getgrgid(id))
        ++id;
    return id;
}

bool Own(const std::string& path, uid_t id)
{
    return ::chown(path.c_str(), id, id) == 0;
}

void RemoveWhatTheUserLeftInTmp(uid_t id)
{
    DIR* folder = ::opendir("/tmp");
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string path = std::string("/tmp/") + entry->d_name;
        struct stat status { };
        // lstat judges a link by its own owner, not its target's.
        if (::lstat(path.c_str(), &status) == 0 && status.st_uid == id) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    ::closedir(folder);
}

} // namespace

PlainUser::PlainUser()
    : id_(FreeId())
{
    // mkdtemp replaces the X's in this array, so it must be writable.
    char folder[] = "/tmp/vkr-plain-user-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    const std::string home = folder;
    bool made = true;
    for (const char* name : { "tmp", "runtime" })
        made = made && ::mkdir((home + '/' + name).c_str(), 0700) == 0 && Own(home + '/' + name, id_);
    made = made && Own(home, id_);
    if (made)
        home_ = QFile::decodeName(folder);
    else
        std::filesystem::remove_all(home);
}

PlainUser::~PlainUser()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!home_.isEmpty())
        std::filesystem::remove_all(QFile::encodeName(home_).toStdString(), ignored);
    RemoveWhatTheUserLeftInTmp(id_);
}

bool PlainUser::Give(const QString& path) const
{
    return Own(QFile::encodeName(path).toStdString(), id_);
}

bool PlainUser::BecomeInThisProcess() const
{
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. There is no way back afterwards, so this belongs in a child.
    if (home_.isEmpty() || ::setgroups(0, nullptr) != 0 || ::setgid(id_) != 0 || ::setuid(id_) != 0)
        return false;
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "FIREBIRD_LOCK" })
        ::unsetenv(variable);
    const QByteArray home = QFile::encodeName(home_);
    ::setenv("HOME", home.constData(), 1);
    ::setenv("TMPDIR", (home + "/tmp").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
    return true;
}
