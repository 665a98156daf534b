// The private copy that the open reads a read-write database from, and the removal of the copies that killed opens
// left in the temporary folder.
#include "model/CaseReadCopy.h"
#include "model/CaseFileAccess.h"
#include "platform/io/UserFolders.h"
#include "platform/links/LinkOwner.h"
#include "tests/support/Privileges.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("pages"))
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::optional<qint64> AmpleRoom(const QString&)
{
    return std::numeric_limits<qint64>::max();
}

// The copy lies in a folder of its own in the temporary folder, private to this user, which a start's clean-up leaves
// alone while the open that made it runs, and which goes with the copy.
TEST(CaseReadCopyTest, TheCopyIsPrivateKeptWhileInUseAndGoesWithIt)
{
    const TempFolder cases;
    const QString original = cases.File(QStringLiteral("case.kr"));
    WriteFile(original, QByteArray(3 << 20, 'p'));
    const Model::CaseFile file(original);
    QString folder;
    {
        const Model::CaseReadCopy copy(file, &AmpleRoom, [] { return false; });
        ASSERT_EQ(copy.GetResult(), Model::CaseReadCopy::Result::Made);
        folder = QFileInfo(copy.Path()).path();
        EXPECT_EQ(QFileInfo(folder).path(), QString::fromStdString(Platform::TemporaryFolder()));
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("vkr-open-")));
        EXPECT_EQ(QFile::permissions(folder),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QFile copied(copy.Path());
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copied.readAll() == QByteArray(3 << 20, 'p'));

        const std::vector<std::string> removed = Model::CaseReadCopy::RemoveAbandoned();

        EXPECT_EQ(std::count(removed.begin(), removed.end(), folder.toStdString()), 0);
        EXPECT_TRUE(QFileInfo(copy.Path()).isFile());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(LinkOwner::OwnerFilePath(folder.toStdString()))));
}

// Only folders of this user's of the copies' names that no running open holds are removed, with their owner files:
// a folder whose open still runs, another user's, a file or a link of such a name, and any other name stay.
TEST(CaseReadCopyTest, RemovesOnlyTheCopiesThatNoRunningOpenHolds)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "giving a folder to another user needs root";
    const TempFolder temporary;
    const auto path = [&temporary](const char* name) { return temporary.File(QString::fromLatin1(name)); };
    const auto makeCopy = [&](const char* name) {
        ASSERT_TRUE(QDir().mkdir(path(name))) << name;
        WriteFile(path(name) + QStringLiteral("/case.fdb"));
    };
    makeCopy("vkr-open-killed"); // a killed open's copy, with the owner file that its claim left
    WriteFile(path(".vkr-open-killed.owner"), {});
    makeCopy("vkr-open-unclaimed"); // its owner file already gone
    WriteFile(path(".vkr-open-unmade.owner"), {}); // an open killed between its claim and its folder
    makeCopy("vkr-open-running");
    const LinkOwner running(path("vkr-open-running").toStdString());
    ASSERT_EQ(running.GetState(), LinkOwner::Held);
    makeCopy("vkr-open-another");
    ASSERT_EQ(::chown(QFile::encodeName(path("vkr-open-another")).constData(), 65534, 65534), 0);
    WriteFile(path("vkr-open-file"));
    makeCopy("evidence");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(path("evidence")).constData(), QFile::encodeName(path("vkr-open-link")).constData()), 0);
    makeCopy("vkr-open-");
    makeCopy("vkr-other");

    const std::vector<std::string> removed = Model::CaseReadCopy::RemoveAbandoned(temporary.Path().toStdString());

    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
        (std::set<std::string> { path("vkr-open-killed").toStdString(), path("vkr-open-unclaimed").toStdString() }));
    const struct {
        const char* name;
        bool kept;
    } entries[] = {
        { "vkr-open-killed", false },
        { ".vkr-open-killed.owner", false },
        { "vkr-open-unclaimed", false },
        { ".vkr-open-unclaimed.owner", false },
        { ".vkr-open-unmade.owner", false },
        { "vkr-open-running/case.fdb", true },
        { ".vkr-open-running.owner", true },
        { "vkr-open-another/case.fdb", true },
        { "vkr-open-file", true },
        { "vkr-open-link", true },
        { "evidence/case.fdb", true },
        { "vkr-open-/case.fdb", true },
        { "vkr-other/case.fdb", true },
    };
    for (const auto& entry : entries) {
        const QFileInfo file(path(entry.name));
        EXPECT_EQ(file.exists() || file.isSymLink(), entry.kept) << entry.name;
    }
}

} // namespace
