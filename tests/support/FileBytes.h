#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes at the offset of an existing file, keeping its length, as damage on the disk would; a failure
// fails the calling test.
void Overwrite(const QString& path, qint64 offset, const QByteArray& bytes);

// Where the first record of the page list's first data page starts in a database file of the page size; -1 when
// the file is too short to say.
qint64 FirstPageListRecordOffset(const QString& path, qint64 pageSize);
