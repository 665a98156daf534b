/*
 * Exports a hand-built case tree to a workbook and reads the file back to check its sheets and
 * rows. Both tests walk the tree made by PhoneCase through a CaseExporter, which hands its output
 * to a WorkbookWriter and calls back for stop requests and progress. The first test closes the
 * writer before it reads the file. In the second, an exception ends the export before any Close,
 * and a stopped run must leave no file behind.
 */
#include "plugins/export/CaseExporter.h"
#include "pluginmanager/contract/CaseInformationBlock.h"
#include "pluginmanager/contract/Exception.h"
#include "tests/plugins/FakeCaseTree.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <stdexcept>

using WorkbookExport::CaseExporter;
using WorkbookExport::WorkbookWriter;

namespace {

// The first three properties end up in the Binaries sheet, "SHA1" under the heading SHA-1; the
// last has no column there and must be dropped.
const FakeNode::Properties StoredFile = { { u"Acquired file size ", u"2048" }, { u"MD5", u"0f343b0931126a20f133d67c2b018a3b" },
    { u"SHA1", u"5ba93c9db0cff93f52b521d7420e43f6eda2784f" }, { u"Other", u"ignored" } };

// A phone's case: grids at several depths, two grids of the same name, stored files with and without
// their recorded hashes.
std::unique_ptr<FakeNode> PhoneCase()
{
    auto root = FakeNode::Root(u"Phone");
    root->AddGrid(u"Contacts", { u"Name", u"Number" }, { { u"Anna", u"+1 555" }, { u"", u"+1 556" } });
    FakeNode& messages = root->AddFolder(u"Messages");
    // The text holds characters that Excel forbids in sheet names; inside a cell they must come
    // through unchanged.
    messages.AddGrid(u"SMS", { u"From", u"Text" }, { { u"Anna", u"Hi: [ok]?" } });
    // A grid without rows still gets its own sheet, holding just the captions.
    messages.AddFolder(u"Deleted").AddGrid(u"SMS", { u"From", u"Text" }, {});
    FakeNode& pictures = root->AddFolder(u"Pictures");
    pictures.AddBinary(u"a.jpg", StoredFile);
    pictures.AddFolder(u"Empty");
    root->AddBinary(u"never written.bin", {});
    return root;
}

} // namespace

TEST(CaseExporter, WritesEveryGridAndStoredFileOfTheTree)
{
    TempFolder folder;
    const QString path = folder.File("phone.xlsx");
    auto root = PhoneCase();
    PluginManager::CaseInformationBlock information;
    information.Set(PluginManager::CaseInformationBlock::CaseNumber, u"17");
    information.Set(PluginManager::CaseInformationBlock::DeviceInformation, u"Phone X");
    information.Set(PluginManager::CaseInformationBlock::Company, u"Lab");
    QStringList progress;
    int abortChecks = 0;
    {
        WorkbookWriter writer(path);
        writer.AddCaseInformation(WorkbookExport::CaseInformationLines(information.Data()));
        CaseExporter exporter(
            writer, [&] { ++abortChecks; }, [&](const QString& text) { progress.append(text); });
        exporter.Export(root->FolderTable());
        writer.Close();
    }

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    // One sheet for the case information, three for the grids and one for the stored files;
    // folders get none, so the folder Empty leaves no trace.
    ASSERT_EQ(sheets.size(), 5u);
    EXPECT_EQ(sheets[0].name, "Case information");
    ASSERT_EQ(sheets[0].rows.size(), 16u);
    EXPECT_EQ(sheets[0].rows[1], (QStringList { "Case number", "17" }));
    EXPECT_EQ(sheets[0].rows[3], (QStringList { "Device information", "Phone X" }));
    EXPECT_EQ(sheets[0].rows[4], (QStringList { "Company", "Lab" }));
    // A field that was not set keeps its row, with the label alone.
    EXPECT_EQ(sheets[0].rows[15], (QStringList { "Examiner notes" }));

    EXPECT_EQ(sheets[1].name, "Contacts");
    EXPECT_EQ(sheets[1].rows, (std::vector<QStringList> { { "Name", "Number" }, { "Anna", "+1 555" }, { "", "+1 556" } }));
    EXPECT_EQ(sheets[2].name, "SMS");
    EXPECT_EQ(sheets[2].rows, (std::vector<QStringList> { { "From", "Text" }, { "Anna", "Hi: [ok]?" } }));
    // Sheet names must be unique within a workbook, so the second SMS grid gets a suffix, while
    // the progress below still reports its plain name.
    EXPECT_EQ(sheets[3].name, "SMS (2)");
    EXPECT_EQ(sheets[3].rows, (std::vector<QStringList> { { "From", "Text" } }));
    EXPECT_EQ(sheets[4].name, "Binaries");
    EXPECT_EQ(sheets[4].rows,
        (std::vector<QStringList> { { "Path", "Name", "Size", "MD5", "SHA-1" },
            { "Phone\\Pictures", "a.jpg", "2048", "0f343b0931126a20f133d67c2b018a3b",
                "5ba93c9db0cff93f52b521d7420e43f6eda2784f" },
            { "Phone", "never written.bin", "0" } }));
    EXPECT_EQ(progress, (QStringList { "Contacts", "SMS", "SMS" }));
    // Every node and every row is a point where the export can stop.
    EXPECT_GE(abortChecks, 3 + 9);
}

TEST(CaseExporter, AStopRequestOrAFailingEntryEndsTheExportWithoutADocument)
{
    TempFolder folder;
    auto root = PhoneCase();
    {
        WorkbookWriter writer(folder.File("stopped.xlsx"));
        int checks = 0;
        CaseExporter exporter(
            writer,
            [&] {
                // Two checks pass and the third throws, which stops the walk partway through the
                // tree.
                if (++checks == 3)
                    throw PluginManager::AbortException();
            },
            [](const QString&) {});
        EXPECT_THROW(exporter.Export(root->FolderTable()), PluginManager::AbortException);
    }
    // Looked up after the block, once the writer has been destroyed without a Close.
    EXPECT_FALSE(QFileInfo::exists(folder.File("stopped.xlsx")));

    auto failing = FakeNode::Root(u"Phone");
    // GetName now returns 0 without calling the receiver, and the exporter must turn that into an
    // exception.
    failing->AddFolder(u"Broken").FailName();
    WorkbookWriter writer(folder.File("failed.xlsx"));
    CaseExporter exporter(
        writer, [] {}, [](const QString&) {});
    EXPECT_THROW(exporter.Export(failing->FolderTable()), std::runtime_error);
}
