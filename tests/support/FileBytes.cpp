/*
 * Changes bytes in a file, finds a record's place in one, and checks that a file has stayed as it
 * was. StateOf takes the snapshot before the tested work; ExpectUnchanged takes a second one of
 * the same path afterwards and compares the two. FirstPageListRecordOffset yields an absolute file
 * position, the kind of offset Overwrite takes.
 */
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <string>

#include <sys/stat.h>

namespace {

// The page size of the cases the program makes.
constexpr qint64 PageSize = 16384;

// The pages that differ, for the message of a failed comparison.
std::string ChangedPages(const FileState& before, const FileState& after)
{
    std::string pages;
    const qint64 length = std::max(before.bytes.size(), after.bytes.size());
    for (qint64 page = 0; page * PageSize < length; ++page) {
        // mid() past the end gives fewer bytes or none, so a page that only one side has counts as
        // changed: 16384 bytes against 16385 report page 1.
        if (before.bytes.mid(page * PageSize, PageSize) != after.bytes.mid(page * PageSize, PageSize))
            pages += " " + std::to_string(page);
    }
    return pages;
}

} // namespace

void Overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // ReadWrite keeps the present contents; WriteOnly alone would cut the file to nothing first.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

qint64 FirstPageListRecordOffset(const QString& path, qint64 pageSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The header names the page list's pointer page; its first slot names the first data page, whose first line
    // gives the record's place on that page.
    const QByteArray header = file.read(24);
    if (header.size() != 24)
        return -1;
    const quint32 pointerPage = qFromLittleEndian<quint32>(header.constData() + 20);
    // The product is 64-bit because pageSize is. With 16384-byte pages, pointer page 3 puts the
    // slot at 49184; data page 4 then has its first line at 65560, and a line offset of 16000
    // there gives 81536.
    if (!file.seek(pointerPage * pageSize + 32))
        return -1;
    const QByteArray slot = file.read(4);
    if (slot.size() != 4)
        return -1;
    const quint32 dataPage = qFromLittleEndian<quint32>(slot.constData());
    if (!file.seek(dataPage * pageSize + 24))
        return -1;
    const QByteArray line = file.read(2);
    if (line.size() != 2)
        return -1;
    return dataPage * pageSize + qFromLittleEndian<quint16>(line.constData());
}

FileState StateOf(const QString& path)
{
    FileState state;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    // stat follows a link, so the mode is the target's; when it fails the mode stays 0.
    if (::stat(name.constData(), &status) == 0)
        state.mode = status.st_mode & 07777;
    state.identity = Platform::IdentityOfPath(name.toStdString());
    return state;
}

void ExpectUnchanged(const QString& path, const FileState& before, const char* what)
{
    const FileState after = StateOf(path);
    EXPECT_TRUE(after.identity == before.identity) << what << " is no longer the file that was there";
    EXPECT_TRUE(after.bytes == before.bytes) << what << " was written to, pages" << ChangedPages(before, after);
    EXPECT_EQ(after.mode, before.mode) << what;
}
