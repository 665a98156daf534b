#pragma once

#include <QString>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

// What makes a file the file it is, whatever names lead to it: its device and inode. Two names lead to one file
// exactly when their identities are equal.
struct FileIdentity {
    dev_t device;
    ino_t inode;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

FileIdentity IdentityOf(const struct stat& status);
// The file the path leads to, its links followed; none when it cannot be reached.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// The file the path names itself: a symbolic link's own identity, not its target's; none when it cannot be reached.
std::optional<FileIdentity> IdentityOfName(const std::string& path);

// Whether two paths name one file, whatever links, bind mounts or spellings lead to it: an existing file by its
// identity; a name not made yet by its folder's identity and its file name.
bool NameSameFile(const QString& first, const QString& second);

// What a path leads to once its links are followed.
enum class PathKind { RegularFile, Missing, Folder, Fifo, Device, Socket, LinkLoop, Unreachable };

// Looks without opening: opening a FIFO blocks until a writer comes.
PathKind KindOfPath(const QString& path);
// The kind in words, for a log line.
const char* DescribePathKind(PathKind kind);

} // namespace Platform
