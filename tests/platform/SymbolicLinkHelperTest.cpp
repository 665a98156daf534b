#include "platform/links/SymbolicLinkHelper.h"
#include "platform/links/LinkOwner.h"
#include "platform/text/Utf16.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/Privileges.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::u16string Wide(const QString& text)
{
    return Platform::Utf8ToUtf16(text.toStdString());
}

QString Narrow(const std::u16string& text)
{
    return QString::fromStdString(Platform::Utf16ToUtf8(text));
}

// Another process, as another instance of the program: the child runs its part, which may Report a line to the test,
// and ends when its part returns, at once and without any clean-up, as a killed process ends. A part that calls
// WaitForEnd keeps running until the test calls End.
class OtherProcess {
public:
    explicit OtherProcess(const std::function<void(OtherProcess&)>& part)
    {
        int toTest[2];
        int toChild[2];
        if (::pipe(toTest) != 0 || ::pipe(toChild) != 0)
            return;
        child_ = ForkChild();
        if (child_ == 0) {
            ::close(toTest[0]);
            ::close(toChild[1]);
            reportTo_ = toTest[1];
            endFrom_ = toChild[0];
            part(*this);
            LeaveChild(0);
        }
        ::close(toTest[1]);
        ::close(toChild[0]);
        endTo_ = toChild[1];
        char character = 0;
        while (::read(toTest[0], &character, 1) == 1 && character != '\n')
            report_ += character;
        ::close(toTest[0]);
    }

    ~OtherProcess() { End(); }

    // In the child.
    void Report(const std::string& line)
    {
        const std::string text = line + "\n";
        if (::write(reportTo_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ::_exit(ChildCheckFailed);
    }
    void WaitForEnd()
    {
        char character = 0;
        while (::read(endFrom_, &character, 1) > 0) { }
    }

    // In the test: the child's line, once it has reported it or ended.
    QString Reported() const { return QString::fromStdString(report_); }
    void End()
    {
        if (endTo_ >= 0)
            ::close(endTo_);
        endTo_ = -1;
        int status = 0;
        if (child_ > 0 && ::waitpid(child_, &status, 0) == child_) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed, status " << status;
        }
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int reportTo_ = -1;
    int endFrom_ = -1;
    int endTo_ = -1;
    std::string report_;
};

// A case file in a folder whose name no Latin-1 path can hold.
class SymbolicLinkHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(caseFolder_));
        QFile file(casePath_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("case contents");
    }

    std::string ErrorOf(SymbolicLinkHelper& helper, const std::u16string& target)
    {
        try {
            helper.CreateLink(target);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    TempFolder folder_;
    QString links_ = folder_.File("links");
    QString caseFolder_ = folder_.File(QString::fromUtf8("Дела 案件"));
    QString casePath_ = caseFolder_ + "/case.kr";
};

} // namespace

// The links name the open cases: the folder the helper makes for them is its user's alone whatever the umask, as every
// folder the program makes; one that is there keeps the mode its user gave it.
TEST_F(SymbolicLinkHelperTest, TheLinksFolderItMakesIsPrivate)
{
    for (const mode_t mask : TestedUmasks) {
        SCOPED_TRACE(mask);
        const QString made = folder_.File(QStringLiteral("made-%1").arg(mask, 0, 8));
        {
            const ScopedUmask scoped(mask);
            SymbolicLinkHelper helper(Wide(made));
        }
        EXPECT_EQ(PermissionsOf(made.toStdString()), 0700);
    }
    ASSERT_TRUE(QDir().mkdir(links_));
    ASSERT_EQ(::chmod(links_.toUtf8().constData(), 0750), 0);
    SymbolicLinkHelper helper(Wide(links_));
    EXPECT_EQ(PermissionsOf(links_.toStdString()), 0750);
    EXPECT_EQ(Narrow(helper.CreateLink(Wide(casePath_))), links_ + "/tmpCase.kr");
}

TEST_F(SymbolicLinkHelperTest, LinksAreNumberedPastTakenNamesAndLeadToTheCase)
{
    SymbolicLinkHelper helper(Wide(links_));
    ASSERT_TRUE(QFileInfo(links_).isDir());

    const std::u16string first = helper.CreateLink(Wide(casePath_));
    EXPECT_EQ(Narrow(first), links_ + "/tmpCase.kr");
    EXPECT_TRUE(QFileInfo(Narrow(first)).isSymLink());
    EXPECT_EQ(QFileInfo(Narrow(first)).symLinkTarget(), casePath_);
    QFile throughLink(Narrow(first));
    ASSERT_TRUE(throughLink.open(QIODevice::ReadOnly));
    EXPECT_EQ(throughLink.readAll(), "case contents");

    EXPECT_EQ(Narrow(helper.CreateLink(Wide(casePath_))), links_ + "/tmpCase_1.kr");
    // A dangling link left by a process that ended without closing its case still holds its name.
    ASSERT_EQ(::symlink("/nowhere/gone.kr", (links_ + "/tmpCase_2.kr").toUtf8().constData()), 0);
    EXPECT_EQ(Narrow(SymbolicLinkHelper(Wide(links_)).CreateLink(Wide(casePath_))), links_ + "/tmpCase_3.kr");
}

TEST_F(SymbolicLinkHelperTest, LinkNameTakesTheExtensionOfTheLastComponentOnly)
{
    const struct {
        const char* target;
        const char16_t* extension;
        size_t dot;
    } cases[] = {
        { "/data/case.kr", u"kr", 10 },
        { "/data/case", u"", std::u16string::npos },
        { "/data/My.Cases/case", u"", std::u16string::npos },
        { "C:\\My.Cases\\case", u"", std::u16string::npos },
        { "/data/case.tar.gz", u"gz", 14 },
        { "/data/case.", u"", 10 },
        { "case", u"", std::u16string::npos },
    };
    for (const auto& c : cases) {
        const std::u16string target = Platform::Utf8ToUtf16(c.target);
        EXPECT_EQ(SymbolicLinkHelper::GetExtension(target), c.extension) << c.target;
        EXPECT_EQ(SymbolicLinkHelper::FindExtensionDot(target), c.dot) << c.target;
    }

    const QString plain = caseFolder_ + "/case";
    QFile(casePath_).copy(plain);
    EXPECT_EQ(Narrow(SymbolicLinkHelper(Wide(links_)).CreateLink(Wide(plain))), links_ + "/tmpCase");
}

TEST_F(SymbolicLinkHelperTest, DeleteLinkRemovesTheLinkButNeverTheCase)
{
    SymbolicLinkHelper helper(Wide(links_));
    const std::u16string link = helper.CreateLink(Wide(casePath_));
    EXPECT_TRUE(helper.DeleteLink(link));
    EXPECT_FALSE(QFileInfo(Narrow(link)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(casePath_));
    EXPECT_TRUE(helper.DeleteLink(link));
    EXPECT_TRUE(helper.DeleteLink(u""));
    // Deleted by another helper than the one that made it, as the case's close does, the link leaves nothing.
    EXPECT_TRUE(SymbolicLinkHelper().DeleteLink(SymbolicLinkHelper(Wide(links_)).CreateLink(Wide(casePath_))));
    EXPECT_TRUE(QDir(links_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    // A link whose case is gone is removed all the same.
    const std::u16string dangling = helper.CreateLink(Wide(casePath_));
    QFile::remove(casePath_);
    EXPECT_TRUE(helper.DeleteLink(dangling));
    EXPECT_FALSE(QFileInfo(Narrow(dangling)).isSymLink());
}

// A link that something else removed still lets go of its name when the case closes: its owner file goes, and the
// next link takes the name again.
TEST_F(SymbolicLinkHelperTest, DeletingALinkThatVanishedLetsGoOfItsName)
{
    SymbolicLinkHelper helper(Wide(links_));
    const std::u16string link = helper.CreateLink(Wide(casePath_));
    ASSERT_TRUE(QFile::remove(Narrow(link)));

    EXPECT_TRUE(SymbolicLinkHelper(Wide(links_)).DeleteLink(link));

    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(LinkOwner::OwnerFilePath(Narrow(link).toStdString()))));
    EXPECT_EQ(helper.CreateLink(Wide(casePath_)), link);
}

// An owner file that cannot be removed as its name is let go, here on a file system mounted read-only since, is
// logged; it stays until a clean-up finds it unheld.
TEST_F(SymbolicLinkHelperTest, AnOwnerFileThatCannotBeRemovedIsLogged)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "mounting a file system needs root";
    SmallFileSystem disk(folder_.File("disk"), 256);
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    const QString owner = disk.Path() + "/.tmpCase_5.kr.owner";
    ASSERT_TRUE(QFile(owner).open(QIODevice::WriteOnly));
    ASSERT_TRUE(disk.MakeReadOnly());
    const TestLog log("owner-file");

    SymbolicLinkHelper::RemoveAbandonedLinks(Wide(disk.Path()));

    EXPECT_TRUE(QFileInfo::exists(owner));
    EXPECT_EQ(log.Count("The owner file " + owner.toStdString() + " of a link cannot be removed: errno 30."), 1u);
}

TEST_F(SymbolicLinkHelperTest, SupportIsProbedWithoutCreatingTheFolder)
{
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(Wide(links_)), SymbolicLinkHelper::Supported);
    EXPECT_FALSE(QFileInfo::exists(links_));
    ASSERT_TRUE(QDir().mkpath(links_));
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(Wide(links_ + "/")), SymbolicLinkHelper::Supported);
    EXPECT_TRUE(QDir(links_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    // sysfs refuses new links even to root.
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(u"/sys/kernel"), SymbolicLinkHelper::VolumeNotSupported);
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(u"/sys/kernel/links"), SymbolicLinkHelper::VolumeNotSupported);
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(Wide(folder_.File("missing/links"))), SymbolicLinkHelper::VolumeNotSupported);
}

TEST_F(SymbolicLinkHelperTest, FailuresRaiseTheirTextsAndLeaveNoLink)
{
    SymbolicLinkHelper helper(Wide(links_));
    EXPECT_EQ(ErrorOf(helper, u""), "Full case path is empty");

    SymbolicLinkHelper onSysfs(u"/sys/kernel/links");
    EXPECT_EQ(ErrorOf(onSysfs, Wide(casePath_)), "Operation system is not supported");

    // A name the file system refuses: links could be made beside it, but the folder cannot exist.
    SymbolicLinkHelper unnamed(Wide(folder_.File(QString(300, 'x'))));
    EXPECT_EQ(ErrorOf(unnamed, Wide(casePath_)), "Failed to create folder for symbolic links");

    const QString deep = folder_.File(QString(120, 'a') + "/" + QString(120, 'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    SymbolicLinkHelper longFolder(Wide(deep));
    EXPECT_EQ(ErrorOf(longFolder, Wide(casePath_)), "Full file path is longer than 256 characters");
    EXPECT_TRUE(QDir(deep).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Only links of the helper's names that no running process holds are removed, with their owner files: a link of
// another instance that runs, and one of the clean-up's own process, stay.
TEST_F(SymbolicLinkHelperTest, AbandonedLinksAreRemovedAndThoseOfRunningProcessesKept)
{
    SymbolicLinkHelper::RemoveAbandonedLinks(Wide(links_)); // makes nothing, not even the folder
    EXPECT_FALSE(QFileInfo::exists(links_));
    SymbolicLinkHelper helper(Wide(links_));
    const auto makeLink = [this](OtherProcess& process) {
        process.Report(Narrow(SymbolicLinkHelper(Wide(links_)).CreateLink(Wide(casePath_))).toStdString());
    };
    OtherProcess running([&makeLink](OtherProcess& process) {
        makeLink(process);
        process.WaitForEnd();
    });
    OtherProcess killed(makeLink);
    killed.End();
    const QString ownLink = Narrow(helper.CreateLink(Wide(casePath_)));
    const auto plant = [this](const char* name, const QString& target) {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(links_ + "/" + name).constData()), 0)
            << name;
    };
    plant("tmpCase_7.kr", casePath_); // left by a build that made no owner files
    plant("tmpCase_8", "/nowhere/gone.kr"); // a case without extension, since removed
    plant("tmpCaseCopy.kr", casePath_); // not a name the helper makes
    plant("tmpCase_07.kr", casePath_);
    plant("other.kr", casePath_);
    const auto write = [this](const char* name) {
        QFile file(links_ + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    };
    write("tmpCase_9.kr"); // a file, no link
    write(".tmpCase_9.kr.owner");
    write(".tmpCase_5.kr.owner"); // an owner file whose process ended before it made its link
    write("notes.txt");

    const struct {
        QString name;
        bool kept;
    } entries[] = {
        { running.Reported(), true },
        { killed.Reported(), false },
        { ownLink, true },
        { links_ + "/tmpCase_7.kr", false },
        { links_ + "/tmpCase_8", false },
        { links_ + "/tmpCaseCopy.kr", true },
        { links_ + "/tmpCase_07.kr", true },
        { links_ + "/other.kr", true },
        { links_ + "/tmpCase_9.kr", true },
        { links_ + "/.tmpCase_9.kr.owner", true },
        { links_ + "/.tmpCase_5.kr.owner", false },
        { links_ + "/notes.txt", true },
    };
    ASSERT_EQ(running.Reported(), links_ + "/tmpCase.kr");
    ASSERT_EQ(killed.Reported(), links_ + "/tmpCase_1.kr");
    ASSERT_EQ(ownLink, links_ + "/tmpCase_2.kr");

    const std::vector<std::u16string> removed = SymbolicLinkHelper::RemoveAbandonedLinks(Wide(links_));

    std::set<QString> removedNames;
    std::transform(removed.begin(), removed.end(), std::inserter(removedNames, removedNames.end()), Narrow);
    EXPECT_EQ(removedNames, (std::set<QString> { killed.Reported(), links_ + "/tmpCase_7.kr", links_ + "/tmpCase_8" }));
    for (const auto& entry : entries) {
        const QFileInfo file(entry.name);
        EXPECT_EQ(file.exists() || file.isSymLink(), entry.kept) << entry.name.toStdString();
        const std::string owner = LinkOwner::OwnerFilePath(entry.name.toStdString());
        if (!entry.kept) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(owner))) << owner;
        }
    }
    EXPECT_TRUE(QFileInfo(casePath_).isFile());

    // Once its process has ended, the running process's link goes too; this process still holds its own.
    running.End();
    EXPECT_EQ(SymbolicLinkHelper::RemoveAbandonedLinks(Wide(links_)), std::vector<std::u16string> { Wide(running.Reported()) });
    EXPECT_TRUE(QFileInfo(ownLink).isSymLink());
}

TEST_F(SymbolicLinkHelperTest, NumberingSkipsANameThatARunningProcessHoldsBeforeItsLinkIsMade)
{
    SymbolicLinkHelper helper(Wide(links_));
    const std::string first = (links_ + "/tmpCase.kr").toStdString();
    OtherProcess about([&first](OtherProcess& process) {
        const LinkOwner owner(first);
        process.Report(owner.GetState() == LinkOwner::Held ? "held" : "not held");
        process.WaitForEnd();
    });
    ASSERT_EQ(about.Reported().toStdString(), "held");
    EXPECT_EQ(Narrow(helper.CreateLink(Wide(casePath_))), links_ + "/tmpCase_1.kr");
    about.End();
    EXPECT_EQ(Narrow(helper.CreateLink(Wide(casePath_))), links_ + "/tmpCase.kr");
}
