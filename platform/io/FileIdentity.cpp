/*
 * Tells which file a path leads to and what kind it is, from stat and lstat alone, without opening
 * anything. Qt paths are first encoded to the bytes the system uses for file names. NameSameFile
 * compares identities and turns to folder and file name only when neither path can be reached;
 * KindOfPath reads the mode, or errno when stat fails.
 */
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

    std::optional<FileIdentity> IdentityOfFileAt(const QString& path)
    {
        return IdentityOfPath(QFile::encodeName(path).toStdString());
    }

} // namespace

FileIdentity IdentityOf(const struct stat& status)
{
    return { status.st_dev, status.st_ino };
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return IdentityOf(status);
}

std::optional<FileIdentity> IdentityOfName(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return IdentityOf(status);
}

bool NameSameFile(const QString& first, const QString& second)
{
    const std::optional<FileIdentity> firstFile = IdentityOfFileAt(first);
    const std::optional<FileIdentity> secondFile = IdentityOfFileAt(second);
    // When only one path leads to a file, a filled optional is compared with an empty one, which
    // gives false.
    if (firstFile || secondFile)
        return firstFile == secondFile;
    const QFileInfo firstName(first);
    const QFileInfo secondName(second);
    // Two names not made yet: if /b is a link to /a, then /a/new and /b/new share the file name
    // and the folder's identity, so they count as the same.
    if (firstName.fileName() != secondName.fileName())
        return false;
    const std::optional<FileIdentity> firstFolder = IdentityOfFileAt(firstName.absolutePath());
    // Two empty optionals compare equal, so without the first check two unreachable folders would
    // pass as one.
    return firstFolder && firstFolder == IdentityOfFileAt(secondName.absolutePath());
}

PathKind KindOfPath(const QString& path)
{
    struct stat status { };
    if (!StatOf(path, status)) {
        if (errno == ELOOP)
            return PathKind::LinkLoop;
        // ENOTDIR means that a part of the path before its end is not a folder, so nothing can
        // exist there; other errors, such as a denied search, do not tell whether the file exists.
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
    // With links followed and the other types ruled out, character and block devices remain.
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
        // Leaves the switch for the return below, which also answers a value outside the enum.
        // Having no default lets the compiler warn when a new kind is not handled.
        break;
    }
    return "not reachable";
}

} // namespace Platform
