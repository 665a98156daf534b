#include "platform/links/SymbolicLinkHelper.h"
#include "platform/text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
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
        {"/data/case.kr", u"kr", 10},
        {"/data/case", u"", std::u16string::npos},
        {"/data/My.Cases/case", u"", std::u16string::npos},
        {"C:\\My.Cases\\case", u"", std::u16string::npos},
        {"/data/case.tar.gz", u"gz", 14},
        {"/data/case.", u"", 10},
        {"case", u"", std::u16string::npos},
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

    // A link whose case is gone is removed all the same.
    const std::u16string dangling = helper.CreateLink(Wide(casePath_));
    QFile::remove(casePath_);
    EXPECT_TRUE(helper.DeleteLink(dangling));
    EXPECT_FALSE(QFileInfo(Narrow(dangling)).isSymLink());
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
    EXPECT_EQ(SymbolicLinkHelper::CheckSupport(Wide(folder_.File("missing/links"))),
              SymbolicLinkHelper::VolumeNotSupported);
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
