// A case written into a real case file the way an acquisition plug-in writes it, exported by the
// program's export manager through the installed export plug-in, and its workbook read back.

#include "model/DatabaseModel.h"
#include "model/records/CaseInfo.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "pluginmanager/pluginside/Binary.h"
#include "pluginmanager/pluginside/Folder.h"
#include "pluginmanager/pluginside/Grid.h"
#include "tests/plugins/CaseExportSupport.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

// Each test fills a fresh copy of an empty case, exports it with RunExport and compares the sheets
// that ReadWorkbook returns with expected texts, cell kinds or the rows WorkbookRowsOf takes from
// the database. One test also passes the workbook through LibreOffice, a reader independent of the
// program. The fixture brings up the loader, then the database, then the export manager, and
// removes the manager before it closes the database. The macro has to precede the md5.h include to
// take effect there.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString PluginFolder = QStringLiteral(VKR_PLUGIN_FOLDER);

// What an acquisition plug-in does, through the plug-in side classes over the case's node tables.
void WriteGrid(PluginManager::Folder& parent, const std::u16string& name, const std::vector<std::u16string>& captions,
    const std::vector<std::vector<std::u16string>>& rows)
{
    PluginManager::Grid grid = parent.CreateGrid(name);
    for (const auto& caption : captions)
        grid.AddColumn(caption, PluginManager::ValueText);
    for (const auto& row : rows)
        grid.AddRow(PluginManager::Grid::Row(row.begin(), row.end()));
    grid.Save();
}

void WriteBinary(PluginManager::Folder& parent, const std::u16string& name, const std::vector<unsigned char>& content)
{
    PluginManager::INStream* stream = parent.CreateBinary(name).GetWriteStream(2);
    stream->Write(content);
    stream->Close();
}

// Every sheet of the workbook as LibreOffice reads it, saved as CSV files (UTF-8, the cells' texts as the
// program shows them) into the folder, one "<workbook name>-<sheet>.csv" per sheet. Started as from a shell:
// without this process's files (the database engine's locks among them), with no signal blocked or ignored.
void ConvertToCsvWithLibreOffice(const QString& workbook, const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::vector<std::string> arguments { "soffice",
        "-env:UserInstallation=" + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toEncoded().toStdString(),
        "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1", "--outdir",
        folder.toStdString(), workbook.toStdString() };
    // argv points into the strings of arguments, so that vector must stay unchanged until the
    // spawn; posix_spawnp needs the closing null pointer to find the end.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The child would inherit the caller's signal mask if an empty one were not set here.
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    // Ignored signals stay ignored across an exec, so they are put back to their defaults. SIGKILL
    // and SIGSTOP are taken out because their handling cannot be changed.
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags the mask and the default set stored above have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Descriptors from 3 upwards are closed in the child; output and error stay connected, so
    // LibreOffice's messages reach the test's own output.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    pid_t office = 0;
    // The result is an error number, zero on success, rather than errno; file actions and
    // attributes are only needed for this call and can be destroyed at once.
    const int started = posix_spawnp(&office, "soffice", &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(started, 0) << "LibreOffice (soffice) did not start";
    int status = 0;
    const QDeadlineTimer deadline(180000);
    pid_t ended = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so the loop polls every 100 ms
    // for about three minutes at most.
    while ((ended = waitpid(office, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(100);
    if (ended == 0) {
        kill(office, SIGKILL);
        waitpid(office, &status, 0);
        FAIL() << "LibreOffice did not finish";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Runs the bytes through a Crypto++ chain: source, hash, hex encoder, string. Each filter owns the
// one attached to it, so the new objects need no delete, while hash is held by reference and has
// to outlive the chain. The true argument pumps all the data during construction, so digest is
// complete by the return; false selects lower-case digits.
template <typename Hash> QString HexDigest(const std::vector<unsigned char>& bytes)
{
    std::string digest;
    Hash hash;
    CryptoPP::StringSource(bytes.data(), bytes.size(), true,
        new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), false)));
    return QString::fromStdString(digest);
}

// The members are destroyed in reverse order: the database goes before the model whose address it
// was given, and both before the folder with the case file.
class CaseExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        setlocale(LC_ALL, "");
        ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, PluginFolder.toStdU16String().c_str(), 21), 0);
        database_ = std::make_unique<Model::DatabaseModel>(&model_);
        ASSERT_TRUE(CopyEmptyCase(folder_.File("case.kr")));
        ASSERT_TRUE(database_->Open(folder_.File("case.kr"), 9));
        model_.database = database_.get();
        manager_ = ExportManager::Instance();
        manager_->SetModel(&model_);
        manager_->SetOpener(std::make_shared<AcceptingOpener>());
    }

    void TearDown() override
    {
        // The manager is a shared instance that was given this test's model. It is deleted first,
        // so that the next test starts with a new one and it cannot read the database once that is
        // closed.
        ExportManager::DeleteInstance();
        database_->Close();
    }

    TempFolder folder_;
    ExportCaseModel model_;
    std::unique_ptr<Model::DatabaseModel> database_;
    ExportManager* manager_ = nullptr;
};

} // namespace

// The cells hold the evidence itself, each kind as a spreadsheet program takes it: texts of every tag as text
// (a message body too, which the examiner's table shows as "Data >>"), integers and doubles as numbers,
// date-times as dates to the second the examiner's table shows (never the next one, which half a second before
// midnight on the year's last day would be another year); binary data and pictures, whose files are on the
// binaries sheet, as "[BINARY DATA]".
TEST_F(CaseExportTest, EveryCellHoldsItsValueAndASpreadsheetProgramReadsIt)
{
    auto root = database_->CreateRootNode(QStringLiteral("Phone"));
    PluginManager::Folder rootFolder(root->GetCallbacks().get());
    PluginManager::Grid grid = rootFolder.CreateGrid(u"iMessage");
    // The last character lies outside the 16-bit range and takes two UTF-16 units, so cutting or
    // converting by single units would damage it.
    const std::u16string body = u"See you at the ferry pier \u00E0 10 \U0001F600";
    PluginManager::Value message;
    message.SetText2(body);
    PluginManager::Value folder;
    folder.SetText3(u"Inbox");
    PluginManager::Value photo;
    photo.SetPicture({ 0x89, 'P', 'N', 'G' });
    const std::vector<std::pair<std::u16string, PluginManager::Value>> cells {
        { u"From", PluginManager::Value(u"Anna") },
        { u"Body", message },
        { u"Folder", folder },
        { u"Count", PluginManager::Value(int32_t(42)) },
        { u"Bytes", PluginManager::Value(int64_t(5000000000)) },
        { u"Rate", PluginManager::Value(2.5) },
        { u"Sent", PluginManager::Value(PluginManager::DateTime(2014, 2, 13, 10, 0, 19)) },
        { u"Read", PluginManager::Value(PluginManager::DateTime(2023, 12, 31, 23, 59, 59, 500)) },
        { u"Attachment", PluginManager::Value(std::vector<uint8_t> { 1, 2, 3 }) },
        { u"Photo", photo },
    };
    PluginManager::Grid::Row row;
    // Column and cell are added in the same step, which keeps their order equal and takes the
    // column's type from its value.
    for (const auto& [caption, value] : cells) {
        grid.AddColumn(caption, value.GetType());
        row.push_back(value);
    }
    grid.AddRow(row);
    grid.Save();

    const QString path = folder_.File("case.xlsx");
    RunExport(*manager_, path);
    ASSERT_EQ(manager_->GetErrorText(), "");

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    const auto sheet = std::find_if(sheets.begin(), sheets.end(), [](const Worksheet& s) { return s.name == "iMessage"; });
    ASSERT_NE(sheet, sheets.end());
    ASSERT_EQ(sheet->rows.size(), 2u);
    const QStringList shown { "Anna", QString::fromStdU16String(body), "Inbox", "42", "5000000000", "2.5", "02/13/2014 10:00:19",
        "12/31/2023 23:59:59", "[BINARY DATA]", "[BINARY DATA]" };
    EXPECT_EQ(sheet->rows[1], shown);
    const std::vector<CellKind> kinds { CellKind::Text, CellKind::Text, CellKind::Text, CellKind::Number, CellKind::Number,
        CellKind::Number, CellKind::Date, CellKind::Date, CellKind::Text, CellKind::Text };
    EXPECT_EQ(sheet->kinds[1], kinds);

    ConvertToCsvWithLibreOffice(path, folder_.File("csv"));
    QFile csv(folder_.File("csv/case-iMessage.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << QDir(folder_.File("csv")).entryList().join(", ").toStdString();
    // SkipEmptyParts drops the piece after the final line break, which leaves the caption line and
    // the value line.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // A plain join matches because no value holds a comma, quote or line break that would call for
    // quoting; trimmed takes off a possible carriage return.
    EXPECT_EQ(lines[1].trimmed(), shown.join(','));
}

TEST_F(CaseExportTest, TheWorkbookHoldsTheCasesGridsInformationAndFiles)
{
    auto root = database_->CreateRootNode(QStringLiteral("Phone"));
    PluginManager::Folder rootFolder(root->GetCallbacks().get());
    // Anna's empty note is a trailing blank, which WorkbookRowsOf drops as the workbook does,
    // while Bo's brackets must come through as plain text.
    WriteGrid(rootFolder, u"Contacts", { u"Name", u"Number", u"Note" },
        { { u"Anna", u"+1 555 0100", u"" }, { u"Bo", u"+1 555 0101", u"met at [work]" } });
    PluginManager::Folder messages = rootFolder.CreateFolder(u"Messages");
    WriteGrid(messages, u"SMS", { u"From", u"Text" }, { { u"Anna", QStringLiteral("Zo\u00EB \u4E2D").toStdU16String() } });
    PluginManager::Folder deleted = messages.CreateFolder(u"Deleted");
    // A second grid named SMS, in another folder: sheet names must differ within a workbook, so it
    // is expected as "SMS (2)".
    WriteGrid(deleted, u"SMS", { u"From", u"Text" }, { { u"Bo", u"gone" } });
    const std::vector<unsigned char> picture(70000, 0x5A);
    PluginManager::Folder pictures = rootFolder.CreateFolder(u"Pictures");
    WriteBinary(pictures, u"a.jpg", picture);

    Model::CaseInfo info;
    info.caseNumber = QStringLiteral("2026-17");
    info.company = QStringLiteral("Lab");
    info.deviceInformation = QStringLiteral("Phone X");
    info.examiner = QString(100, QChar('e'));
    database_->SetCaseInfo(info);

    const QString path = folder_.File("case.xlsx");
    RunExport(*manager_, path);
    ASSERT_EQ(manager_->GetErrorText(), "");

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 5u);
    EXPECT_EQ(sheets[0].name, "Case information");
    EXPECT_EQ(sheets[0].rows.at(1), (QStringList { "Case number", "2026-17" }));
    EXPECT_EQ(sheets[0].rows.at(3), (QStringList { "Device information", "Phone X" }));
    EXPECT_EQ(sheets[0].rows.at(4), (QStringList { "Company", "Lab" }));
    EXPECT_EQ(sheets[0].rows.at(5), (QStringList { "Examiner", QString(100, QChar('e')) }));

    // The case lists its grids in no set order; they were made in the order of the tree's walk.
    QList<uint32_t> grids = database_->GetGrids();
    std::sort(grids.begin(), grids.end());
    ASSERT_EQ(grids.size(), 3);
    const char* const names[] = { "Contacts", "SMS", "SMS (2)" };
    for (int grid = 0; grid < 3; ++grid) {
        EXPECT_EQ(sheets[grid + 1].name, names[grid]);
        // Sheet 0 is the case information, so grid n stands on sheet n + 1; the expected rows come
        // from the database and not from a copy of the literals above.
        EXPECT_EQ(sheets[grid + 1].rows, WorkbookRowsOf(*database_, static_cast<int>(grids[grid]))) << names[grid];
    }
    EXPECT_EQ(sheets[1].rows.at(2), (QStringList { "Bo", "+1 555 0101", "met at [work]" }));

    EXPECT_EQ(sheets[4].name, "Binaries");
    ASSERT_EQ(sheets[4].rows.size(), 2u);
    // The file's folder path, name and size, then its MD5 and SHA-1 digests, computed here from
    // the same 70000 bytes that were written.
    EXPECT_EQ(sheets[4].rows[1],
        (QStringList {
            "Phone\\Pictures", "a.jpg", "70000", HexDigest<CryptoPP::Weak::MD5>(picture), HexDigest<CryptoPP::SHA1>(picture) }));
    // Shows that the export fetched grids through slotGetTable on the model's own thread.
    EXPECT_GT(model_.guiThreadReads, 0);
}
