// The start's clean-up of the links folder beside the executable, which the editions share; the start runs in a child
// process of its own (StartRun).
#include "platform/links/SymbolicLinkHelper.h"
#include "tests/mvc/start/StartRun.h"

#include <gtest/gtest.h>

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

} // namespace
