#include "model/CaseFileAccess.h"

#include "platform/io/FileIdentity.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {

namespace {

    // Opened as the engine opens it, with every identity and attribute that decides it; nothing is written.
    bool Opens(const QByteArray& name, int mode)
    {
        const int descriptor = ::open(name.constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        ::close(descriptor);
        return true;
    }

    // Whether the reason a file could not be opened for writing is that its file system or the file itself is
    // read-only. A file that cannot be read either is no question of read-only media: the engine reports it.
    bool KeptReadOnly(int reason, bool readable)
    {
        return reason == EROFS || reason == EPERM || (reason == EACCES && readable);
    }

} // namespace

bool MakeWritable(const QString& path, std::optional<CaseLifeCycle::ModeToRestore>* added)
{
    const QByteArray name = QFile::encodeName(path);
    const bool readable = Opens(name, O_RDONLY);
    struct stat status { };
    const bool bitAdded = readable && ::stat(name.constData(), &status) == 0 && (status.st_mode & S_IWUSR) == 0
        && ::chmod(name.constData(), (status.st_mode & 07777) | S_IWUSR) == 0;
    if (Opens(name, O_RDWR)) {
        if (added && bitAdded)
            *added = CaseLifeCycle::ModeToRestore { Platform::IdentityOf(status), status.st_mode & 07777 };
        return true;
    }
    const int reason = errno;
    if (bitAdded)
        ::chmod(name.constData(), status.st_mode & 07777);
    errno = reason;
    return !KeptReadOnly(reason, readable);
}

bool CouldMakeWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (Opens(name, O_RDWR))
        return true;
    const int reason = errno;
    const bool readable = Opens(name, O_RDONLY);
    struct stat status { };
    if (reason == EACCES && readable && ::stat(name.constData(), &status) == 0 && status.st_uid == ::geteuid()
        && (status.st_mode & S_IWUSR) == 0)
        return true;
    errno = reason;
    return !KeptReadOnly(reason, readable);
}

} // namespace Model
