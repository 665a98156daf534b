#include "mainwindow/InstanceLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceLock {

namespace {

    std::optional<QString>& KnownFolder()
    {
        static std::optional<QString> folder;
        return folder;
    }

    // The per-user fallback: made private to this user, and refused when something else already sits there, so that
    // no other local user can hold or redirect this program's locks.
    QString PrivateFallbackFolder()
    {
        const uid_t user = ::getuid();
        const QString path = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(user);
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QString();
        // Opened without following a link, so the checks and the mode change apply to the very folder found.
        const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return QString();
        struct stat status { };
        const bool own = ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user;
        const bool usable = own && ((status.st_mode & 07777) == 0700 || ::fchmod(folder, 0700) == 0);
        ::close(folder);
        return usable ? path : QString();
    }

    QString FindRuntimeFolder()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            return QFile::decodeName(runtime);
        return PrivateFallbackFolder();
    }

    int OpenLockFile(const QString& name)
    {
        const QString path = PathInRuntimeFolder(name, ".lock");
        if (path.isEmpty())
            return -1;
        return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }

} // namespace

QString RuntimeFolder()
{
    auto& folder = KnownFolder();
    if (!folder)
        folder = FindRuntimeFolder();
    return *folder;
}

void ForgetRuntimeFolder()
{
    KnownFolder().reset();
}

QString PathInRuntimeFolder(const QString& name, const char* suffix)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + '/' + name + QLatin1String(suffix);
}

LockFile::~LockFile()
{
    Close();
}

LockFile::LockFile(LockFile&& other) noexcept
    : descriptor_(other.descriptor_)
{
    other.descriptor_ = -1;
}

LockFile& LockFile::operator=(LockFile&& other) noexcept
{
    if (this != &other) {
        Close();
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

Outcome LockFile::TryExclusive()
{
    if (!IsOpen())
        return Outcome::Unavailable;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
        return Outcome::Taken;
    return errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
}

bool LockFile::Share()
{
    return IsOpen() && ::flock(descriptor_, LOCK_SH | LOCK_NB) == 0;
}

void LockFile::Close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

Attempt TryLock(const QString& name)
{
    return WaitForLock(name, std::chrono::milliseconds(0));
}

Attempt WaitForLock(const QString& name, std::chrono::milliseconds timeout)
{
    Attempt attempt;
    LockFile file(OpenLockFile(name));
    if (!file.IsOpen())
        return attempt;
    // flock cannot wait with a time limit, so the wait tries again at short intervals until the deadline.
    const QDeadlineTimer deadline(timeout.count());
    constexpr qint64 RetryMilliseconds = 10;
    attempt.outcome = file.TryExclusive();
    while (attempt.outcome == Outcome::HeldElsewhere && !deadline.hasExpired()) {
        QThread::msleep(static_cast<unsigned long>(std::min(RetryMilliseconds, deadline.remainingTime())));
        attempt.outcome = file.TryExclusive();
    }
    if (attempt.outcome == Outcome::Taken)
        attempt.file = std::move(file);
    return attempt;
}

} // namespace InstanceLock
