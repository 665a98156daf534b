/*
 * Exercises the controller's case-file operations on files in a temporary folder: deleting,
 * opening, naming, closing, saving, and stopping the work that runs on a case. A test scripts the
 * examiner's answers to the dialogs, starts one controller operation, then compares the dialogs
 * shown, the calls the view received, the open path and the files left on disk. Where a real
 * outcome is hard to bring about, a test swaps the controller's functions for link support,
 * copying and removal with SetCaseFileSystem. That replacement is static state shared by all
 * controllers, and the substitutes often refer to a test's local variables, so those are taken out
 * again before the variables go. Background work is observed through callbacks on the view and
 * timers on the GUI thread.
 */
#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/process/ProgramQuit.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/EventTicks.h"
#include "tests/pluginmanager/ExportFixture.h"
#include "tests/support/Deadline.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/NoRegularFiles.h"
#include "tests/support/Privileges.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/DialogsManager.h"
#include "widgets/ModalSeam.h"
#include "widgets/WaitDialogWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using ModelViewController::CaseFileSystem;
using ModelViewController::MVC_Controller;

// Limit in milliseconds for each of the two waits inside the substitute copy of the progress test,
// so that a bar that fails to appear ends in failed expectations and not in a hang.
constexpr int WaitMs = 60000;

class ControllerCaseFilesTest : public ControllerCaseFixture { };

// Expected entries of Examiner::shown. A file dialog is recorded as "file " and its title, a
// message box as "box " with title and text parted by '|', and a box with a tick as "check ". The
// tests compare whole lists, so an extra, absent or reordered dialog fails them too.
const QString OpenDialog = QStringLiteral("file Model.OpenCaseDialog.Title");
const QString SaveDialog = QStringLiteral("file Model.SaveDataDialog.Title");

TEST_F(ControllerCaseFilesTest, DeletingRemovesTheOpenOrTheClosedCaseFileAndGivesUpAfterFiveFailedTries)
{
    Examiner examiner;
    const QString open = NewCase(QStringLiteral("open.kr"), true);
    Open(open);
    controller_->slotDeleteCase();
    EXPECT_FALSE(QFile::exists(open));
    EXPECT_EQ(OpenPath(), QString());

    // Closing keeps the known path, so DeleteCase can still remove the file of a case that is no
    // longer open. A second call, with the file already gone, counts as success as well.
    const QString closed = NewCase(QStringLiteral("closed.kr"));
    Open(closed);
    controller_->CloseCase();
    EXPECT_TRUE(controller_->DeleteCase(controller_->model_));
    EXPECT_FALSE(QFile::exists(closed));
    // Nothing is left at the known path.
    EXPECT_TRUE(controller_->DeleteCase(controller_->model_));

    const QString kept = NewCase(QStringLiteral("kept.kr"));
    Open(kept);
    // Atomic because the removal function is called away from this thread, as the next test
    // demands.
    std::atomic<int> tries { 0 };
    MVC_Controller::SetCaseFileSystem({ {}, {}, [&tries](const QString&) {
                                           ++tries;
                                           // Reporting failure without touching the file makes
                                           // DeleteCase use up its tries. The count must stop at
                                           // 5, the result is false and the file stays, yet the
                                           // case has been closed by then, so no path is open.
                                           return false;
                                       } });
    EXPECT_FALSE(controller_->DeleteCase(controller_->model_));
    EXPECT_EQ(tries, 5);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(OpenPath(), QString());
}

TEST_F(ControllerCaseFilesTest, ACaseFileIsRemovedWhileTheEventsGoOnInEveryFlowThatRemovesOne)
{
    // Unlinking a big case file takes long. Each removal waits until this thread has handled a few timer events:
    // one made on this thread shows as ticks that never came.
    struct Flow {
        const char* name;
        std::deque<Reply> replies;
        std::function<void()> start;
        // True when the flow ends with the case open at the moved path, false when it ends with no
        // case open.
        bool movesTo;
    };
    const QString moved = folder_.File(QStringLiteral("moved.kr"));
    const std::vector<Flow> flows {
        { "Save As of a case with new data", { Typed(moved), Pressed(QMessageBox::Ok) }, [this] { controller_->slotSaveCase(); },
            true },
        { "the open case deleted", {}, [this] { controller_->slotDeleteCase(); }, false },
        { "a case with new data not kept for the next acquisition", { Pressed(QMessageBox::No) },
            [this] { controller_->slotAcquisitionStarted(); }, false },
    };
    for (const Flow& flow : flows) {
        const QString path = OpenWithNewData(QStringLiteral("new-data.kr"));
        EventTicks ticks;
        // Written by the thread that removes the file and read here after the flow has returned.
        std::atomic_bool ticked { false };
        MVC_Controller::SetCaseFileSystem({ {}, {}, [&](const QString& removed) {
                                               // Three more ticks must arrive within the limit of
                                               // 10000 ms. Were the removal made on the GUI thread,
                                               // this wait would itself block the timer, no tick
                                               // could come and the flag would stay false.
                                               ticked = ticks.WaitForMore(3, 10000);
                                               // A freshly built CaseFileSystem carries the
                                               // system's own functions, so the file is really
                                               // removed and the call does not come back to this
                                               // substitute.
                                               return CaseFileSystem().RemoveFile(removed);
                                           } });
        {
            Examiner examiner(flow.replies);
            flow.start();
        }
        // The substitute refers to ticks and ticked, which end with this pass. It has to be
        // replaced before they are destroyed.
        MVC_Controller::SetCaseFileSystem({});
        EXPECT_TRUE(ticked) << flow.name;
        EXPECT_FALSE(QFile::exists(path)) << flow.name;
        EXPECT_EQ(OpenPath(), flow.movesTo ? moved : QString()) << flow.name;
        controller_->CloseCase();
        // Only the Save As flow creates this file. Removing it leaves the later flows the same
        // starting folder, and for them the call finds nothing and does no harm.
        QFile::remove(moved);
    }
}

// The order matters because the views may still need the model's lists while they clear their
// tabs. The callback runs inside the view's call, so it samples the list at that exact moment of
// the close.
TEST_F(ControllerCaseFilesTest, ClosingClearsTheViewsGridTabsBeforeTheModelsListsAndKeepsThePath)
{
    const QString path = NewCase(QStringLiteral("case.kr"), true);
    Open(path);
    controller_->model_->slotFeatureFound(QStringLiteral("Contacts"));
    // Stays -1 if ClearGridTabs is not called at all, which the comparison with 1 tells apart from
    // a list that was cleared too early, which would give 0.
    int featuresAtClearTabs = -1;
    view_.OnCall([&](const QString& line) {
        if (line == QLatin1String("ClearGridTabs"))
            featuresAtClearTabs = controller_->model_->GetPendingAcquisitionResult().features.size();
    });
    controller_->CloseCase();
    // Drops the callback, which refers to a local variable of this test.
    view_.OnCall({});
    EXPECT_EQ(featuresAtClearTabs, 1);
    EXPECT_TRUE(controller_->model_->GetPendingAcquisitionResult().features.isEmpty());
    EXPECT_FALSE(Database()->IsOpen());
    EXPECT_EQ(Database()->GetDatabasePath(), path);
    // Unlike DeleteCase, which accepts a closed case, RemoveLocalCase refuses one with an
    // exception, even though the path is still known.
    EXPECT_THROW(controller_->RemoveLocalCase(), std::runtime_error);
}

TEST_F(ControllerCaseFilesTest, NewCaseNamesTakeTheFirstFreeNumberWithTheEditionsCaseWord)
{
    // The other tests expect message keys in the dialogs. Here the real words are wanted, so the
    // translator that yields the keys has to go before an edition's translator is installed.
    QCoreApplication::removeTranslator(&keys_);
    const QString base = folder_.File(QStringLiteral("base"));
    const QString qfp = folder_.File(QStringLiteral("qfp"));
    ASSERT_TRUE(QDir().mkpath(base) && QDir().mkpath(qfp));
    // Numbers 1 and 3 are taken, so the first free one is 2, not the 4 that counting on from the
    // highest would give. Empty files are enough, as only the names matter. The other folder is
    // empty and therefore starts at 1.
    for (const char* name : { "Workspace 1.kr", "Workspace 3.kr" }) {
        QFile file(qfp + '/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    EXPECT_EQ(MVC_Controller::MakeNewCasePath(base), base + QStringLiteral("/Case 1.kr"));
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionQFP));
    EXPECT_EQ(MVC_Controller::MakeNewCasePath(qfp), qfp + QStringLiteral("/Workspace 2.kr"));
}

TEST_F(ControllerCaseFilesTest, OpeningAMissingFileOpensNothingAndShowsNothing)
{
    Examiner examiner;
    controller_->OpenCaseFile(CasePath(QStringLiteral("missing.kr")));
    EXPECT_EQ(Database(), nullptr);
    // NewCalls hands over the calls recorded since it was last asked. No announcement of an
    // opening model may be among them, since the missing file has to be noticed before anything is
    // opened.
    EXPECT_FALSE(NewCalls().contains(QStringLiteral("slotModelAboutToOpen")));

    const QString path = NewCase(QStringLiteral("present.kr"));
    controller_->OpenCaseFile(path);
    EXPECT_EQ(OpenPath(), path);
    EXPECT_TRUE(examiner.shown.isEmpty()) << examiner.shown.join('\n').toStdString();
}

// The command line's path: one that leads to no regular file gets the cannot-open box at once, never a wait on a
// FIFO or the engine's endless walk round a loop of links.
TEST_F(ControllerCaseFilesTest, ACommandLinePathThatLeadsToNoRegularFileIsRefusedAtOnceWithTheCannotOpenBox)
{
    const std::vector<NoRegularFile> paths = MakeNoRegularFiles(folder_.Path());
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(paths.empty());
    for (const NoRegularFile& entry : paths) {
        SCOPED_TRACE(entry.path.toStdString());
        Examiner examiner({ Pressed(QMessageBox::Ok) });
        QElapsedTimer elapsed;
        elapsed.start();
        {
            // The time check after this block can only judge a call that returns. The deadline
            // covers one that does not, and its scope is kept to the opening alone.
            const Deadline deadline(NoRegularFileDeadline, "opening " + entry.path.toStdString());
            controller_->OpenCaseFile(entry.path);
        }
        EXPECT_LT(elapsed.elapsed(), 1000);
        EXPECT_EQ(examiner.shown,
            QStringList { "box Model.Error.ErrorOpenningCase.Title [Database (2)]|Model.Error.CaseNotARegularFile.Text" });
        EXPECT_EQ(OpenPath(), QString());
        // The box gives the same text for each kind of path, so the log is where the particular
        // reason can be found. The expected line holds both the path and that reason.
        const std::vector<std::string> log = LogMessages();
        const std::string why
            = QStringLiteral("The case path %1 is refused: it is %2.").arg(entry.path, QLatin1String(entry.why)).toStdString();
        EXPECT_NE(std::find(log.begin(), log.end(), why), log.end());
    }
}

TEST_F(ControllerCaseFilesTest, TheOpenDialogComesBackAfterEveryRefusedPathAndOpensTheChosenCase)
{
    struct Row {
        const char* name;
        bool openCaseWithNewData;
        // What the substitute link-support function returns: 0 in the plain rows,
        // VolumeNotSupported where a non-Latin path must be refused.
        int linkSupport;
        // A function and not a fixed list, because the path to type belongs to a file made anew in
        // each pass.
        std::function<std::deque<Reply>(const QString& chosen)> replies;
        std::function<QStringList()> shown;
        bool opened;
    };
    // Escapes keep the source text plain ASCII. The file is not created: the row expects the box
    // about the volume.
    const QString nonLatin = CasePath(QStringLiteral("\u0434\u0435\u043b\u043e.kr"));
    const Row rows[] = {
        { "cancelled", false, 0, [](const QString&) { return std::deque<Reply> { Typed({}) }; },
            [] { return QStringList { OpenDialog }; }, false },
        { "network path", false, 0,
            [](const QString&) {
                // One round of the refusal: the network path is typed, its box is confirmed, and
                // the dialog that comes back is cancelled by an empty path. The expected list
                // therefore names the open dialog twice, with the box between.
                return std::deque<Reply> { Typed("//srv/c.kr"), Pressed(QMessageBox::Ok), Typed({}) };
            },
            [] {
                return QStringList { OpenDialog, "box Model.Error.InvalidPath.Title [1]|Model.Error.InvalidPath.Text [1]",
                    OpenDialog };
            },
            false },
        { "non-Latin path on a volume without links", false, SymbolicLinkHelper::VolumeNotSupported,
            [&](const QString&) {
                return std::deque<Reply> { Typed(nonLatin), Pressed(QMessageBox::Ok), Typed({}) };
            },
            [] {
                return QStringList { OpenDialog, "box Model.Error.Title|Model.Error.InvalidVolumeOpen.Text", OpenDialog };
            },
            false },
        { "save question cancelled", true, 0,
            [](const QString& chosen) {
                // Cancelling the save question ends the whole opening. The dialog does not return,
                // as it does after a refused path, and the case with new data stays open.
                return std::deque<Reply> { Typed(chosen), Pressed(QMessageBox::Cancel) };
            },
            [] {
                return QStringList { OpenDialog, SaveQuestion("Model.SavingDataDialog.Title [4]") };
            },
            false },
        { "a case", false, 0, [](const QString& chosen) { return std::deque<Reply> { Typed(chosen) }; },
            [] { return QStringList { OpenDialog }; }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file name comes from the row's name with spaces turned to hyphens, so "network path"
        // gives network-path.kr.
        const QString chosen = NewCase(QStringLiteral("%1.kr").arg(QString::fromLatin1(row.name).replace(' ', '-')));
        // The pointer difference is the row's index: the row that cancels the save question is at
        // index 3 and opens before-3.kr. In the other rows nothing is open, so an empty path is
        // expected unless the chosen case opens.
        const QString before
            = row.openCaseWithNewData ? OpenWithNewData(QStringLiteral("before-%1.kr").arg(&row - rows)) : QString();
        // Held in a local and captured by value, so the installed function does not depend on the
        // row or on this pass.
        const int support = row.linkSupport;
        MVC_Controller::SetCaseFileSystem({ [support] { return support; }, {}, {} });
        // Emptied first, so that a stored state found after a successful opening must have been
        // written by that opening.
        Settings().SetOpenDialogState({});
        Examiner examiner(row.replies(chosen));
        controller_->slotOpenFile();
        EXPECT_EQ(examiner.shown, row.shown());
        EXPECT_EQ(OpenPath(), row.opened ? chosen : before);
        if (row.opened) {
            EXPECT_EQ(Settings().GetLastOpenDir(), folder_.Path());
            EXPECT_FALSE(Settings().GetOpenDialogState().isEmpty());
        }
        controller_->CloseCase();
    }
}

// AskCloseOpenCase returns true when the examiner refuses to close, so true tells the caller to
// stop. Without a question the answer is false: no case, a case without content, or the switch
// turned off.
TEST_F(ControllerCaseFilesTest, TheCloseQuestionIsAskedOnlyForACaseWithContentWhileTheSwitchIsOn)
{
    const QString title = QStringLiteral("Title");
    const QString question
        = QStringLiteral("check Title|") + ModelViewController::MVC_Constants::Instance()->questionCloseCaseBeforeNewOperation;
    Examiner none;
    EXPECT_FALSE(controller_->AskCloseOpenCase(title));
    Open(NewCase(QStringLiteral("empty.kr")));
    EXPECT_FALSE(controller_->AskCloseOpenCase(title));

    Open(NewCase(QStringLiteral("content.kr"), true));
    Settings().SetShowMessageOpenCase(false);
    EXPECT_FALSE(controller_->AskCloseOpenCase(title));
    EXPECT_TRUE(none.shown.isEmpty());

    Settings().SetShowMessageOpenCase(true);
    {
        // No without the tick: the operation is held back and the switch stays on, so the question
        // can be asked again in the next block.
        Examiner examiner({ Pressed(QMessageBox::No) });
        EXPECT_TRUE(controller_->AskCloseOpenCase(title));
        EXPECT_EQ(examiner.shown, QStringList { question });
        EXPECT_TRUE(Settings().GetShowMessageOpenCase());
    }
    {
        // The second argument sets the tick in the box. Yes lets the operation go on, and the tick
        // turns the switch off for later questions.
        Examiner examiner({ Pressed(QMessageBox::Yes, true) });
        EXPECT_FALSE(controller_->AskCloseOpenCase(title));
        EXPECT_EQ(examiner.shown, QStringList { question });
        EXPECT_FALSE(Settings().GetShowMessageOpenCase());
    }
}

// Where the case stands when a save question may come.
enum class CaseState { None, Empty, NewData, Opened };

TEST_F(ControllerCaseFilesTest, TheSaveQuestionsMoveOrDeleteACaseWithNewDataAndLeaveOthersAsTheyAre)
{
    struct Row {
        CaseState state;
        // Matters only in the rows where a question is asked. In the others it is a filler and no
        // reply is queued.
        int answer;
        // SaveCase's answer and AskToSaveCase's.
        bool saveCase;
        // The two methods answer in opposite senses. After Cancel, SaveCase returns false while
        // AskToSaveCase returns true. After Yes or No it is the other way round.
        bool askToSave;
        bool asked;
        // False for the empty case as well: its file is removed without a question. An opened case
        // that has no new data keeps its file and even stays open.
        bool sourceKept;
        bool moved;
        bool stillOpen;
    };
    const Row rows[] = {
        { CaseState::None, QMessageBox::Yes, true, false, false, false, false, false },
        { CaseState::Empty, QMessageBox::Yes, true, false, false, false, false, false },
        { CaseState::Opened, QMessageBox::Cancel, true, false, false, true, false, true },
        { CaseState::NewData, QMessageBox::Yes, true, false, true, false, true, false },
        { CaseState::NewData, QMessageBox::No, true, false, true, false, false, false },
        { CaseState::NewData, QMessageBox::Cancel, false, true, true, true, false, true },
    };
    int number = 0;
    for (const Row& row : rows) {
        for (const bool askToSave : { false, true }) {
            // The base AskToSaveCase is asked only for a case with new data.
            if (askToSave && row.state != CaseState::NewData)
                continue;
            SCOPED_TRACE(::testing::Message() << "row " << (&row - rows) << (askToSave ? " AskToSaveCase" : " SaveCase"));
            // Each pass gets its own number, shared by source and target. The first three rows run
            // once and take 1 to 3, and the first row with new data takes 4 for SaveCase and 5 for
            // AskToSaveCase.
            const QString name = QStringLiteral("source-%1.kr").arg(++number);
            QString source;
            if (row.state == CaseState::NewData) {
                // New data and stored content are different things here. NewCase with true makes a
                // file that already has content, and opening it leaves nothing unsaved, so no
                // question follows.
                source = OpenWithNewData(name);
            } else if (row.state != CaseState::None) {
                source = NewCase(name, row.state == CaseState::Opened);
                Open(source);
            }
            const QString target = folder_.File(QStringLiteral("target-%1.kr").arg(number));
            std::deque<Reply> replies;
            if (row.asked)
                replies.push_back(Pressed(row.answer));
            // Yes leads on to the save dialog, which needs a path. No reply for a closing message
            // is queued, because these methods close the case after moving it and, unlike Save As,
            // do not announce a new location.
            if (row.asked && row.answer == QMessageBox::Yes)
                replies.push_back(Typed(target));
            Examiner examiner(replies);

            const bool answer = askToSave ? controller_->AskToSaveCase() : controller_->SaveCase();
            EXPECT_EQ(answer, askToSave ? row.askToSave : row.saveCase);
            QStringList shown;
            if (row.asked)
                shown.append(SaveQuestion(askToSave ? "Model.SavingDataDialog.Title [4]" : "Model.SaveDataDilog.Title [5]"));
            if (row.asked && row.answer == QMessageBox::Yes)
                shown.append(SaveDialog);
            EXPECT_EQ(examiner.shown, shown);
            // Without a case there is no source file to look for.
            if (!source.isEmpty()) {
                EXPECT_EQ(QFile::exists(source), row.sourceKept);
            }
            EXPECT_EQ(QFile::exists(target), row.moved);
            EXPECT_EQ(OpenPath(), row.stillOpen ? source : QString());
            controller_->CloseCase();
        }
    }
}

TEST_F(ControllerCaseFilesTest, SaveAsTargetsAreCompletedOrRefusedAndEveryRefusalBringsTheDialogBack)
{
    const QString saved = QStringLiteral("box Model.SavedCase.MessageTitle|Model.SavedCase.OpenFromSavedLocation.");
    const QString folder = folder_.File(QStringLiteral("saved"));
    // A folder that holds a file takes up the target name, so the save can neither create a file
    // there nor simply replace what it finds.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/busy.kr")));
    QFile inFolder(folder + QStringLiteral("/busy.kr/file"));
    ASSERT_TRUE(inFolder.open(QIODevice::WriteOnly));
    // Builds a path of exactly the given number of characters, counting the folder and the slash.
    // With a folder of 20 characters and a length of 254, 233 letters are added: 20 + 1 + 233 =
    // 254.
    const auto longPath = [&folder](int length) { return folder + '/' + QString(length - folder.size() - 1, 'l'); };

    struct Row {
        // Empty stands for the open case's own path, which is not known until the loop has made
        // the source.
        QString typed;
        // Empty: nothing saved, the dialog comes again after the box and is cancelled.
        QString savedAs;
        QString refusal;
    };
    // The first rows fix how the extension is completed: .kr followed by .bak is left alone, while
    // .KR in capitals does not count and gets .kr added. The length limit applies to the path as
    // typed: 254 characters pass although the completed path has 257, and 255 are refused.
    const Row rows[] = {
        { folder + "/case.kr.bak", folder + "/case.kr.bak", {} },
        { folder + "/case", folder + "/case.kr", {} },
        { folder + "/case.KR", folder + "/case.KR.kr", {} },
        { longPath(254), longPath(254) + ".kr", {} },
        { longPath(255), {}, "box Model.SavingDataDialog.Title [3]|Model.Error.LongFullPath.Text" },
        { "//srv/x", {}, "box Model.Error.InvalidPath.Title [2]|Model.Error.InvalidPath.Text [2]" },
        { "\\x", {}, "box Model.Error.InvalidPath.Title [2]|Model.Error.InvalidPath.Text [2]" },
        { folder + "/busy.kr", {}, "box Model.SavingDataDialog.Title [2]|Model.SavingDataDialog.Error.CanNotSave" },
        // The open case's own path.
        { {}, {}, {} },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        const QString source = NewCase(QStringLiteral("source-%1.kr").arg(++number), true);
        Open(source);
        const bool ownPath = row.typed.isEmpty();
        // An accepted path needs a confirmation of the saved message. A refused one needs its box
        // confirmed and then an empty path to cancel the dialog that returns, or the save would go
        // on asking.
        Examiner examiner(row.refusal.isEmpty()
                ? std::deque<Reply> { Typed(ownPath ? source : row.typed), Pressed(QMessageBox::Ok) }
                : std::deque<Reply> { Typed(row.typed), Pressed(QMessageBox::Ok), Typed({}) });
        controller_->slotSaveCase();
        if (row.refusal.isEmpty()) {
            EXPECT_EQ(examiner.shown, QStringList({ SaveDialog, saved }));
            EXPECT_EQ(OpenPath(), ownPath ? source : row.savedAs);
            // These cases were opened with stored content and no new data, so Save As copies them
            // and the source remains.
            EXPECT_TRUE(QFile::exists(source));
        } else {
            EXPECT_EQ(examiner.shown, QStringList({ SaveDialog, row.refusal, SaveDialog }));
            EXPECT_EQ(OpenPath(), source);
        }
        if (!row.savedAs.isEmpty()) {
            EXPECT_TRUE(QFile::exists(row.savedAs));
        }
        controller_->CloseCase();
    }
    // The refused save must not have emptied the folder that stood in its way.
    EXPECT_TRUE(inFolder.exists());
}

// Another name of the open case file is neither overwritten nor taken for the case's own path ("saved and now open
// from its new location" would be false): the examiner is told that it is the open case, not that some program holds
// it. The dialog comes back; cancelling it keeps the case.
TEST_F(ControllerCaseFilesTest, AnotherNameOfTheOpenCaseIsNamedAsTheOpenCaseBySaveAsAndByTheClosesSave)
{
    // The link lies in the very folder it points to, so folder-link/case-1.kr and case-1.kr are
    // one file under two paths.
    const QString folderLink = folder_.File(QStringLiteral("folder-link"));
    ASSERT_TRUE(QFile::link(folder_.Path(), folderLink));
    struct Alias {
        const char* name;
        std::function<QString(const QString& source)> make;
    };
    const Alias aliases[] = {
        { "through a link to its folder",
            [&folderLink](const QString& source) { return folderLink + '/' + QFileInfo(source).fileName(); } },
        { "a hard link",
            [this](const QString& source) {
                // The third pass makes case-3-hard.kr from case-3.kr. Resolving links would not
                // reveal this alias, because both names are real directory entries of the same
                // file.
                const QString hard = folder_.File(QFileInfo(source).completeBaseName() + QStringLiteral("-hard.kr"));
                // EXPECT and not ASSERT, since a fatal assertion returns without a value and
                // cannot be used in a lambda that returns a string.
                EXPECT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(hard).constData()), 0);
                return hard;
            } },
    };
    const QString openCase = QStringLiteral("box Model.SavingDataDialog.Title [2]|Model.SavingDataDialog.Error.OpenCaseItself");
    int number = 0;
    for (const Alias& alias : aliases) {
        for (const bool closing : { false, true }) {
            SCOPED_TRACE(::testing::Message() << alias.name << (closing ? ", the close's save" : ", Save As"));
            const QString name = QStringLiteral("case-%1.kr").arg(++number);
            // SaveCase asks its question only for a case with new data, so the close needs one.
            // Save As is tried with a case that has nothing unsaved, which takes the copying way.
            const QString source = closing ? OpenWithNewData(name) : NewCase(name, true);
            if (!closing)
                Open(source);
            // Existence alone would not show a file that was truncated by being copied onto
            // itself, so the size is compared too.
            const qint64 size = QFileInfo(source).size();
            const QString typed = alias.make(source);
            if (closing) {
                Examiner examiner({ Pressed(QMessageBox::Yes), Typed(typed), Pressed(QMessageBox::Ok), Typed({}) });
                controller_->SaveCase();
                EXPECT_EQ(examiner.shown,
                    QStringList({ SaveQuestion("Model.SaveDataDilog.Title [5]"), SaveDialog, openCase, SaveDialog }));
            } else {
                Examiner examiner({ Typed(typed), Pressed(QMessageBox::Ok), Typed({}) });
                controller_->slotSaveCase();
                EXPECT_EQ(examiner.shown, QStringList({ SaveDialog, openCase, SaveDialog }));
            }
            EXPECT_EQ(OpenPath(), source);
            EXPECT_TRUE(QFile::exists(source));
            EXPECT_EQ(QFileInfo(source).size(), size);
            controller_->CloseCase();
        }
    }
}

// The first half saves a case with new data, which moves it: the old file is gone and the root
// node is loaded again from the new place. The case is then an ordinary one, so the second Save As
// copies it and keeps the source.
TEST_F(ControllerCaseFilesTest, SaveAsMovesACaseWithNewDataCopiesAnyOtherAndShowsTheCopysProgress)
{
    const QString fresh = OpenWithNewData(QStringLiteral("fresh.kr"));
    const QString moved = folder_.File(QStringLiteral("moved.kr"));
    {
        Examiner examiner({ Typed(moved), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(OpenPath(), moved);
    EXPECT_NE(Database()->GetRootNode(), nullptr);
    EXPECT_EQ(Settings().GetLastSaveDir(), folder_.Path());

    // The copy reports half of it once the bar was seen hidden, and copies as the system does once the bar showed it.
    QStringList bars;
    // Set by the timer on the GUI thread and read by the copy on its own thread. The list of
    // states itself is touched by the GUI thread alone and needs no guard.
    std::atomic_bool sawHidden { false };
    std::atomic_bool sawHalf { false };
    MVC_Controller::SetCaseFileSystem({ {},
        [&](const QString& source, const QString& target, Platform::CopyProgressRoutine progress, void* data) {
            // Waiting here makes sure that the timer sees the dialog before any progress exists.
            // Otherwise a fast copy could pass the hidden state between two ticks.
            SleepUntil([&sawHidden] { return sawHidden.load(); }, WaitMs);
            // Total first, then the part done: 100 of 200 must appear as 50 on the bar. The second
            // wait holds the real copy back until the timer has read that value.
            progress(200, 100, data);
            SleepUntil([&sawHalf] { return sawHalf.load(); }, WaitMs);
            return CaseFileSystem().CopyFile(source, target, progress, data);
        },
        {} });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The wait dialog belongs to the controller, so it is searched for among the top-level
        // widgets. The cast gives null for other widgets, and those are passed over.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<WaitDialogWidget*>(widget);
            auto* bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
            const QString seen = bar && dialog->isVisible()
                ? (bar->isVisible() ? QString::number(bar->value()) : QStringLiteral("hidden"))
                : QString();
            // A state is added only when it differs from the last one, so the list tells the order
            // of changes and not the number of ticks.
            if (!seen.isEmpty() && (bars.isEmpty() || bars.last() != seen))
                bars.append(seen);
        }
        sawHidden = bars.contains(QStringLiteral("hidden"));
        sawHalf = bars.contains(QStringLiteral("50"));
    });
    watch.start(10);
    const QString copied = folder_.File(QStringLiteral("copied.kr"));
    {
        Examiner examiner({ Typed(copied), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
    }
    watch.stop();
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_EQ(OpenPath(), copied);
    EXPECT_NE(Database()->GetRootNode(), nullptr);
    ASSERT_FALSE(bars.isEmpty());
    // The bar may not show before the copy has reported anything.
    EXPECT_EQ(bars.first(), QStringLiteral("hidden")) << bars.join(' ').toStdString();
    EXPECT_TRUE(bars.contains(QStringLiteral("50"))) << bars.join(' ').toStdString();
}

TEST_F(ControllerCaseFilesTest, AFailedCopyNamesTheTargetAndTheReasonAndReopensTheKeptSource)
{
    struct Row {
        int result;
        const char* reason;
    };
    const Row rows[] = {
        { Platform::CopyDiskFull, "Model.SavingDataDialog.Error.DiskSpace" },
        { Platform::CopyAccessDenied, "Model.SavingDataDialog.Error.DontHavePerm" },
        { Platform::CopyFailed, "Model.SavingDataDialog.Error.Unknown" },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        const QString source = OpenWithNewData(QStringLiteral("source-%1.kr").arg(++number));
        const QString target = folder_.File(QStringLiteral("target-%1.kr").arg(number));
        // A copy captured by value, so the substitute function holds no reference to the table.
        const int result = row.result;
        MVC_Controller::SetCaseFileSystem(
            { {}, [result](const QString&, const QString&, Platform::CopyProgressRoutine, void*) { return result; }, {} });
        // One reply is enough: the failure reaches the examiner through the view's
        // slotShowMessage, not through a modal box, and the save dialog does not come back.
        Examiner examiner({ Typed(target) });
        // Throws away the calls made while opening, so that the check below sees those of the save
        // alone.
        NewCalls();
        controller_->slotSaveCase();
        EXPECT_EQ(examiner.shown, QStringList { SaveDialog });
        // The form of arg with two arguments fills both places in one pass, so a percent sign with
        // a digit in the target path would not be taken for a place.
        EXPECT_TRUE(NewCalls().contains(QStringLiteral(
            "slotShowMessage Model.SavingDataDialog.Title [3]|Model.SavingDataDialog.Error.CantSaveWorkspace %1. %2|3")
                                            .arg(target, QString::fromLatin1(row.reason))));
        EXPECT_TRUE(QFile::exists(source));
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(OpenPath(), source);
        // Still unsaved: the close must go on asking.
        EXPECT_TRUE(Database()->IsRootNodeCreated());
        controller_->CloseCase();
    }

    // From here the system's own copy runs, against a disk that is really too small.
    MVC_Controller::SetCaseFileSystem({});
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), 64);
    // The test is skipped only where the right to mount may be refused. Anywhere else a failed
    // mount is an error, so the check cannot drop out unnoticed.
    if (disk.Path().isEmpty() && MayBeRefusedPrivileges())
        GTEST_SKIP() << "no file system can be mounted here: " << disk.Error().toStdString();
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    const QString source = NewCase(QStringLiteral("large.kr"), true);
    // The file has to be larger than the 64 KiB disk, or the copy would succeed and the rest would
    // prove nothing.
    ASSERT_GT(QFileInfo(source).size(), 64 * 1024);
    Open(source);
    const QString target = disk.Path() + QStringLiteral("/case.kr");
    Examiner examiner({ Typed(target) });
    NewCalls();
    controller_->slotSaveCase();
    EXPECT_TRUE(NewCalls().contains(
        QStringLiteral("slotShowMessage Model.SavingDataDialog.Title [3]|Model.SavingDataDialog.Error.CantSaveWorkspace %1. "
                       "Model.SavingDataDialog.Error.DiskSpace|3")
            .arg(target)));
    // The copy broke off part of the way, and what it had written must have been removed.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(OpenPath(), source);
    EXPECT_FALSE(Database()->IsRootNodeCreated());
    controller_->CloseCase();
}

TEST_F(ControllerCaseFilesTest, ASaveAsCancelsAndJoinsARunningValidationBeforeTheCaseClosesAndTheCopyValidatesGood)
{
    const QString source = NewCase(QStringLiteral("validated.kr"), true);
    Open(source);
    EXPECT_EQ(Database()->Seal(), QString());
    Validator::CaseValidator& validator = *controller_->caseValidator_;
    // Starts as true so that the test also fails if ClearGridTabs does not come, not only if the
    // validator is still running then.
    bool runningAtClose = true;
    view_.OnCall([&](const QString& line) {
        if (line == QLatin1String("ClearGridTabs"))
            runningAtClose = validator.isRunning();
    });
    ASSERT_TRUE(validator.SetModel(Database()));
    // The run is held at its start until the save is stopping the case's workers, so that it is still running
    // when the save asks it to end however long the save took to get there (a small case validates in
    // milliseconds). The GUI thread serves no event before that join, and the join asks for the cancel first.
    std::optional<HeldValidation> held(std::in_place, validator);
    QTimer watchSave;
    QObject::connect(&watchSave, &QTimer::timeout, [this, &held] {
        // caseOperationRunning_ is the sign that the save has begun. Releasing earlier would let
        // the small case finish by itself, and no cancel would be tested.
        if (controller_->caseOperationRunning_)
            held->Release();
    });
    watchSave.start(1);
    validator.start();
    ASSERT_TRUE(held->WaitUntilHeld());
    const QString target = folder_.File(QStringLiteral("copy.kr"));
    {
        Examiner examiner({ Typed(target), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
    }
    watchSave.stop();
    // The timer's slot uses the held object, so the timer is stopped before the object goes.
    held.reset();
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose);
    EXPECT_EQ(OpenPath(), target);
    // Results from the validator's thread may still be queued for this one. They are delivered
    // now, since otherwise their absence from the calls would prove nothing.
    QCoreApplication::sendPostedEvents();
    const QStringList afterSave = NewCalls();
    EXPECT_FALSE(afterSave.contains(QStringLiteral("slotShowGoodValidateResult"))
        || afterSave.contains(QStringLiteral("slotShowBadValidateResult")))
        << afterSave.join('\n').toStdString();

    // The save has closed the source and opened the copy, so the validator must be given the
    // database that is open now.
    ASSERT_TRUE(validator.SetModel(Database()));
    validator.start();
    ASSERT_TRUE(QTest::qWaitFor([&validator] { return validator.isFinished(); }, 20000));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(NewCalls().contains(QStringLiteral("slotShowGoodValidateResult")));
}

TEST_F(ControllerCaseFilesTest, AbortingAnAcquisitionJustStartedWaitsForItsEndWhileTheViewAnswersItsQuestions)
{
    Examiner none;
    // With nothing running the call returns without a log line, which is why the count further
    // down is 1 and not 2.
    controller_->AbortAcquisition();
    Open(NewCase(QStringLiteral("acquired.kr")));
    // The SIM card asks for its PIN on connecting, then takes its time over the phonebook.
    const QString scenario = folder_.File(QStringLiteral("slow-sim.json"));
    QFile file(scenario);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The phonebook step lasts 600000 ms, ten times the 60000 ms allowed for an abort, so a run
    // that ends in time was ended by the abort and not by the card.
    file.write(R"({"pluginId": 3, "connect": [{"step": "pin", "expect": "1234"}],
        "features": [{"name": "Phonebook", "contentType": 1, "steps": [{"step": "delay", "ms": 600000}]}]})");
    // Closed so that the text is written out before the run reads the file.
    file.close();
    view_.AnswerPin(QStringLiteral("1234"));
    Acquisition::AcquisitionManager& manager = *controller_->acquisitionManager_;
    manager.slotDeviceSelected(StandInDevice(3, scenario));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Database()));
    QElapsedTimer elapsed;
    elapsed.start();
    controller_->AbortAcquisition();
    EXPECT_LT(elapsed.elapsed(), 60000);
    EXPECT_FALSE(manager.IsAcquisitionRunning());
    const QStringList calls = NewCalls();
    // The abort may reach the run before it connects, or after it has asked for the PIN: the view answered it then.
    if (calls.contains(QStringLiteral("pin 3"))) {
        EXPECT_EQ(calls.filter(QStringLiteral("pin ")).size(), 1) << calls.join('\n').toStdString();
    }
    // The end must be reported exactly once, whether the abort arrived before or after the
    // connection.
    EXPECT_TRUE(calls.filter(QStringLiteral("slotAcquisitionFinished")).size() == 1) << calls.join('\n').toStdString();
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Aborting acquisition"), 1);

    // Once the PIN is answered the run waits in its phonebook until it is aborted. It runs into a case of its own:
    // a second run into the first one's case ends by itself.
    Open(NewCase(QStringLiteral("acquired-again.kr")));
    view_.AnswerPin(QStringLiteral("1234"));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Database()));
    QStringList seen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each call is handed over once, so the calls are gathered over the polls. Otherwise
            // the final count could miss an end that was reported while waiting.
            seen += NewCalls();
            return seen.contains(QStringLiteral("pin 3"));
        },
        60000));
    elapsed.restart();
    controller_->AbortAcquisition();
    EXPECT_LT(elapsed.elapsed(), 60000);
    EXPECT_FALSE(manager.IsAcquisitionRunning());
    seen += NewCalls();
    EXPECT_EQ(seen.filter(QStringLiteral("slotAcquisitionFinished")).size(), 1) << seen.join('\n').toStdString();
    const std::vector<std::string> after = LogMessages();
    // The log keeps its earlier messages, so this is the first abort plus the second.
    EXPECT_EQ(std::count(after.begin(), after.end(), "Aborting acquisition"), 2);
}

TEST_F(ControllerCaseFilesTest, ASaveAsAbortsAndJoinsARunningCaseExportBeforeTheCaseCloses)
{
    const QString source = NewCase(QStringLiteral("exported.kr"), true);
    Open(source);
    const QString plugins = QStringLiteral(VKR_EXPORT_PLUGIN_FOLDER);
    ExportFixture fixture(plugins);
    // The loader is a single shared object, so whatever was loaded before is released before it is
    // set up with the export plugin folder.
    Loader::Instance()->DeinitializeLoader();
    ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 21), 0);
    fixture.Reset(WaitForAbort);
    ExportManager& exporter = *controller_->exportManager_;
    exporter.SetModel(controller_->model_.get());
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    exporter.SetExportPath(workbook, false);
    exporter.start();
    // Progress in the record shows that the export is inside the plugin. Saving sooner could stop
    // it before it had started any work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.Calls().find("Progress") != std::string::npos; }, 30000));

    bool runningAtClose = true;
    view_.OnCall([&](const QString& line) {
        if (line == QLatin1String("ClearGridTabs"))
            runningAtClose = exporter.isRunning();
    });
    const QString target = folder_.File(QStringLiteral("copy.kr"));
    {
        Examiner examiner({ Typed(target), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
    }
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose);
    // The plugin notes "No abort came" when it gives up waiting. Its absence shows that the export
    // ended through the abort and not by running out of time.
    EXPECT_EQ(fixture.Calls().find("No abort came"), std::string::npos) << fixture.Calls();
    // No plugin session may stay open, and the unfinished workbook must be gone too, so the
    // aborted export leaves nothing behind.
    EXPECT_EQ(fixture.LiveSessions(), 0);
    EXPECT_FALSE(QFile::exists(workbook));
    EXPECT_EQ(OpenPath(), target);
}

// The quit stays asked for the rest of the process: a suite of its own. A quit that comes during the copy of a Save As
// ends the copy at its next chunk, whatever the case's size; nothing of the copy stays and no failure is told.
class ControllerSaveAsQuitTest : public ControllerCaseFilesTest { };

TEST_F(ControllerSaveAsQuitTest, AQuitEndsTheCopyOfASaveAsAndLeavesNoCopy)
{
    // A case with new data is moved by a successful save, which removes its source. The source
    // must therefore outlive a copy that was cut short, as it is the one file that holds the data.
    const QString source = OpenWithNewData(QStringLiteral("source.kr"));
    const QString target = folder_.File(QStringLiteral("target.kr"));
    int copied = -1;
    MVC_Controller::SetCaseFileSystem({ {},
        [&copied](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            // Asked from inside the copy function, so the quit comes after the target was chosen
            // and before the first chunk is copied.
            Platform::AskProgramQuit();
            copied = ModelViewController::CaseFileSystem().CopyFile(from, to, progress, data);
            return copied;
        },
        {} });
    Examiner examiner({ Typed(target) });
    NewCalls();
    controller_->slotSaveCase();
    MVC_Controller::SetCaseFileSystem({});
    EXPECT_NE(copied, Platform::CopySucceeded) << "the copy ran to its end";
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(source));
    // The save dialog is the only one: neither the message about the new location nor a box about
    // a failure may follow.
    EXPECT_EQ(examiner.shown, QStringList { SaveDialog });
    for (const QString& call : NewCalls())
        EXPECT_FALSE(call.startsWith(QLatin1String("slotShowMessage"))) << call.toStdString();
}

} // namespace
