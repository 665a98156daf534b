#include "model/CaseFileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {

namespace {

    // Opened again through the file's own descriptor, as the engine opens it; nothing is written.
    bool Opens(const CaseFile& file, int mode)
    {
        const int descriptor = ::open(QFile::encodeName(file.Name()).constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

    mode_t ModeOf(const CaseFile& file)
    {
        struct stat status { };
        return ::fstat(file.Descriptor(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

} // namespace

CaseFile::CaseFile(const QString& path)
    : descriptor_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
{
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status_) != 0) {
        const int reason = errno;
        ::close(descriptor_);
        descriptor_ = -1;
        errno = reason;
    }
}

CaseFile::~CaseFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool CaseFile::IsOpen() const
{
    return descriptor_ >= 0;
}

bool CaseFile::IsRegularFile() const
{
    return IsOpen() && S_ISREG(status_.st_mode);
}

qint64 CaseFile::Size() const
{
    struct stat status { };
    return ::fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

Platform::FileIdentity CaseFile::Identity() const
{
    return Platform::IdentityOf(status_);
}

QString CaseFile::Name() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
}

bool CaseFile::IsAt(const QString& path) const
{
    return IsOpen() && Platform::IdentityOfPath(QFile::encodeName(path).toStdString()) == Identity();
}

QString CaseFile::CurrentName() const
{
    // The system names an open file by the name it was last given; a deleted one by that name with " (deleted)".
    const QString name = QFileInfo(Name()).symLinkTarget();
    return IsAt(name) ? name : QString();
}

bool CaseFile::Unlinked() const
{
    struct stat status { };
    return IsOpen() && ::fstat(descriptor_, &status) == 0 && status.st_nlink == 0;
}

int CaseFile::Descriptor() const
{
    return descriptor_;
}

bool MakeWritable(const CaseFile& file, std::optional<CaseLifeCycle::ModeToRestore>* added)
{
    const bool readable = Opens(file, O_RDONLY);
    const mode_t mode = ModeOf(file);
    const bool bitAdded = readable && (mode & S_IWUSR) == 0 && ::fchmod(file.Descriptor(), mode | S_IWUSR) == 0;
    if (Opens(file, O_RDWR)) {
        if (added && bitAdded)
            *added = CaseLifeCycle::ModeToRestore { mode };
        return true;
    }
    const int reason = errno;
    if (bitAdded)
        ::fchmod(file.Descriptor(), mode);
    errno = reason;
    return !KeptReadOnly(reason, readable);
}

bool CouldMakeWritable(const CaseFile& file)
{
    if (Opens(file, O_RDWR))
        return true;
    const int reason = errno;
    const bool readable = Opens(file, O_RDONLY);
    struct stat status { };
    if (reason == EACCES && readable && ::fstat(file.Descriptor(), &status) == 0 && status.st_uid == ::geteuid()
        && (status.st_mode & S_IWUSR) == 0)
        return true;
    errno = reason;
    return !KeptReadOnly(reason, readable);
}

} // namespace Model
