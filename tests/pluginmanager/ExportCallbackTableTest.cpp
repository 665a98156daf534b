/*
 * Calls the export callback table as a plug-in does, through bare function pointers, with a
 * recording host behind it. The entries take no context argument, so they find the host through
 * SetExportHost(), which the fixture sets before each test and clears after it. An entry answers 1
 * when served and 0 when there is no host.
 */
#include "pluginmanager/ExportCallbackTable.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace {

class RecordingExportHost : public PluginManager::IExportHost {
public:
    QString GetExportPath() const override { return path; }
    void OnExportProgress(const QString& text) override { progress.append(text); }

    QString path;
    QStringList progress;
};

std::u16string Text(const char16_t* buffer)
{
    return std::u16string(buffer);
}

class ExportCallbackTableTest : public ::testing::Test {
protected:
    void SetUp() override { PluginManager::SetExportHost(&host_); }
    // The host is a member of the fixture, so it is unregistered before it is destroyed.
    void TearDown() override { PluginManager::SetExportHost(nullptr); }

    RecordingExportHost host_;
    PluginManager::ExportCallbacks table_ = PluginManager::MakeExportCallbacks();
    // The entry is given no lengths, so each buffer needs the full PathBufferSize units.
    char16_t folder_[PluginManager::PathBufferSize] {};
    char16_t baseName_[PluginManager::PathBufferSize] {};
    char16_t suffix_[PluginManager::PathBufferSize] {};
};

} // namespace

TEST_F(ExportCallbackTableTest, OnlyProgressReservedAndDestinationEntriesAreServed)
{
    EXPECT_NE(table_.OnExportProgress, nullptr);
    EXPECT_EQ(table_.Reserved1, nullptr);
    EXPECT_EQ(table_.Reserved2, nullptr);
    EXPECT_EQ(table_.Reserved3, nullptr);
    // These two can be called and answer 1, while the other reserved entries are null.
    EXPECT_EQ(table_.Reserved4(), 1);
    EXPECT_EQ(table_.Reserved5(), 1);
    EXPECT_EQ(table_.Reserved6, nullptr);
    EXPECT_EQ(table_.Reserved7, nullptr);
    EXPECT_NE(table_.GetExportDestination, nullptr);
}

TEST_F(ExportCallbackTableTest, TheDestinationIsSplitIntoFolderBaseNameAndSuffix)
{
    struct Case {
        QString path;
        std::u16string folder, baseName, suffix;
    };
    // The base name ends at the first dot, so "case.report.xls" gives "case" and "report.xls". The
    // buffers are reused from row to row: the second row passes only if an empty suffix overwrites
    // the old one.
    for (const Case& item : { Case { "/out/case.report.xls", u"/out", u"case", u"report.xls" },
             Case { "/out/sub/plain", u"/out/sub", u"plain", u"" }, Case { "/case.xlsx", u"/", u"case", u"xlsx" } }) {
        host_.path = item.path;
        EXPECT_EQ(table_.GetExportDestination(folder_, baseName_, suffix_), 1);
        EXPECT_EQ(Text(folder_), item.folder) << item.path.toStdString();
        EXPECT_EQ(Text(baseName_), item.baseName) << item.path.toStdString();
        EXPECT_EQ(Text(suffix_), item.suffix) << item.path.toStdString();
    }
}

TEST_F(ExportCallbackTableTest, ProgressTextsReachTheHost)
{
    EXPECT_EQ(table_.OnExportProgress(99, u"Sheet Contacts"), 1);
    // A null text reaches the host as an empty string; the number is not passed on.
    EXPECT_EQ(table_.OnExportProgress(0, nullptr), 1);
    EXPECT_EQ(host_.progress, (QStringList { "Sheet Contacts", "" }));
}

TEST_F(ExportCallbackTableTest, WithoutAnExportManagerTheEntriesLogAndAnswerZero)
{
    TestLog log("export-table");
    PluginManager::SetExportHost(nullptr);
    // The failure stays inside the entry: the caller sees only 0, and the log gets one line for
    // each call.
    EXPECT_EQ(table_.OnExportProgress(0, u"text"), 0);
    EXPECT_EQ(table_.GetExportDestination(folder_, baseName_, suffix_), 0);
    EXPECT_EQ(log.Count("<OnExportProgress> Unhandled exception."), 1u);
    EXPECT_EQ(log.Count("<GetExportDestination> Unhandled exception."), 1u);
}

TEST_F(ExportCallbackTableTest, ALongDestinationIsCutToItsBufferAndTerminated)
{
    host_.path = "/out/" + QString(PluginManager::PathBufferSize * 2, QLatin1Char('a')) + ".xls";
    EXPECT_EQ(table_.GetExportDestination(folder_, baseName_, suffix_), 1);
    // The name is twice the buffer size, so all units but the terminator are filled. The suffix
    // stays whole, which shows that the path is split before its parts are cut.
    EXPECT_EQ(Text(baseName_), std::u16string(PluginManager::PathBufferSize - 1, u'a'));
    EXPECT_EQ(Text(suffix_), u"xls");
}
