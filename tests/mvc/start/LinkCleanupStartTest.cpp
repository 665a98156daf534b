// The start's clean-up of what killed processes left: links in the links folder beside the executable, which the
// editions share, and the copies of cases that opens were reading in the temporary folder. The start runs in a child
// process of its own (StartRun).
#include "platform/io/UserFolders.h"
#include "platform/links/LinkOwner.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "tests/mvc/start/StartRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <unistd.h>

namespace {

// A link left by a killed process goes; the link of an instance that still runs, here this test's process, stays, and
// so does every case.
TEST(ProgramStartLinksTest, RemovesTheLinksThatNoRunningInstanceHolds)
{
    const TempFolder cases;
    const QString casePath = cases.File(QString::fromUtf8("Дело.kr"));
    QFile caseFile(casePath);
    ASSERT_TRUE(caseFile.open(QIODevice::WriteOnly));
    caseFile.close();
    SymbolicLinkHelper helper;
    const QString held = QString::fromStdU16String(helper.CreateLink(casePath.toStdU16String()));
    const QString left
        = QString::fromStdU16String(SymbolicLinkHelper::GetLinksFolder()) + QStringLiteral("/tmpCase_%1.kr").arg(::getpid());
    ASSERT_EQ(::symlink(QFile::encodeName(casePath).constData(), QFile::encodeName(left).constData()), 0);

    StartRun run;
    EXPECT_EQ(run.Run(), 0);

    EXPECT_FALSE(QFileInfo(left).isSymLink()) << "the left link stayed";
    EXPECT_TRUE(QFileInfo(held).isSymLink()) << "the link of a running instance was removed";
    EXPECT_TRUE(QFileInfo(casePath).isFile());
    EXPECT_TRUE(helper.DeleteLink(held.toStdU16String()));
}

// The copy of a killed open goes; that of an open still running, here this test's process, stays.
TEST(ProgramStartCopiesTest, RemovesTheCaseCopiesThatNoRunningOpenHolds)
{
    const QString temporary = QString::fromStdString(Platform::TemporaryFolder());
    const QString killed = temporary + QStringLiteral("/vkr-open-killed%1").arg(::getpid());
    const QString running = temporary + QStringLiteral("/vkr-open-running%1").arg(::getpid());
    const LinkOwner claim(running.toStdString());
    ASSERT_EQ(claim.GetState(), LinkOwner::Held);
    for (const QString& folder : { killed, running }) {
        ASSERT_TRUE(QDir().mkdir(folder));
        QFile copy(folder + QStringLiteral("/case.fdb"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    }

    StartRun run;
    EXPECT_EQ(run.Run(), 0);

    EXPECT_FALSE(QFileInfo::exists(killed)) << "the killed open's copy stayed";
    EXPECT_TRUE(QFileInfo(running + QStringLiteral("/case.fdb")).isFile()) << "the running open's copy was removed";
    QDir(running).removeRecursively();
}

} // namespace
