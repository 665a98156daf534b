/*
 * Runs whole exports on the export manager's own thread, with the loader opening a fixture plug-in
 * from a shared library. A test chooses how the plug-in behaves, runs the export and then checks
 * the recorded calls, the error text, the paths handed to the opener and the number of live
 * sessions. The fixture's calls and its behaviour are state of that library, so they are reset
 * before each run whose calls matter. Export() keeps the main thread's event loop going, because
 * progress, the end of the thread and the desktop opener's question are delivered there.
 */
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/pluginmanager/ExportFixture.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

namespace {

using PluginManager::CaseInformationBlock;

const QString ExportPluginFolder = QStringLiteral(VKR_EXPORT_PLUGIN_FOLDER);

// Records the paths and gives a fixed answer, so no desktop program is started and a failed
// opening can be played at will.
class FakeOpener : public IDocumentOpener {
public:
    explicit FakeOpener(bool answer)
        : answer_(answer)
    {
    }
    bool Open(const QString& path) override
    {
        opened.append(path);
        return answer_;
    }
    QStringList opened;

private:
    bool answer_;
};

class ExportManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Event loops and queued signals need an application object, so it comes first.
        TestApplication();
        fixture_.Reset(Succeed);
        UseNewManager();
    }

    // The case reader captures the fixture, so the manager, and any run it still has, must be gone
    // before the fixture's members are.
    void TearDown() override { ExportManager::DeleteInstance(); }

    // The manager made on demand, set up for the tests: the one of the last test or row is deleted.
    void UseNewManager()
    {
        manager_ = ExportManager::Instance();
        manager_->SetOpener(opener_);
        // Takes the place of reading a real case. It uses the members as they are when the run
        // asks, so a test can change rootFolder_ or information_ between two exports.
        manager_->SetCaseReader([this](ICaseModel*, bool withInformation) {
            readWithInformation_ = withInformation;
            ExportManager::CaseContents contents;
            contents.rootFolder = rootFolder_;
            // Without this the pointer stays null, which the plug-in sees as null information and
            // not as an empty block.
            if (withInformation)
                contents.information = std::make_unique<CaseInformationBlock>(information_);
            // Runs when the manager lets go of the case contents and notes how far the plug-in had
            // come by then.
            contents.release = std::make_unique<Utilities::Common::ScopedAction>([this] {
                releasedAfter_ = fixture_.Calls();
                releasedOn_ = QThread::currentThread();
            });
            return contents;
        });
        manager_->SetExportPath(folder_.File("case.report.xlsx"), true);
    }

    static void InitializeLoader(const QString& pluginFolder)
    {
        // The loader is one shared instance, so each test points it at the plug-in folder it
        // needs; 0 means that it was set up.
        ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, pluginFolder.toStdU16String().c_str(), 21), 0);
    }

    // Runs an export to its end while the main thread keeps its event loop going.
    void Export()
    {
        QEventLoop loop;
        // Connected before the start and queued: even if the thread ends before exec() is reached,
        // the quit waits in the event queue and still ends the loop.
        QObject::connect(manager_, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // With the loop as context the function runs on the main thread, so progress_ needs no
        // lock, and the connection goes with the loop, so a second Export() does not record each
        // text twice.
        QObject::connect(
            manager_, &ExportManager::signalOnProgressExport, &loop, [this](const QString& text) { progress_.append(text); });
        // Keeps a stuck export from blocking the event loop for ever: after 30 seconds the test is
        // marked as failed and the loop ends.
        QTimer::singleShot(30000, &loop, [&loop] {
            ADD_FAILURE() << "the export did not finish";
            loop.quit();
        });
        manager_->start();
        loop.exec();
        // QThread emits finished just before the thread really ends; after this wait the results
        // can be read without a race.
        manager_->wait();
    }

    TempFolder folder_;
    ExportFixture fixture_ { ExportPluginFolder };
    std::shared_ptr<FakeOpener> opener_ = std::make_shared<FakeOpener>(true);
    ExportManager* manager_ = nullptr;
    // Any address: the fixture plug-in only tells whether it got one.
    PluginManager::FolderCallbacks* rootFolder_ = reinterpret_cast<PluginManager::FolderCallbacks*>(&rootFolder_);
    CaseInformationBlock information_;
    bool readWithInformation_ = false;
    // What the plug-in had done when the export thread let go of the case, and on which thread.
    std::string releasedAfter_;
    QThread* releasedOn_ = nullptr;
    QStringList progress_;
};

} // namespace

TEST_F(ExportManagerTest, ExportsTheCaseWithItsInformationAndOpensTheDocument)
{
    InitializeLoader(ExportPluginFolder);
    const std::u16string hundred(100, u'x');
    information_.Set(CaseInformationBlock::Examiner, hundred);
    information_.Set(CaseInformationBlock::CaseNumber, u"2026/17");
    // Longer than a slot, so the plug-in must receive it cut to SlotLength - 1 letters plus the
    // terminator, while the 100 letters of the examiner arrive whole.
    information_.Set(CaseInformationBlock::ExaminerNotes, std::u16string(3000, u'n'));

    Export();

    EXPECT_EQ(manager_->GetErrorText(), "");
    EXPECT_TRUE(readWithInformation_);
    EXPECT_EQ(fixture_.Calls(),
        "Initialize;Export(root given, information given);Destination 1 (" + folder_.Path().toStdString()
            + "|case|report.xlsx);Progress 1;Deinitialize;");
    EXPECT_EQ(fixture_.Slot(CaseInformationBlock::Examiner), std::string(100, 'x'));
    EXPECT_EQ(fixture_.Slot(CaseInformationBlock::CaseNumber), "2026/17");
    EXPECT_EQ(fixture_.Slot(CaseInformationBlock::ExaminerNotes), std::string(CaseInformationBlock::SlotLength - 1, 'n'));
    EXPECT_EQ(fixture_.Slot(CaseInformationBlock::Company), "");
    EXPECT_EQ(progress_, QStringList { "Exporting the case" });
    // The record at release equals the final one, so the case was kept until after Deinitialize
    // and the plug-in never worked with callbacks already let go.
    EXPECT_EQ(releasedAfter_, fixture_.Calls());
    // The manager is itself the QThread, so this says that the case was released on the export
    // thread, not on the main one.
    EXPECT_EQ(releasedOn_, manager_);
    EXPECT_EQ(opener_->opened, QStringList { folder_.File("case.report.xlsx") });
    // The session of the run is freed, so a later abort request touches nothing.
    EXPECT_EQ(fixture_.LiveSessions(), 0);
    manager_->slotOnAbortExport();
}

TEST_F(ExportManagerTest, CaseInformationSwitchedOffSendsNoBlock)
{
    InitializeLoader(ExportPluginFolder);
    manager_->SetIncludeCaseInfo(false);
    EXPECT_FALSE(manager_->GetIncludeCaseInfo());
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "");
    // The switch is passed on to the case reader, so the information is not even read.
    EXPECT_FALSE(readWithInformation_);
    EXPECT_NE(fixture_.Calls().find("Export(root given, information null)"), std::string::npos) << fixture_.Calls();
}

TEST_F(ExportManagerTest, FailuresGiveTheirTextDeinitializeOnceAndOpenNothing)
{
    InitializeLoader(ExportPluginFolder);
    // The calls are only a part of the record that must occur. A missing root folder is noticed
    // after Initialize, so Deinitialize still follows. A runtime error gives its own text, while
    // an IOException gives a general error key.
    const struct {
        ExportFixtureBehaviour behaviour;
        bool hasRoot;
        const char* error;
        const char* calls;
    } cases[] = {
        { FailInitialize, true, "Plugin Initialize failed.", "Initialize;Deinitialize;" },
        { Succeed, false, "No folder callbacks", "Initialize;Deinitialize;" },
        { FailExport, true, "Plugin Export failed.", "Export(root given, information given);" },
        { FailDeinitialize, true, "Plugin Deinitialize failed.", "Progress 1;Deinitialize;" },
        { ThrowRuntimeError, true, "The document could not be written.", "Progress 1;Deinitialize;" },
        { ThrowIOException, true, "ExportManager.Error.Enexpected", "Progress 1;Deinitialize;" },
    };
    // One manager serves all rows, so each row also shows that a failed run leaves it fit for the
    // next one.
    for (const auto& c : cases) {
        fixture_.Reset(c.behaviour);
        rootFolder_ = c.hasRoot ? reinterpret_cast<PluginManager::FolderCallbacks*>(&rootFolder_) : nullptr;
        opener_->opened.clear();
        manager_->SetExportPath(folder_.File("case.xlsx"), true);
        Export();
        const std::string calls = fixture_.Calls();
        EXPECT_EQ(manager_->GetErrorText().toStdString(), c.error);
        EXPECT_NE(calls.find(c.calls), std::string::npos) << c.error << ": " << calls;
        // Counts the calls by searching on from one place behind each hit. Exactly one is wanted,
        // also when Deinitialize itself is what fails.
        size_t deinitialized = 0;
        for (size_t at = calls.find("Deinitialize"); at != std::string::npos; at = calls.find("Deinitialize", at + 1))
            ++deinitialized;
        EXPECT_EQ(deinitialized, 1u) << c.error << ": " << calls;
        EXPECT_TRUE(opener_->opened.isEmpty()) << c.error;
        EXPECT_EQ(fixture_.LiveSessions(), 0) << c.error;
    }
}

TEST_F(ExportManagerTest, AnAbortRequestStopsThePlugin)
{
    InitializeLoader(ExportPluginFolder);
    // Before any export there is no session to abort.
    manager_->slotOnAbortExport();
    fixture_.Reset(WaitForAbort);
    // The first progress text proves that the plug-in is at work. Queued, the abort runs from the
    // main thread's event loop while the export thread is still inside the plug-in, as a user's
    // click would.
    QObject::connect(
        manager_, &ExportManager::signalOnProgressExport, manager_, &ExportManager::slotOnAbortExport, Qt::QueuedConnection);
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "ExportManager.Error.Aborted");
    EXPECT_EQ(fixture_.Calls().find("No abort came"), std::string::npos);
    EXPECT_TRUE(opener_->opened.isEmpty());
}

// The manager is deleted while its plug-in exports, or before the run has made the session that an abort reaches: the
// run is aborted either way.
TEST_F(ExportManagerTest, DeletingTheManagerStopsARunningExport)
{
    InitializeLoader(ExportPluginFolder);
    const struct {
        const char* name;
        bool beforeTheSession;
    } rows[] = {
        { "while the plug-in exports", false },
        { "before the run has made its session", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row deletes the manager, so the second needs a new one.
        UseNewManager();
        fixture_.Reset(WaitForAbort);
        // Must come after Reset(), which lifts any hold.
        fixture_.HoldSessions(row.beforeTheSession);
        // The session is let go once this thread handles events: inside the deletion's wait, after its first abort.
        QTimer letGo;
        QObject::connect(&letGo, &QTimer::timeout, [this] { fixture_.HoldSessions(false); });
        letGo.start(1);
        manager_->start();
        if (!row.beforeTheSession) {
            // Waits for the plug-in's progress, so that the deletion surely meets an export under
            // way. The held row skips this, since it has no session that could report any.
            ASSERT_TRUE(SleepUntil([this] { return fixture_.Calls().find("Progress") != std::string::npos; }, 60000));
        }
        QElapsedTimer elapsed;
        elapsed.start();
        // In the held row the first abort finds no session, so a single request would be lost; the
        // deletion has to ask again while it waits for the thread.
        ExportManager::DeleteInstance();
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(fixture_.Calls().find("No abort came"), std::string::npos);
        // The run is not cut off: the plug-in returns from its export and is deinitialized before
        // the manager is gone.
        EXPECT_NE(fixture_.Calls().find("Progress 1;Deinitialize;"), std::string::npos) << fixture_.Calls();
        EXPECT_EQ(fixture_.LiveSessions(), 0);
    }
}

TEST_F(ExportManagerTest, WithoutTheExportPluginNoSessionIsCreated)
{
    // The loader accepts a folder without plug-ins; the lack shows only when the export wants a
    // session. The fixture has its own handle from the usual folder, so its empty record can still
    // be read.
    TempFolder emptyPluginFolder;
    InitializeLoader(emptyPluginFolder.Path());
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "Session was not created.");
    EXPECT_EQ(fixture_.Calls(), "");
    EXPECT_TRUE(opener_->opened.isEmpty());
}

TEST_F(ExportManagerTest, AnOpenerThatFailsGivesTheOpenError)
{
    InitializeLoader(ExportPluginFolder);
    // The export itself succeeds here; a document that cannot be opened is still reported as an
    // error.
    manager_->SetOpener(std::make_shared<FakeOpener>(false));
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "ExportManager.Error.Open");
}

TEST_F(ExportManagerTest, TheDesktopOpenerIsAskedOnTheGuiThread)
{
    InitializeLoader(ExportPluginFolder);
    // Nothing here can open a workbook, so the export thread waits for the GUI thread's answer "no".
    manager_->SetOpener(std::make_shared<DesktopDocumentOpener>());
    // The answer can come only because Export() runs an event loop; a bare wait() on this thread
    // would leave both threads waiting for each other.
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "ExportManager.Error.Open");
}

// The workbook library opens its file by name only at the end: what is no regular file or new name is refused
// before any plug-in runs, without blocking on a FIFO or writing into a device.
TEST_F(ExportManagerTest, ADestinationThatNoWorkbookCanBeWrittenToIsRefusedBeforeThePluginRuns)
{
    InitializeLoader(ExportPluginFolder);
    const QString fifo = folder_.File("fifo.xlsx");
    // Opening a FIFO for writing blocks until somebody reads from it, so the check has to look at
    // the kind of file without opening it.
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    const QString zero = folder_.File("zero.xlsx");
    // The link has an ordinary workbook name, so the check must follow it to see the device.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString folder = folder_.File("folder.xlsx");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loop = folder_.File("loop.xlsx");
    // A link to itself leads to no file, and a plain test for existence would take it for a free
    // name.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        const char* refusal;
    } cases[] = {
        { QString(), "ExportManager.Error.NoDestination" },
        { fifo, "ExportManager.Error.NotAFile" },
        { zero, "ExportManager.Error.NotAFile" },
        { folder, "ExportManager.Error.NotAFile" },
        { loop, "ExportManager.Error.NotAFile" },
        { folder_.File("missing/case.xlsx"), "ExportManager.Error.FolderMissing" },
    };
    for (const auto& c : cases) {
        fixture_.Reset(Succeed);
        opener_->opened.clear();
        manager_->SetExportPath(c.path, true);
        Export();
        EXPECT_EQ(manager_->GetErrorText().toStdString(), c.refusal) << c.path.toStdString();
        // Not even Initialize was called, so the refusal came before the plug-in had any part in
        // the run.
        EXPECT_EQ(fixture_.Calls(), "") << c.path.toStdString();
        EXPECT_TRUE(opener_->opened.isEmpty());
    }
    // The refusals left the disk alone: the FIFO was not replaced by a regular file, and the
    // missing folder was not created.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    EXPECT_FALSE(QFileInfo::exists(folder_.File("missing")));

    // A new name in a folder this user may write is taken.
    fixture_.Reset(Succeed);
    manager_->SetExportPath(folder_.File("new.xlsx"), false);
    Export();
    EXPECT_EQ(manager_->GetErrorText(), "");
}
