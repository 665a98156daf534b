#include "model/EngineLockFolder.h"

#include "platform/tracing/Tracer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {
namespace {

const char* const LockVariable = "FIREBIRD_LOCK";

// A real folder (no link to one) that belongs to this process's user.
bool IsFolderOfThisUser(const QByteArray& path)
{
    struct stat status {};
    return !path.isEmpty() && ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid();
}

// The folder made when missing and closed to other users; empty when it is someone else's or cannot be made.
QByteArray MadePrivate(const QByteArray& folder)
{
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        Tracer::PrintError("The database engine's lock folder %s cannot be made: %s", folder.constData(), std::strerror(errno));
        return {};
    }
    if (!IsFolderOfThisUser(folder)) {
        Tracer::PrintError("The database engine's lock folder %s belongs to another user.", folder.constData());
        return {};
    }
    ::chmod(folder.constData(), 0700);
    return folder;
}

QByteArray ChooseLockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (IsFolderOfThisUser(runtime)) {
        const QByteArray folder = MadePrivate(runtime + "/velmorakr-engine");
        if (!folder.isEmpty())
            return folder;
    }
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    const QByteArray folder = MadePrivate(temporary + "/velmorakr-engine-" + QByteArray::number(::geteuid()));
    if (!folder.isEmpty())
        return folder;
    // The name is taken by someone else: a folder of a name nobody can foresee.
    QByteArray unique = temporary + "/velmorakr-engine-" + QByteArray::number(::geteuid()) + "-XXXXXX";
    return ::mkdtemp(unique.data()) ? unique : QByteArray();
}

} // namespace

void UseEngineLockFolderOfThisUser()
{
    // Chosen again when the process has become another user since (a child that drops root before its first open).
    static std::mutex mutex;
    static uid_t chosenFor = static_cast<uid_t>(-1);
    const std::lock_guard<std::mutex> lock(mutex);
    if (chosenFor == ::geteuid())
        return;
    chosenFor = ::geteuid();
    const QByteArray named = qgetenv(LockVariable);
    struct stat status {};
    if (IsFolderOfThisUser(named) || (!named.isEmpty() && ::lstat(named.constData(), &status) != 0 && errno == ENOENT))
        return;
    const QByteArray folder = ChooseLockFolder();
    if (folder.isEmpty()) {
        Tracer::PrintError("No lock folder of this user's own could be made: the database engine uses its default.");
        return;
    }
    ::setenv(LockVariable, folder.constData(), 1);
}

} // namespace Model
