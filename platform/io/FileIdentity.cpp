#include "platform/io/FileIdentity.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

namespace {

    bool StatOf(const QString& path, struct stat& status)
    {
        return ::stat(QFile::encodeName(path).constData(), &status) == 0;
    }

    bool SameInode(const struct stat& first, const struct stat& second)
    {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }

} // namespace

bool NameSameFile(const QString& first, const QString& second)
{
    struct stat firstStatus { };
    struct stat secondStatus { };
    const bool firstExists = StatOf(first, firstStatus);
    const bool secondExists = StatOf(second, secondStatus);
    if (firstExists || secondExists)
        return firstExists && secondExists && SameInode(firstStatus, secondStatus);
    const QFileInfo firstName(first);
    const QFileInfo secondName(second);
    return firstName.fileName() == secondName.fileName() && StatOf(firstName.absolutePath(), firstStatus)
        && StatOf(secondName.absolutePath(), secondStatus) && SameInode(firstStatus, secondStatus);
}

PathKind KindOfPath(const QString& path)
{
    struct stat status { };
    if (!StatOf(path, status)) {
        if (errno == ELOOP)
            return PathKind::LinkLoop;
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unreachable;
    }
    if (S_ISREG(status.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    if (S_ISFIFO(status.st_mode))
        return PathKind::Fifo;
    if (S_ISSOCK(status.st_mode))
        return PathKind::Socket;
    return PathKind::Device;
}

const char* DescribePathKind(PathKind kind)
{
    switch (kind) {
    case PathKind::RegularFile:
        return "a regular file";
    case PathKind::Missing:
        return "missing";
    case PathKind::Folder:
        return "a folder";
    case PathKind::Fifo:
        return "a FIFO";
    case PathKind::Device:
        return "a device";
    case PathKind::Socket:
        return "a socket";
    case PathKind::LinkLoop:
        return "a loop of symbolic links";
    case PathKind::Unreachable:
        break;
    }
    return "not reachable";
}

} // namespace Platform
