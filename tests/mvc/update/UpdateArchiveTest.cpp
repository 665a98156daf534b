/*
 * Calls ExtractUpdateArchive directly, with no dialog and no network. A test packs an archive in
 * memory, stores it with Write, unpacks it into the folder made by Target and looks at the outcome
 * through Read and Mode or the file's size. The three tests cover the results Extracted, Stopped
 * and Failed.
 */
#include "mvc/update/UpdateArchive.h"

#include "tests/mvc/update/UpdatePackages.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

class UpdateArchiveTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& archive)
    {
        const QString path = folder_.File(QStringLiteral("upd.rar"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(archive), archive.size());
        return path;
    }
    // Creating a folder that exists fails, so a test may call this once.
    QString Target()
    {
        const QString path = folder_.File(QStringLiteral("updates_1"));
        EXPECT_TRUE(QDir().mkdir(path));
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Uses lstat to see a link itself and not the file it leads to. A missing path gives 0, which
    // matches none of the expected modes.
    static mode_t Mode(const QString& path)
    {
        struct stat status { };
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
    }

    TempFolder folder_;
};

// Links that stay inside the folder are no hostile entries.
TEST_F(UpdateArchiveTest, UnpacksFilesFoldersAndLinksThatStayInside)
{
    // Mode 06755 must come out as 0755, without its set-user-id and set-group-id bits. The
    // symbolic link is resolved from its own folder, Run, while the hard link names its target
    // from the archive's root. Run has no folder entry of its own.
    const QString archive = Write(PackArchive({
        PackedFolder(QStringLiteral("lib")),
        PackedFile(QStringLiteral("./lib/libcore.so.1"), "core", 06755),
        PackedLink(QStringLiteral("lib/libcore.so"), QStringLiteral("libcore.so.1")),
        PackedLink(QStringLiteral("Run/core"), QStringLiteral("../lib/libcore.so.1")),
        PackedHardLink(QStringLiteral("Run/core-copy"), QStringLiteral("lib/libcore.so.1")),
        PackedFile(QStringLiteral("Run/readme.txt"), "read only", 0444),
    }));
    const QString target = Target();

    ASSERT_EQ(ExtractUpdateArchive(archive, target, [] { return false; }), UpdateExtraction::Extracted);
    EXPECT_EQ(Read(target + QStringLiteral("/Run/core")), "core");
    EXPECT_EQ(Read(target + QStringLiteral("/lib/libcore.so")), "core");
    EXPECT_EQ(Read(target + QStringLiteral("/Run/core-copy")), "core");
    EXPECT_EQ(Mode(target + QStringLiteral("/lib/libcore.so.1")) & 07777, 0755u);
    EXPECT_EQ(Mode(target + QStringLiteral("/Run/readme.txt")) & 07777, 0444u);
    EXPECT_TRUE(S_ISLNK(Mode(target + QStringLiteral("/Run/core"))));
}

TEST_F(UpdateArchiveTest, StopsBeforeTheNextBlockAndWritesNothingMore)
{
    const int size = 4 << 20;
    const QString archive = Write(PackArchive({ PackedFile(QStringLiteral("large.bin"), NoiseBytes(size, 3)) }, PackFormat::Tar));
    const QString target = Target();
    const QString written = target + QStringLiteral("/large.bin");
    // Stays at -1 until the callback has asked for the stop.
    qint64 sizeAtStop = -1;
    int asksAfterStop = 0;

    const auto result = ExtractUpdateArchive(archive, target, [&] {
        if (sizeAtStop >= 0) {
            ++asksAfterStop;
            return true;
        }
        // A fresh QFileInfo reads the size anew each time; a file not yet there counts as 0. The
        // stop thus comes once 256 KiB are on disk, well short of the 4 MiB.
        if (QFileInfo(written).size() < 256 * 1024)
            return false;
        sizeAtStop = QFileInfo(written).size();
        return true;
    });

    EXPECT_EQ(result, UpdateExtraction::Stopped);
    EXPECT_GT(sizeAtStop, 0);
    EXPECT_LT(sizeAtStop, size);
    // An equal size means that no further block was written after the callback returned true.
    EXPECT_EQ(QFileInfo(written).size(), sizeAtStop);
    EXPECT_EQ(asksAfterStop, 0);
}

TEST_F(UpdateArchiveTest, WhatIsNoArchiveFails)
{
    const QString archive = Write(QByteArray("this is no archive at all, in no format"));
    // The callback never asks for a stop, so the result comes from the content alone.
    EXPECT_EQ(ExtractUpdateArchive(archive, Target(), [] { return false; }), UpdateExtraction::Failed);
}

} // namespace
