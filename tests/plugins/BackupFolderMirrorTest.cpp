/*
 * Runs the folder mirror over small trees in a temporary folder and compares the calls that
 * RecordingHost noted, one string per opened folder, stored file and close. File times are fixed
 * to one UTC moment so that those strings are predictable. Further tests cover the choice of the
 * source folder and an abort in the middle.
 */
#include "plugins/backup/BackupFolderMirror.h"
#include "pluginmanager/contract/Exception.h"
#include "tests/plugins/RecordingHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using Calls = std::vector<std::string>;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Opened again because the modification time must be set after the last write; ReadWrite keeps
    // the content, which WriteOnly would truncate.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC), QFileDevice::FileModificationTime));
}

// The line expected for one stored file; the size stands in it twice, as a property and before the
// SHA-256 digest of the content.
std::string BinaryLine(const std::string& name, const std::string& path, const QByteArray& bytes)
{
    return "binary " + name + " Path=" + path + " Size=" + std::to_string(bytes.size()) + " Modified=2024-05-06 07:08:09 "
        + std::to_string(bytes.size()) + " " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

TEST(BackupFolderMirrorTest, MirrorsFoldersAndFilesInNameOrderLeavingLinksOut)
{
    TempFolder temp;
    const QString backup = temp.File("backup");
    const QByteArray manifest("<plist/>");
    const QByteArray record(3000, '\x5a');
    WriteFile(backup + "/Manifest.plist", manifest);
    WriteFile(backup + "/ab/0123", record);
    WriteFile(backup + "/.hidden", "h");
    QDir().mkpath(backup + "/empty-sub");
    // The link points outside the mirrored folder and its target is created right after, so it is
    // not skipped merely for being broken.
    ASSERT_TRUE(QFile::link(temp.File("outside"), backup + "/link"));
    WriteFile(temp.File("outside"), "not part of the backup");

    RecordingHost host;
    ASSERT_TRUE(Backup::BackupFolderMirror(host).Mirror(backup));
    // In each folder the subfolders come first, then its files, each group by name, and paths are
    // relative to the chosen folder.
    EXPECT_EQ(host.calls,
        (Calls { "open backup", "open ab", BinaryLine("0123", "ab/0123", record), "close", "open empty-sub", "close",
            BinaryLine(".hidden", ".hidden", "h"), BinaryLine("Manifest.plist", "Manifest.plist", manifest), "close" }));
}

TEST(BackupFolderMirrorTest, AFolderWithoutFilesWritesNothing)
{
    TempFolder temp;
    QDir().mkpath(temp.File("backup/a/b"));
    RecordingHost host;
    EXPECT_FALSE(Backup::BackupFolderMirror(host).Mirror(temp.File("backup")));
    EXPECT_FALSE(Backup::BackupFolderMirror(host).Mirror(temp.File("missing")));
    EXPECT_TRUE(host.calls.empty());
}

TEST(BackupFolderMirrorTest, TheSourceIsTheChosenFolderOrTheFolderOfTheChosenFile)
{
    TempFolder temp;
    WriteFile(temp.File("backup/Manifest.mbdb"), "m");
    EXPECT_EQ(Backup::BackupFolderMirror::SourceFolder(temp.File("backup/Manifest.mbdb")), temp.File("backup"));
    EXPECT_EQ(Backup::BackupFolderMirror::SourceFolder(temp.File("backup")), temp.File("backup"));
}

TEST(BackupFolderMirrorTest, AnAbortStopsBetweenFilesAndClosesTheFolders)
{
    TempFolder temp;
    WriteFile(temp.File("backup/sub/a"), "a");
    WriteFile(temp.File("backup/sub/b"), "b");
    RecordingHost host;
    host.abortAfterChecks = 2;
    EXPECT_THROW(Backup::BackupFolderMirror(host).Mirror(temp.File("backup")), PluginManager::AbortException);
    // Two opens, one stored file and two closes: the abort comes after the first file, and both
    // open folders are still closed.
    ASSERT_EQ(host.calls.size(), 5u);
    EXPECT_EQ(host.calls.front(), "open backup");
    EXPECT_EQ(host.calls[1], "open sub");
    EXPECT_EQ(Calls(host.calls.end() - 2, host.calls.end()), (Calls { "close", "close" }));
}

} // namespace
