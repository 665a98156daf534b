/*
 * Mounts a size-limited tmpfs and changes its limits while it is in use. The constructor reports
 * failure through mounted_ and error_ instead of throwing, and the later methods return false
 * without a mount. Each change is a remount of the same folder, which keeps the files already
 * there.
 */
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/statvfs.h>

SmallFileSystem::SmallFileSystem(const QString& folder, qint64 kibibytes)
    : folder_(folder)
{
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("cannot make %1").arg(folder);
        return;
    }
    const QByteArray options = QStringLiteral("size=%1k").arg(kibibytes).toLatin1();
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        error_ = QStringLiteral("mounting a tmpfs on %1 failed: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

bool SmallFileSystem::Resize(qint64 kibibytes)
{
    const QByteArray options = QStringLiteral("size=%1k").arg(kibibytes).toLatin1();
    return mounted_ && ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT, options.constData()) == 0;
}

bool SmallFileSystem::MakeReadOnly()
{
    return mounted_ && ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool SmallFileSystem::AllowNoMoreFiles()
{
    struct statvfs usage { };
    if (!mounted_ || ::statvfs(QFile::encodeName(folder_).constData(), &usage) != 0)
        return false;
    // Total minus free is the number in use: with 1000 inodes and 990 free the new limit is 10,
    // leaving none for another file.
    const QByteArray options = QStringLiteral("nr_inodes=%1").arg(usage.f_files - usage.f_ffree).toLatin1();
    return ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH takes the mount out of the tree even while files on it are open, where a plain
    // unmount would fail as busy.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}
