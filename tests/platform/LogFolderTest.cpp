// A user's own copy of the program (an install copied into their home folder) writes its logs beside itself: the folder
// it makes there and the logs in it are that user's alone, whatever the umask, as every folder and file of the
// program's; a folder that was there keeps the mode its user gave it.

#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

// How long the copy may take to write its logs: generous for the sanitizer build on a loaded machine.
constexpr int RunTimeoutMs = 60000;

struct LogFolderRow {
    const char* what;
    mode_t umask;
    // The mode of a folder logs/ that is there before the copy starts, and of a log left from an earlier start; 0 for none.
    mode_t folderBefore;
    mode_t logBefore;
    mode_t folderAfter;
};

const LogFolderRow LogFolderRows[] = {
    { "no folder, the usual umask", 022, 0, 0, 0700 },
    { "no folder, a umask that takes nothing", 0, 0, 0, 0700 },
    { "no folder, a umask that leaves the user reading only", 0277, 0, 0, 0700 },
    { "the user's own folder of mode 0750", 022, 0750, 0, 0750 },
    { "a log of mode 0644 from an earlier start", 022, 0755, 0644, 0755 },
};

std::string Octal(int mode)
{
    return mode < 0 ? std::string("missing") : QString::number(mode, 8).toStdString();
}

} // namespace

TEST(LogFolderTest, AUsersOwnCopyKeepsItsLogsPrivate)
{
    for (const LogFolderRow& row : LogFolderRows) {
        SCOPED_TRACE(row.what);
        TempFolder copy;
        const QString program = copy.File(QStringLiteral("log-writer"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOG_WRITER_PATH), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const std::string logs = copy.FileUtf8(QStringLiteral("logs"));
        if (row.folderBefore != 0) {
            ASSERT_EQ(::mkdir(logs.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(logs.c_str(), row.folderBefore), 0);
        }
        if (row.logBefore != 0) {
            QFile old(QString::fromStdString(logs + "/Writer.log"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.close();
            ASSERT_EQ(::chmod(QFile::encodeName(old.fileName()).constData(), row.logBefore), 0);
        }

        QProcess run;
        {
            // The copy starts with the umask of the row.
            const ScopedUmask mask(row.umask);
            run.start(program, { QStringLiteral("Writer") });
            ASSERT_TRUE(run.waitForStarted(RunTimeoutMs));
        }
        ASSERT_TRUE(run.waitForFinished(RunTimeoutMs));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

        EXPECT_EQ(Octal(PermissionsOf(logs)), Octal(static_cast<int>(row.folderAfter)));
        for (const char* log : { "/Writer.log", "/Writer.dump" })
            EXPECT_EQ(Octal(PermissionsOf(logs + log)), Octal(0600)) << log;
        // The log holds what the copy wrote: it was written through the mode it has now.
        EXPECT_GT(QFileInfo(QString::fromStdString(logs + "/Writer.log")).size(), 0);
    }
}
