#pragma once

#include <QString>

namespace Platform {

// Whether two paths name one file, whatever links, bind mounts or spellings lead to it: an existing file by its
// device and inode; a name not made yet by its folder's device and inode and its file name.
bool NameSameFile(const QString& first, const QString& second);

// What a path leads to once its links are followed.
enum class PathKind { RegularFile, Missing, Folder, Fifo, Device, Socket, LinkLoop, Unreachable };

// Looks without opening: opening a FIFO blocks until a writer comes.
PathKind KindOfPath(const QString& path);
// The kind in words, for a log line.
const char* DescribePathKind(PathKind kind);

} // namespace Platform
