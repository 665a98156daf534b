/*
 * Runs whole exports through the program's export manager with the plug-ins loaded from the
 * plug-in folder, then reads the written workbook back. The fixture hands the manager a case built
 * from fake nodes; each test fills that tree and its settings first, calls Export, and then looks
 * at the manager's error text and at the file.
 */
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/plugins/CaseExportSupport.h"
#include "tests/plugins/FakeCaseTree.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using PluginManager::CaseInformationBlock;

const QString PluginFolder = QStringLiteral(VKR_PLUGIN_FOLDER);

// The program's export manager and loader over the installed plug-ins, exporting a hand-made case.
class WorkbookExportPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, PluginFolder.toStdU16String().c_str(), 21), 0);
        manager_ = ExportManager::Instance();
        manager_->SetOpener(std::make_shared<AcceptingOpener>());
        // The reader looks at root_ and information_ only when it is called, so a test may go on
        // filling them after SetUp. The information is copied for each call, which leaves the
        // fixture's own block untouched.
        manager_->SetCaseReader([this](ICaseModel*, bool withInformation) {
            ExportManager::CaseContents contents;
            contents.rootFolder = root_->FolderTable();
            if (withInformation)
                contents.information = std::make_unique<CaseInformationBlock>(information_);
            return contents;
        });
    }

    // The manager is a single shared instance whose case reader holds this fixture's pointer;
    // deleting it gives the next test a new one.
    void TearDown() override { ExportManager::DeleteInstance(); }

    // Collects the progress texts of this one run; the connection is cut afterwards, so a second
    // call would not record each text twice.
    void Export(const QString& path)
    {
        // Queued to this thread, where the progress arrives before the end of the export.
        const QMetaObject::Connection progress = QObject::connect(
            manager_, &ExportManager::signalOnProgressExport, manager_, [this](const QString& text) { progress_.append(text); });
        RunExport(*manager_, path, 60000);
        QObject::disconnect(progress);
    }

    TempFolder folder_;
    std::unique_ptr<FakeNode> root_ = FakeNode::Root(u"Phone");
    CaseInformationBlock information_;
    ExportManager* manager_ = nullptr;
    QStringList progress_;
};

} // namespace

TEST_F(WorkbookExportPluginTest, TheInstalledPluginExportsTheCaseToItsDestination)
{
    root_->AddGrid(u"Calls", { u"Number", u"Duration" }, { { u"+1 555", u"00:01:02" } });
    root_->AddFolder(u"Media").AddBinary(u"clip.mp4", { { u"Acquired file size ", u"5" }, { u"MD5", u"m" }, { u"SHA1", u"s" } });
    // A hundred letters, to show that a long entry reaches the workbook uncut.
    information_.Set(CaseInformationBlock::Examiner, std::u16string(100, u'e'));

    const QString path = folder_.File("export.case.xlsx");
    Export(path);

    ASSERT_EQ(manager_->GetErrorText(), "");
    // Only the grid is reported; neither the Media folder nor its file adds a progress text.
    EXPECT_EQ(progress_, QStringList { "Calls" });
    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "Case information");
    EXPECT_EQ(sheets[0].rows.at(5), (QStringList { "Examiner", QString(100, QChar('e')) }));
    EXPECT_EQ(sheets[1].name, "Calls");
    EXPECT_EQ(sheets[1].rows, (std::vector<QStringList> { { "Number", "Duration" }, { "+1 555", "00:01:02" } }));
    EXPECT_EQ(sheets[2].rows.at(1), (QStringList { "Phone\\Media", "clip.mp4", "5", "m", "s" }));
}

TEST_F(WorkbookExportPluginTest, WithoutCaseInformationTheWorkbookHasNoSuchSheet)
{
    // A grid without rows still gets its sheet, and the Binaries sheet is there although the case
    // holds no files.
    root_->AddGrid(u"Calls", { u"Number" }, {});
    manager_->SetIncludeCaseInfo(false);
    const QString path = folder_.File("case.xlsx");
    Export(path);
    ASSERT_EQ(manager_->GetErrorText(), "");
    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Calls");
    EXPECT_EQ(sheets[1].name, "Binaries");
}

TEST_F(WorkbookExportPluginTest, AStoppedExportLeavesNoDocument)
{
    // The direct connection below runs the abort slot inside the signal's emission; a queued one
    // could come too late, after the thousand rows.
    FakeNode::Texts row = { u"text" };
    root_->AddGrid(u"Many", { u"Text" }, std::vector<FakeNode::Texts>(1000, row));
    // The stop request comes while the plug-in reports its first grid, before its rows.
    QObject::connect(
        manager_, &ExportManager::signalOnProgressExport, manager_, &ExportManager::slotOnAbortExport, Qt::DirectConnection);
    const QString path = folder_.File("stopped.xlsx");
    Export(path);
    EXPECT_EQ(manager_->GetErrorText(), "ExportManager.Error.Aborted");
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Found before the export runs, not when the finished workbook is saved.
TEST_F(WorkbookExportPluginTest, ADestinationInAMissingFolderIsRefusedBeforeTheExport)
{
    const QString path = folder_.File("no-such-folder/case.xlsx");
    Export(path);
    EXPECT_EQ(manager_->GetErrorText(), "ExportManager.Error.FolderMissing");
    // The refused export must not create the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(folder_.File("no-such-folder")));
}
