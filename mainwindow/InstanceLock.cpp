/*
 * Turns a lock name into a file in the private session folder, opens it and tries flock on it,
 * once or repeatedly until a deadline. The result is an Attempt whose LockFile owns the
 * descriptor, so a lock taken lasts until the caller closes or destroys that object or the one it
 * was moved into. The folder is looked up on first use and then kept in one static that later
 * calls share.
 */
#include "mainwindow/InstanceLock.h"

#include "platform/io/UserFolders.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace InstanceLock {

namespace {

    const char* const FolderName = "velmorakr-instance";

    // Unset means not looked up yet; an empty string is a remembered failure, which is not tried
    // again until ForgetRuntimeFolder resets it.
    std::optional<QString>& KnownFolder()
    {
        static std::optional<QString> folder;
        return folder;
    }

    QString FindRuntimeFolder()
    {
        return QFile::decodeName(QByteArray::fromStdString(Platform::PrivateSessionFolder(FolderName).path));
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
    // Without this the destructor of the moved-from object would close the descriptor and so drop
    // the lock.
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
    // Only EWOULDBLOCK tells of another holder; any other error ends the loop in WaitForLock at
    // once.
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
        // The last sleep is cut to the time left, and one more try follows it: a timeout of 25 ms
        // gives tries at about 0, 10, 20 and 25 ms.
        QThread::msleep(static_cast<unsigned long>(std::min(RetryMilliseconds, deadline.remainingTime())));
        attempt.outcome = file.TryExclusive();
    }
    if (attempt.outcome == Outcome::Taken)
        attempt.file = std::move(file);
    return attempt;
}

} // namespace InstanceLock
