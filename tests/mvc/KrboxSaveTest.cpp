// The KRBOX controller's save of the case to a flash drive and its removal from the workstation: the name on the
// drive, the save question asked before another operation and at the close, what the controller refuses while it
// waits for a drive, the deletion's signals and the hand-over to Korvath.

#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Controller_KRBOX.h"
#include "platform/settings/Settings.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/mvc/support/EditionControllerFixture.h"
#include "tests/mvc/support/KorvathInstallation.h"
#include "tests/mvc/support/MovedCaseFiles.h"
#include "tests/mvc/support/ScriptedDrives.h"
#include "tests/support/ChildState.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using Disk::Types::RemovableMedia;
using ModelViewController::CaseFileSystem;
using ModelViewController::MVC_Controller;
using ModelViewController::MVC_Controller_KRBOX;

constexpr int WaitMs = 30000;

const QString SaveToDrive = QStringLiteral("box Save.To.USB|Cancel.Save.To.USB");

class KrboxSaveTest : public EditionControllerFixture {
protected:
    void SetUp() override
    {
        EditionControllerFixture::SetUp();
        EditionProbe<MVC_Controller_KRBOX>& krbox = MakeEdition<MVC_Controller_KRBOX>();
        krbox_ = &krbox;
        validator_ = krbox.caseValidator_.get();
        closeAgain_ = &krbox.closeAgain_;
        ASSERT_TRUE(QDir().mkpath(usb_));
        drives_.Report({ ScriptedDrives::Listed(RemovableMedia, usb_) });
        NewCalls();
    }

    void TearDown() override
    {
        MVC_Controller_KRBOX::SetClock({});
        QFile::remove(KorvathInstallationFile());
        EditionControllerFixture::TearDown();
    }

    static QString SaveQuestion()
    {
        return QStringLiteral("box Model.SavingDataDialog.Title [4]|")
            + ModelViewController::MVC_Constants::Instance()->questionSaveData;
    }

    static QString CloseSaveQuestion()
    {
        return QStringLiteral("box Model.SavingDataDialog.Title [4]|")
            + ModelViewController::MVC_Constants::Instance()->questionSaveDataBeforeClose;
    }

    // The case as an acquisition leaves it: new data, sealed.
    QString OpenAcquired(const QString& name)
    {
        const QString path = OpenWithNewData(name);
        EXPECT_EQ(Database()->Seal(), QString());
        return path;
    }

    // The case files on the drive.
    QStringList OnDrive() const { return QDir(usb_).entryList({ QStringLiteral("*.kr") }, QDir::Files); }

    // The view's calls of the save and delete flows and its messages since the last look.
    QStringList FlowCalls()
    {
        QStringList flow;
        for (const QString& call : NewCalls())
            if (call.startsWith(QLatin1String("slotSaveCase")) || call.startsWith(QLatin1String("slotCaseDelete"))
                || call.startsWith(QLatin1String("slotOnDeleteCase")) || call.startsWith(QLatin1String("slotShowMessage"))
                || call.startsWith(QLatin1String("slotSelectDeviceCancel")))
                flow.append(call);
        return flow;
    }

    MVC_Controller_KRBOX* krbox_ = nullptr;
    Validator::CaseValidator* validator_ = nullptr;
    QTimer* closeAgain_ = nullptr;
    QString usb_ = folder_.File(QStringLiteral("usb"));
    ScriptedDrives drives_;
};

TEST_F(KrboxSaveTest, TheNameOnTheDriveIsTheTimeToTheMillisecondWithoutLeadingZeros)
{
    QDateTime now(QDate(2014, 2, 13), QTime(10, 5, 7, 123));
    MVC_Controller_KRBOX::SetClock([&now] { return now; });
    EXPECT_EQ(MVC_Controller_KRBOX::GenerateCaseName(), QStringLiteral("//krbox_2014_2_13__10_5_7_123.kr"));
    now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    EXPECT_EQ(MVC_Controller_KRBOX::GenerateCaseName(), QStringLiteral("//krbox_2026_12_31__23_59_59_999.kr"));
    const QString first = MVC_Controller_KRBOX::GenerateCaseName();
    now = now.addMSecs(1);
    EXPECT_NE(MVC_Controller_KRBOX::GenerateCaseName(), first);
}

struct SaveRow {
    const char* name;
    QMessageBox::StandardButton answer;
    // Whether a drive turns up (otherwise the examiner closes the waiting box), how the save-to-drive box is
    // answered, and the copy's result (-1: the system's copy).
    bool drive;
    QMessageBox::StandardButton toDrive;
    int copyResult;
    bool copied;
    bool localKept;
};

const SaveRow SaveRows[] = {
    { "Yes, the drive found, the copy succeeds", QMessageBox::Yes, true, QMessageBox::Ok, -1, true, false },
    { "Yes, the waiting box closed", QMessageBox::Yes, false, QMessageBox::Ok, -1, false, true },
    { "Yes, the save to the drive refused", QMessageBox::Yes, true, QMessageBox::No, -1, false, true },
    { "Yes, the copy fails", QMessageBox::Yes, true, QMessageBox::Ok, Platform::CopyDiskFull, false, true },
    { "No", QMessageBox::No, true, QMessageBox::Ok, -1, false, false },
    { "Cancel", QMessageBox::Cancel, true, QMessageBox::Ok, -1, false, true },
};

// What the view is told on the way, and the examiner's boxes.
struct SaveExpectation {
    QStringList shown;
    QStringList flow;
};

SaveExpectation Expected(const SaveRow& row, const QString& question, const QString& target, const QString& local)
{
    // A case that reached no drive is named with the place where it stays: the close would end without a word.
    const QString stays = QStringLiteral("box Case.NotSavedToDrive.Title|Case.NotSavedToDrive.Text\n\n") + local;
    if (row.answer == QMessageBox::Cancel)
        return { { question }, {} };
    if (row.answer == QMessageBox::No)
        return { { question }, { "slotOnDeleteCase", "slotCaseDeleteStart null", "slotCaseDeleteDone null" } };
    if (!row.drive)
        return { { question, stays }, { "slotSaveCaseClicked" } };
    if (row.toDrive != QMessageBox::Ok)
        return { { question, SaveToDrive, stays }, { "slotSaveCaseClicked" } };
    if (row.copyResult >= 0)
        return { { question, SaveToDrive, stays },
            { "slotSaveCaseClicked", "slotSaveCaseStart null",
                QStringLiteral(
                    "slotShowMessage Model.SavingDataDialog.Title [3]|Model.SavingDataDialog.Error.CantSaveWorkspace %1. "
                    "Model.SavingDataDialog.Error.DiskSpace|3")
                    .arg(target) } };
    return { { question, SaveToDrive },
        { "slotSaveCaseClicked", "slotSaveCaseStart null", QStringLiteral("slotSaveCaseDone null|%1").arg(target),
            "slotOnDeleteCase", "slotCaseDeleteStart null", "slotCaseDeleteDone null" } };
}

// Before another operation, and at the main window's close.
TEST_F(KrboxSaveTest, TheSaveQuestionSavesToTheDriveAndRemovesTheLocalCaseOnlyAfterASuccessfulSave)
{
    QDateTime now(QDate(2014, 2, 13), QTime(10, 5, 7, 123));
    MVC_Controller_KRBOX::SetClock([&now] { return now; });
    int number = 0;
    for (const bool atClose : { false, true }) {
        for (const SaveRow& row : SaveRows) {
            SCOPED_TRACE(std::string(row.name) + (atClose ? " at the close" : " before another operation"));
            now = now.addMSecs(1);
            const QString target = usb_ + MVC_Controller_KRBOX::GenerateCaseName();
            const QString local = OpenWithNewData(QStringLiteral("local %1.kr").arg(++number));
            drives_.Report(row.drive ? std::vector { ScriptedDrives::Listed(RemovableMedia, usb_) }
                                     : std::vector<Disk::Types::RemovableDeviceInfo> {});
            if (row.answer == QMessageBox::Yes)
                view_.AnswerDriveWait(row.drive);
            if (row.copyResult >= 0)
                MVC_Controller::SetCaseFileSystem(
                    { {}, [&row](const QString&, const QString&, Platform::CopyProgressRoutine, void*) { return row.copyResult; },
                        {} });
            const QStringList drivesBefore = OnDrive();
            NewCalls();
            Examiner examiner({ Pressed(row.answer), Pressed(row.toDrive), Pressed(QMessageBox::Ok) });
            bool stays = false;
            if (atClose) {
                QCloseEvent event;
                krbox_->CloseEvent(&event);
                stays = !event.isAccepted();
            } else {
                stays = krbox_->AskToSaveCase();
            }
            MVC_Controller::SetCaseFileSystem({});

            const SaveExpectation expected
                = Expected(row, atClose ? CloseSaveQuestion() : SaveQuestion(), target, QDir::toNativeSeparators(local));
            EXPECT_EQ(Joined(examiner.shown), Joined(expected.shown));
            const QStringList flow = FlowCalls();
            EXPECT_EQ(Joined(flow), Joined(expected.flow));
            EXPECT_EQ(stays, row.answer == QMessageBox::Cancel);
            EXPECT_EQ(QFile::exists(local), row.localKept);
            EXPECT_EQ(OnDrive().size() - drivesBefore.size(), row.copied ? 1 : 0);
            EXPECT_EQ(QFile::exists(target), row.copied);
            // Before another operation a kept case stays open, reopened after a copy; the close closes it unless
            // cancelled.
            const bool open = row.localKept && (!atClose || row.answer == QMessageBox::Cancel);
            EXPECT_EQ(OpenPath(), open ? local : QString());
            // A kept case still holds unsaved data, also when reopened after a failed copy.
            if (open) {
                EXPECT_TRUE(Database()->IsRootNodeCreated());
            }
            if (row.answer == QMessageBox::Yes && row.drive && row.toDrive == QMessageBox::Ok) {
                EXPECT_EQ(examiner.kinds.last(), QStringLiteral("CustomMessageBox %1").arg(QMessageBox::Information));
            }
            krbox_->CloseCase();
        }
    }
}

// The case's file moved, replaced or deleted while open: the save to the drive copies nothing but the case's own file,
// opens no other file in its place and removes nothing; the box names where the case stays while it has a name.
TEST_F(KrboxSaveTest, TheSaveToTheDriveCopiesOnlyTheCasesOwnFile)
{
    EnglishTexts english("Model.Error.CaseMovedWhileOpen.");
    ASSERT_TRUE(english.Loaded());
    QCoreApplication::installTranslator(&english);
    const auto removeEnglish = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    const QString folder = folder_.File(QStringLiteral("flows"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString moved = QDir(folder).filePath(QStringLiteral("moved.kr"));
    int number = 0;
    for (const CaseFileChangeRow& row : CaseFileChanges) {
        SCOPED_TRACE(row.name);
        const QString name = QStringLiteral("case-%1.kr").arg(++number);
        const QString path = OpenWithNewData(QStringLiteral("flows/") + name);
        const std::optional<Platform::FileIdentity> caseFile = StateOf(path).identity;
        ChangeCaseFile(row.change, path, moved, NewCase(QStringLiteral("flows/other.kr")));
        const FolderState before = StateOfFolder(folder);
        const int drivesBefore = OnDrive().size();
        view_.AnswerDriveWait(true);
        QStringList shown { SaveQuestion(), SaveToDrive };
        if (row.change != CaseFileChange::None)
            shown.append(MovedCaseBox(row.change, moved, path));
        if (CaseMoves(row.change))
            shown.append(QStringLiteral("box Case.NotSavedToDrive.Title|Case.NotSavedToDrive.Text\n\n") + moved);
        {
            Examiner examiner(
                { Pressed(QMessageBox::Yes), Pressed(QMessageBox::Ok), Pressed(QMessageBox::Ok), Pressed(QMessageBox::Ok) });
            EXPECT_FALSE(krbox_->AskToSaveCase());
            EXPECT_EQ(Joined(examiner.shown), Joined(shown));
        }
        const bool inPlace = row.change == CaseFileChange::None;
        EXPECT_EQ(OnDrive().size() - drivesBefore, inPlace ? 1 : 0);
        ExpectFolder(folder, before, inPlace ? QStringList { name } : QStringList(), {}, moved, caseFile);
        EXPECT_EQ(OpenPath().toStdString(), "");
        krbox_->CloseCase();
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(file));
    }
}

// A worker that reads the case must not find it closed under it.
TEST_F(KrboxSaveTest, TheSaveToTheDriveStopsAValidationBeforeItClosesTheCase)
{
    OpenAcquired(QStringLiteral("acquired.kr"));
    HeldValidation held(*validator_);
    krbox_->slotOnValidate();
    ASSERT_TRUE(held.WaitUntilHeld());
    QTimer::singleShot(100, krbox_, [&held] { held.Release(); });
    bool runningAtClose = true;
    view_.OnCall([this, &runningAtClose](const QString& line) {
        if (line.startsWith(QLatin1String("slotSaveCaseStart")))
            runningAtClose = validator_->isRunning();
    });
    {
        Examiner examiner({ Pressed(QMessageBox::Ok) });
        krbox_->slotSaveCaseKRBOX(QFileInfo(usb_));
    }
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose);
    EXPECT_EQ(OnDrive().size(), 1);
}

TEST_F(KrboxSaveTest, TheCopyOnTheDriveIsTheCaseThatWasOpenAndValidatesGood)
{
    const QString local = OpenAcquired(QStringLiteral("acquired.kr"));
    view_.AnswerDriveWait(true);
    {
        Examiner examiner({ Pressed(QMessageBox::Yes), Pressed(QMessageBox::Ok) });
        EXPECT_FALSE(krbox_->AskToSaveCase());
    }
    const QStringList copies = OnDrive();
    ASSERT_EQ(copies.size(), 1);
    Model::DatabaseModel copy(nullptr);
    ASSERT_TRUE(copy.Open(QDir(usb_).filePath(copies.first()), 9));
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_EQ(Joined(ValidateCase(copy)), "good");
    copy.Close();
    EXPECT_FALSE(QFile::exists(local));
}

// The wait lets the examiner's input through; what it asks for meanwhile is refused, and the save goes on with the
// case that was open.
TEST_F(KrboxSaveTest, DuringTheDriveWaitNoAcquisitionStartsNothingIsDeletedAndTheSaveCopiesTheOpenCase)
{
    const QString local = OpenWithNewData(QStringLiteral("acquired.kr"));
    const QString casesFolder = Settings().GetCasesFolder();
    const QStringList casesBefore = QDir(casesFolder).entryList(QDir::Files);
    drives_.Report({});
    view_.AnswerDriveWait(true);
    QSignalSpy started(krbox_, &MVC_Controller::signalAcquisitionStarted);
    QStringList during;
    bool localThere = false;
    QTimer::singleShot(0, krbox_, [&] {
        krbox_->slotAcquisitionStarted();
        krbox_->slotStartAcquisitionAllData();
        emit view_.signalDeleteCase();
        during = FlowCalls();
        localThere = QFile::exists(local) && OpenPath() == local;
        drives_.Report({ ScriptedDrives::Listed(RemovableMedia, usb_) });
    });
    {
        Examiner examiner({ Pressed(QMessageBox::Yes), Pressed(QMessageBox::Ok) });
        EXPECT_FALSE(krbox_->AskToSaveCase());
    }
    EXPECT_EQ(Joined(during),
        Joined({ "slotSaveCaseClicked", "slotSelectDeviceCancel", "slotCaseDeleteStart null", "slotCaseDeleteError null" }));
    EXPECT_TRUE(localThere);
    EXPECT_EQ(started.size(), 0);
    EXPECT_EQ(QDir(casesFolder).entryList(QDir::Files), casesBefore);
    const QStringList copies = OnDrive();
    ASSERT_EQ(copies.size(), 1);
    Model::DatabaseModel copy(nullptr);
    ASSERT_TRUE(copy.Open(QDir(usb_).filePath(copies.first()), 9));
    EXPECT_FALSE(copy.IsEmpty());
    copy.Close();
    EXPECT_FALSE(QFile::exists(local));
}

// From the window system or through the close slot: ignored during the wait, and run once after the save.
TEST_F(KrboxSaveTest, ACloseDuringTheDriveWaitIsIgnoredAndRunsOnceTheSaveHasEnded)
{
    OpenWithNewData(QStringLiteral("acquired.kr"));
    drives_.Report({});
    view_.AnswerDriveWait(true);
    bool saveEnded = false;
    QStringList closes;
    const auto close = [&] {
        QCloseEvent event;
        krbox_->CloseEvent(&event);
        closes.append(QStringLiteral("%1 %2").arg(event.isAccepted() ? "accepted" : "ignored", saveEnded ? "after" : "during"));
    };
    QObject::connect(krbox_, &MVC_Controller::signalOnClose, krbox_, close);
    QTimer::singleShot(0, krbox_, [&] {
        close();
        krbox_->slotOnClose();
        drives_.Report({ ScriptedDrives::Listed(RemovableMedia, usb_) });
    });
    {
        Examiner examiner({ Pressed(QMessageBox::Yes), Pressed(QMessageBox::Ok) });
        EXPECT_FALSE(krbox_->AskToSaveCase());
    }
    saveEnded = true;
    // Once the controller no longer looks whether to close again, no further close is left to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes.size() >= 3 && !closeAgain_->isActive(); }, WaitMs)) << Joined(closes);
    EXPECT_EQ(Joined(closes), Joined({ "ignored during", "ignored during", "accepted after" }));
    EXPECT_EQ(OnDrive().size(), 1);
}

TEST_F(KrboxSaveTest, ADeletionIsFramedByStartAndDoneOrByStartAndError)
{
    const QString deleted = OpenWithNewData(QStringLiteral("deleted.kr"));
    emit view_.signalDeleteCase();
    EXPECT_EQ(Joined(FlowCalls()), Joined({ "slotCaseDeleteStart null", "slotCaseDeleteDone null" }));
    EXPECT_FALSE(QFile::exists(deleted));

    const QString kept = OpenWithNewData(QStringLiteral("kept.kr"));
    MVC_Controller::SetCaseFileSystem({ {}, {}, [](const QString&) { return false; } });
    emit view_.signalDeleteCase();
    EXPECT_EQ(Joined(FlowCalls()), Joined({ "slotCaseDeleteStart null", "slotCaseDeleteError null" }));
    EXPECT_TRUE(QFile::exists(kept));
}

// The view's request reaches the KRBOX hand-over once: a copy of the case goes to Korvath, and the program goes on
// with the case open, its locks kept.
TEST_F(KrboxSaveTest, KorvathGetsACopyOnceWithoutAQuestionAndTheProgramGoesOnWithTheCase)
{
    const QString installed = folder_.File(QStringLiteral("Korvath Folder"));
    const QString record = RecordingKorvath(installed);
    InstallKorvath(installed);
    const QString source = NewCase(QStringLiteral("handed over.kr"), true);
    Open(source);
    EXPECT_EQ(Database()->Seal(), QString());
    const QString hash = Database()->CalculateGlobalDatabaseHash();
    const QString copy = MVC_Controller::MakeNewCasePath(Settings().GetCasesFolder());
    QSignalSpy closing(krbox_, &MVC_Controller::signalOnClose);
    {
        Examiner examiner;
        emit view_.signalExportCaseToKorvath();
    }
    ASSERT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, WaitMs));
    // Every program started has ended: a second start has shown in the lines.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ChildrenLeft(); }, WaitMs));
    EXPECT_EQ(ReadAll(record), QStringLiteral("1\n%1\n%2\n").arg(copy, installed));
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/starts.txt")), QStringLiteral("started\n"));
    EXPECT_EQ(OpenPath(), source);
    EXPECT_EQ(Database()->CalculateGlobalDatabaseHash(), hash);
    EXPECT_EQ(window_->Releases(), 0);
    EXPECT_EQ(closing.size(), 0);
    krbox_->CloseCase();
    Model::DatabaseModel copied(nullptr);
    ASSERT_TRUE(copied.Open(copy, 9));
    EXPECT_EQ(Joined(ValidateCase(copied)), "good");
    copied.Close();
}

// The copy handed over saves nothing: the case's data that was new is still to be saved at the close.
TEST_F(KrboxSaveTest, ACaseWithNewDataHandedToKorvathStillHoldsUnsavedData)
{
    const QString installed = folder_.File(QStringLiteral("Korvath Folder"));
    const QString record = RecordingKorvath(installed);
    InstallKorvath(installed);
    const QString source = OpenAcquired(QStringLiteral("acquired.kr"));
    {
        Examiner examiner;
        emit view_.signalExportCaseToKorvath();
    }
    ASSERT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, WaitMs));
    EXPECT_EQ(OpenPath(), source);
    EXPECT_TRUE(Database()->IsRootNodeCreated());
    Examiner examiner({ Pressed(QMessageBox::Cancel) });
    QCloseEvent event;
    krbox_->CloseEvent(&event);
    EXPECT_EQ(Joined(examiner.shown), Joined({ CloseSaveQuestion() }));
    EXPECT_FALSE(event.isAccepted());
    krbox_->CloseCase();
}

// Not installed, or a program that does not start: the examiner is told, and the case stays open.
TEST_F(KrboxSaveTest, AKorvathThatIsMissingOrDoesNotStartIsShownAndLogged)
{
    const QString notFound = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.ErrorNotFoundKR");
    const QString source = NewCase(QStringLiteral("handed over.kr"), true);
    Open(source);
    InstallKorvath(std::nullopt);
    {
        Examiner examiner({ Pressed(QMessageBox::Ok) });
        emit view_.signalExportCaseToKorvath();
        EXPECT_EQ(Joined(examiner.shown), Joined({ notFound }));
    }
    // Executable, but no program the system can start.
    const QString broken = folder_.File(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(broken));
    QFile program(broken + QStringLiteral("/Korvath.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("not a program\x01\x02");
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner | QFile::ExeUser);
    InstallKorvath(broken);
    {
        Examiner examiner({ Pressed(QMessageBox::Ok) });
        emit view_.signalExportCaseToKorvath();
        EXPECT_EQ(Joined(examiner.shown), Joined({ notFound }));
    }
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "KR was not launched"), 1);
    EXPECT_EQ(OpenPath(), source);
    EXPECT_EQ(window_->Releases(), 0);
}

} // namespace
