#pragma once

#include "platform/io/FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

// Writes the bytes at the offset of an existing file, keeping its length, as damage on the disk would; a failure
// fails the calling test.
void Overwrite(const QString& path, qint64 offset, const QByteArray& bytes);

// Where the first record of the page list's first data page starts in a database file of the page size; -1 when
// the file is too short to say.
qint64 FirstPageListRecordOffset(const QString& path, qint64 pageSize);

// A file's bytes, permissions and identity.
struct FileState {
    QByteArray bytes;
    mode_t mode = 0;
    // Which file lies at the path; none when nothing does.
    std::optional<Platform::FileIdentity> identity;
};
FileState StateOf(const QString& path);
// Fails the calling test, naming the changed pages, when the path no longer leads to the same file, or the file's
// bytes or permissions are no longer as before.
void ExpectUnchanged(const QString& path, const FileState& before, const char* what);
