// The main window's close as the controller handles it, in every state a case and its workers can be in. Each test
// calls CloseEvent with a close event, as the main window does, and reads the event's verdict.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "mvc/Update.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/StoredFiles.h"
#include "tests/mvc/update/UpdateServerSide.h"
#include "tests/pluginmanager/ExportFixture.h"
#include "tests/support/ChildState.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/ThreadState.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>

namespace {

using ModelViewController::MVC_Controller;

constexpr int WaitMs = 60000;
constexpr int SimCardReaderId = 3;

const QString AcquisitionQuestion
    = QStringLiteral("box Acquisition.AbortDialog.Title [Acquisition]|MVC_Controller.ReallyStopAcquisition.Question");
const QString SaveDialog = QStringLiteral("file Model.SaveDataDialog.Title");

// Answers a box with the button, noting whether it was a question whose default button was the one expected.
ModalHandler AnswerQuestion(QMessageBox::StandardButton expectedDefault, QMessageBox::StandardButton answer, bool& isDefault)
{
    return [expectedDefault, answer, &isDefault](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        isDefault = box.defaultButton() == box.button(expectedDefault) && box.icon() == QMessageBox::Question;
        return int(answer);
    };
}

class ControllerCloseTest : public ControllerCaseFixture {
protected:
    // Closes as the main window does; whether the event stayed accepted (the window closes).
    bool Close()
    {
        QCloseEvent event;
        controller_->CloseEvent(&event);
        return event.isAccepted();
    }

    static QString CloseSaveQuestion()
    {
        return QStringLiteral("box Model.SavingDataDialog.Title [4]|")
            + ModelViewController::MVC_Constants::Instance()->questionSaveDataBeforeClose;
    }

    // Notes at the close's first step on the case (the view's grid tabs go) whether the worker was still running.
    void NoteRunningAtClose(const std::function<bool()>& running)
    {
        view_.OnCall([this, running](const QString& line) {
            if (line == QLatin1String("ClearGridTabs"))
                runningAtClose_ = running();
        });
    }

    // A phone whose run stays in its phonebook until it is aborted.
    QString EndlessScenario()
    {
        const QString path = folder_.File(QStringLiteral("endless.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"pluginId": 3, "features": [{"name": "Phonebook", "contentType": 1,
            "steps": [{"step": "delay", "ms": 600000}]}]})");
        return path;
    }

    // A phone whose contacts grid takes far longer to store than a close may take; the plug-in tells the progress of
    // the rows' hand-over, which stores them.
    QString BigGridScenario()
    {
        const QString path = folder_.File(QStringLiteral("big grid.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"pluginId": 3, "features": [{"name": "Phonebook", "contentType": 1, "steps": [
            {"step": "folder", "name": "Phonebook", "steps": [{"step": "grid", "name": "ADN", "columns": [{"name": "Name", "type": "text"}, {"name": "Number", "type": "text"}],
                    "generate": {"count": 150000, "row": ["Contact {n}", "+49170{n}"]}}]}]}]})");
        return path;
    }

    Acquisition::AcquisitionManager& Acquisition() { return *controller_->acquisitionManager_; }
    Validator::CaseValidator& CaseValidator() { return *controller_->caseValidator_; }

    bool runningAtClose_ = true;
};

TEST_F(ControllerCloseTest, WithoutACaseOrAnAcquisitionTheWindowClosesAtOnceWithoutAQuestion)
{
    Examiner none;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(none.shown.isEmpty());
}

TEST_F(ControllerCloseTest, DuringAnAcquisitionOnlyYesStopsItAndTheCaseIsThenHandled)
{
    const QString path = NewCase(QStringLiteral("acquired.kr"));
    Open(path);
    Acquisition().slotDeviceSelected(StandInDevice(SimCardReaderId, EndlessScenario()));
    // The run has filled the case once the device's properties, its root item, are stored; a close before that
    // has no new data to offer.
    bool propertiesStored = false;
    const QObject context;
    QObject::connect(&Acquisition(), &Acquisition::AcquisitionManager::signalPropertiesAcquired, &context,
        [&propertiesStored] { propertiesStored = true; });
    ASSERT_TRUE(Acquisition().StartAcqusitionAllData(Database()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return view_.Calls().contains(QStringLiteral("slotFeatureFound Phonebook")); }, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&propertiesStored] { return propertiesStored; }, WaitMs));

    // A yes-or-no question: Yes and No alone, No the default; No and the box's close button keep the window open
    // and the run going.
    {
        bool noIsDefault = false;
        QMessageBox::StandardButtons buttons;
        ScopedModalHandler handler([&](QDialog& dialog) {
            buttons = static_cast<QMessageBox&>(dialog).standardButtons();
            return AnswerQuestion(QMessageBox::No, QMessageBox::No, noIsDefault)(dialog);
        });
        EXPECT_FALSE(Close());
        EXPECT_TRUE(noIsDefault);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    }
    {
        Examiner examiner({ Pressed(QDialog::Rejected) });
        EXPECT_FALSE(Close());
        EXPECT_EQ(Joined(examiner.shown), Joined(QStringList { AcquisitionQuestion }));
        EXPECT_TRUE(Acquisition().IsAcquisitionRunning());
    }
    EXPECT_TRUE(QFile::exists(path));

    // Yes: the run is aborted, and the case it filled is offered for saving; not saved, it goes.
    Examiner examiner({ Pressed(QMessageBox::Yes), Pressed(QMessageBox::No) });
    EXPECT_TRUE(Close());
    EXPECT_EQ(Joined(examiner.shown), Joined(QStringList({ AcquisitionQuestion, CloseSaveQuestion() })));
    EXPECT_FALSE(Acquisition().IsAcquisitionRunning());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(OpenPath(), QString());
}

// Yes stops the run inside its grid's save as a termination signal stops it: the rows stored so far are committed, the
// case is sealed, and the save question moves it, read-only at rest, all within seconds.
TEST_F(ControllerCloseTest, ACloseDuringABigGridsSaveEndsWithinSecondsWithTheCaseSealedAtRest)
{
    Open(NewCase(QStringLiteral("big.kr")));
    Acquisition().slotDeviceSelected(StandInDevice(SimCardReaderId, BigGridScenario()));
    ASSERT_TRUE(Acquisition().StartAcqusitionAllData(Database()));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !view_.Calls().filter(QRegularExpression(QStringLiteral("^slotOnProgress \\d+\\|ADN: "))).isEmpty(); },
        WaitMs));

    const QString target = folder_.File(QStringLiteral("big saved.kr"));
    Examiner examiner({ Pressed(QMessageBox::Yes), Pressed(QMessageBox::Yes), Typed(target) });
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(Close());
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_EQ(Joined(examiner.shown), Joined(QStringList({ AcquisitionQuestion, CloseSaveQuestion(), SaveDialog })));
    EXPECT_FALSE(Acquisition().IsAcquisitionRunning());
    EXPECT_EQ(ReadOnlyFlag(target), 1);
    Model::DatabaseModel saved(nullptr);
    ASSERT_TRUE(saved.Open(target, 9));
    EXPECT_EQ(ValidateCase(saved), QStringList { "good" });
    saved.Close();
}

// A run that ends before the device gave anything (the PIN question cancelled) and a run stopped by the close before
// that leave a case without data in this run: either way the close asks no save question and closes the case.
TEST_F(ControllerCloseTest, ARunAbortedBeforeAnyDataIsClosedAlikeWhicheverWayItEnded)
{
    const struct {
        const char* name;
        const char* connect;
        bool closedDuringTheRun;
    } rows[] = {
        { "the PIN question cancelled, then the close", R"([{"step": "pin", "expect": "1234"}])", false },
        { "the close during the run, Yes", R"([{"step": "delay", "ms": 600000}])", true },
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = NewCase(QStringLiteral("aborted %1.kr").arg(++number));
        Open(path);
        const QString scenario = folder_.File(QStringLiteral("aborted %1.json").arg(number));
        {
            QFile file(scenario);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(R"({"pluginId": 3, "connect": %1, "features": [{"name": "Phonebook",
                "contentType": 1, "steps": [{"step": "folder", "name": "Phonebook"}]}]})")
                           .arg(QLatin1String(row.connect))
                           .toUtf8());
        }
        view_.AnswerPin(std::nullopt);
        Acquisition().slotDeviceSelected(StandInDevice(SimCardReaderId, scenario));
        ASSERT_TRUE(Acquisition().StartAcqusitionAllData(Database()));
        if (!row.closedDuringTheRun) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !Acquisition().IsAcquisitionRunning(); }, WaitMs));
        }
        EXPECT_FALSE(Database()->IsRootNodeCreated());

        Examiner examiner({ Pressed(QMessageBox::Yes) });
        EXPECT_TRUE(Close());
        EXPECT_EQ(Joined(examiner.shown), Joined(row.closedDuringTheRun ? QStringList { AcquisitionQuestion } : QStringList {}));
        EXPECT_FALSE(Acquisition().IsAcquisitionRunning());
        EXPECT_EQ(OpenPath(), QString());
        // Closed as a case without new data is: its file stays where it was.
        EXPECT_TRUE(QFile::exists(path));
    }
}

TEST_F(ControllerCloseTest, WithNewDataTheSaveQuestionMovesDeletesOrKeepsTheCase)
{
    struct Row {
        const char* name;
        std::deque<Reply> (*replies)(const QString& target);
        bool accepted;
        bool sourceKept;
        bool moved;
    };
    const Row rows[] = {
        { "Yes, path chosen",
            [](const QString& target) {
                return std::deque<Reply> { Pressed(QMessageBox::Yes), Typed(target) };
            },
            true, false, true },
        { "Yes, dialog cancelled",
            [](const QString&) {
                return std::deque<Reply> { Pressed(QMessageBox::Yes), Typed({}) };
            },
            false, true, false },
        { "No", [](const QString&) { return std::deque<Reply> { Pressed(QMessageBox::No) }; }, true, false, false },
        { "Cancel", [](const QString&) { return std::deque<Reply> { Pressed(QMessageBox::Cancel) }; }, false, true, false },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = OpenWithNewData(QStringLiteral("fresh-%1.kr").arg(++number));
        const QString target = folder_.File(QStringLiteral("saved-%1.kr").arg(number));
        Examiner examiner(row.replies(target));
        EXPECT_EQ(Close(), row.accepted);
        EXPECT_EQ(examiner.shown.value(0), CloseSaveQuestion());
        EXPECT_EQ(QFile::exists(source), row.sourceKept);
        EXPECT_EQ(QFile::exists(target), row.moved);
        EXPECT_EQ(OpenPath(), row.accepted ? QString() : source);
        controller_->CloseCase();
    }
    // No export ran: none is logged as aborted.
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Aborting Export."), 0);
}

TEST_F(ControllerCloseTest, TheSaveQuestionHasYesAsItsDefault)
{
    OpenWithNewData(QStringLiteral("fresh.kr"));
    bool yesIsDefault = false;
    ScopedModalHandler handler(AnswerQuestion(QMessageBox::Yes, QMessageBox::Cancel, yesIsDefault));
    EXPECT_FALSE(Close());
    EXPECT_TRUE(yesIsDefault);
}

TEST_F(ControllerCloseTest, CancellingTheSaveQuestionLeavesARunningValidationRunning)
{
    OpenWithNewData(QStringLiteral("fresh.kr"));
    HeldValidation held(CaseValidator());
    controller_->slotOnValidate();
    ASSERT_TRUE(held.WaitUntilHeld());

    Examiner examiner({ Pressed(QMessageBox::Cancel) });
    EXPECT_FALSE(Close());
    EXPECT_TRUE(CaseValidator().isRunning());
    held.Release();
    CaseValidator().WaitForEnd();
}

// The validator waits on the view's answer to its corrupted-case question when the close comes: the close delivers
// the question, ends the run and only then closes the case.
TEST_F(ControllerCloseTest, AValidationWaitingOnItsCorruptedCaseQuestionIsAnsweredAndEndedBeforeTheCaseCloses)
{
    Open(NewCase(QStringLiteral("validated.kr"), true));
    Validator::CaseValidator& validator = CaseValidator();
    std::atomic_bool asking { false };
    QObject::connect(
        &validator, &Validator::CaseValidator::signalSetProgress, &validator,
        [&](int progress) {
            if (progress != 0 || asking.exchange(true))
                return;
            emit validator.signalCaseCorrupted();
        },
        Qt::DirectConnection);
    controller_->slotOnValidate();
    // Without this thread's events: the question stays unanswered until the close.
    // Asking, the run waits for the answer on its blocking signal.
    ASSERT_TRUE(SleepUntil([&asking] { return asking.load() && ThreadWaits(QStringLiteral("Validator::Case")); }, WaitMs));
    NewCalls();

    NoteRunningAtClose([&validator] { return validator.isRunning(); });
    Examiner none;
    EXPECT_TRUE(Close());
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose_);
    const QStringList calls = NewCalls();
    EXPECT_LT(calls.indexOf(QStringLiteral("slotShowCaseCorrupted")), calls.indexOf(QStringLiteral("ClearGridTabs")))
        << calls.join('\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("slotShowCaseCorrupted")));
    EXPECT_TRUE(validator.isFinished());
}

TEST_F(ControllerCloseTest, ARunningCaseExportIsAbortedAndJoinedBeforeTheCaseCloses)
{
    Open(NewCase(QStringLiteral("exported.kr"), true));
    const QString plugins = QStringLiteral(VKR_EXPORT_PLUGIN_FOLDER);
    ExportFixture fixture(plugins);
    Loader::Instance()->DeinitializeLoader();
    ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 21), 0);
    fixture.Reset(WaitForAbort);
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    emit view_.signalOnExport(workbook, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.Calls().find("Progress") != std::string::npos; }, WaitMs));

    ExportManager& exporter = *controller_->exportManager_;
    NoteRunningAtClose([&exporter] { return exporter.isRunning(); });
    Examiner none;
    EXPECT_TRUE(Close());
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose_);
    EXPECT_EQ(fixture.Calls().find("No abort came"), std::string::npos) << fixture.Calls();
    EXPECT_EQ(fixture.LiveSessions(), 0);
    EXPECT_FALSE(QFile::exists(workbook));
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Aborting Export."), log.end());
}

TEST_F(ControllerCloseTest, ABulkExportEndsBeforeTheCaseCloses)
{
    const QString path = CasePath(QStringLiteral("pictures.kr"));
    {
        std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
        std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
        for (int i = 0; i < 3; ++i)
            StoreFile(*root, QStringLiteral("part%1.jpg").arg(i), QByteArray(64 * 1024, static_cast<char>('a' + i)), 6);
    }
    Open(path);
    ModelViewController::MVC_Model& model = *controller_->model_;
    // The task holds at its first file until the close waits for it.
    QSemaphore atFirstFile;
    QSemaphore closing;
    QObject::connect(
        &model, &ModelViewController::MVC_Model::signalExportGraphicsProgress, &model,
        [&](int index) {
            if (index != 0)
                return;
            atFirstFile.release();
            closing.tryAcquire(1, WaitMs);
        },
        Qt::DirectConnection);
    const QString target = folder_.File(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(target));
    {
        Examiner examiner({ Typed(target) });
        emit view_.signalExportAllGraphics();
    }
    ASSERT_TRUE(atFirstFile.tryAcquire(1, WaitMs));

    NoteRunningAtClose([&model] { return model.IsExportRunning(); });
    QTimer::singleShot(0, [&closing] { closing.release(); });
    Examiner none;
    EXPECT_TRUE(Close());
    view_.OnCall({});
    EXPECT_FALSE(runningAtClose_);
    QThreadPool::globalInstance()->waitForDone();
}

// A close that comes while a save-as copy waits on its worker ends the copy at its next chunk, leaving nothing of it;
// the close is refused then and asked again once, after the copy has ended; that close runs. The close comes
// requested by a signal, or as the window system's close comes to the window, which hands it to the controller; a
// close signal goes to the window, as in the program.
TEST_F(ControllerCloseTest, ACloseDuringACopyEndsItAndIsAskedAgainOnceAfterIt)
{
    struct Row {
        const char* name;
        void (*close)(MVC_Controller& controller, QWidget& window);
        QStringList closeSignals;
    };
    const Row rows[] = {
        { "close through slotOnClose", [](MVC_Controller& controller, QWidget&) { controller.slotOnClose(); },
            { QStringLiteral("during"), QStringLiteral("after") } },
        { "window-system close", [](MVC_Controller&, QWidget& window) { window.close(); }, { QStringLiteral("after") } },
    };
    MVC_Controller* controller = controller_.get();
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(NewCase(QStringLiteral("source-%1.kr").arg(++number), true));
        // The worker holds until the close has come, while the controller waits on it with events going.
        CopyHeldUntilClose copy(WaitMs);
        QStringList closes;
        window_->ForwardCloseEvents([&](QCloseEvent* event) {
            controller->CloseEvent(event);
            closes.append(
                QStringLiteral("%1 %2").arg(event->isAccepted() ? "accepted" : "ignored", copy.copied ? "after" : "during"));
        });
        QStringList closeSignals;
        QObject rowConnections;
        QObject::connect(controller, &MVC_Controller::signalOnClose, &rowConnections, [&] {
            closeSignals.append(copy.copied ? QStringLiteral("after") : QStringLiteral("during"));
            window_->close();
        });
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!copy.copying || copy.closeCame)
                return;
            row.close(*controller, *window_);
            copy.closeCame = true;
        });
        closer.start(5);

        const QString target = folder_.File(QStringLiteral("copy-%1.kr").arg(number));
        {
            Examiner examiner({ Typed(target), Pressed(QMessageBox::Ok) });
            controller_->slotSaveCase();
        }
        EXPECT_EQ(Joined(closes), Joined(QStringList { QStringLiteral("ignored during") }));
        // Once the controller no longer looks whether to close again, no further close is left to come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return closes.size() >= 2 && !controller_->closeAgain_.isActive(); }, WaitMs));
        EXPECT_EQ(Joined(closes), Joined(QStringList({ QStringLiteral("ignored during"), QStringLiteral("accepted after") })));
        EXPECT_EQ(Joined(closeSignals), Joined(row.closeSignals));
        EXPECT_EQ(OpenPath(), QString());
        EXPECT_NE(copy.result, Platform::CopySucceeded) << "the copy ran to its end";
        EXPECT_FALSE(QFile::exists(target));
        window_->ForwardCloseEvents({});
    }
}

// The close with the updater that an update left pending, after the real dialog fetched, checked and unpacked the
// archive from the local update server. The updater records the arguments of each of its runs.
class ControllerCloseUpdateTest : public ControllerCloseTest, protected UpdateServerSide {
protected:
    void SetUp() override
    {
        ControllerCloseTest::SetUp();
        SetUpServerSide();
    }

    void TearDown() override
    {
        ControllerCloseTest::TearDown();
        TearDownServerSide();
    }

    // The dialog with its updater pending, as the controller keeps it after the update ran; the folder the dialog
    // made for it.
    QString PendingUpdate(const QString& record)
    {
        const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" end >> '" + record.toUtf8() + "'\n";
        Publish(PackArchive({ PackedFile(QStringLiteral("Run/VelmoraUpdater.exe"), script, 0755) }));
        EXPECT_TRUE(QDir().mkpath(Temporary()) && QDir().mkpath(Application()));
        auto dialog = std::make_shared<Update>(Temporary(), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"),
            UpdateEnvironment { Application(), SharedTestCertificates().authorityFile, {} });
        controller_->updateDialog_ = dialog;
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog->GetPendingUpdater().has_value(); }, WaitMs));
        const QStringList made = QDir(Temporary()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(made.size(), 1);
        return QDir(Temporary()).filePath(made.value(0));
    }

    QString Temporary() const { return folder_.File(QStringLiteral("temporary")); }
    QString Application() const { return folder_.File(QStringLiteral("application")); }
};

TEST_F(ControllerCloseUpdateTest, AnAcceptedCloseStartsThePendingUpdaterOnceARefusedOneDiscardsItAndItsFolder)
{
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::deque<Reply> replies;
        // The next close is accepted, and starts no updater.
        std::deque<Reply> nextReplies;
        bool accepted;
    };
    // Refused first: each row's dialog replaces the last as a new update does, and an updater once started is the
    // controller's last one.
    const Row rows[] = {
        { "close refused at the save question", [this] { OpenWithNewData(QStringLiteral("fresh.kr")); },
            { Pressed(QMessageBox::Cancel) }, { Pressed(QMessageBox::No) }, false },
        { "close refused at the acquisition question",
            [this] {
                Open(NewCase(QStringLiteral("acquired.kr")));
                Acquisition().slotDeviceSelected(StandInDevice(SimCardReaderId, EndlessScenario()));
                ASSERT_TRUE(Acquisition().StartAcqusitionAllData(Database()));
                ASSERT_TRUE(QTest::qWaitFor(
                    [this] { return view_.Calls().contains(QStringLiteral("slotFeatureFound Phonebook")); }, WaitMs));
            },
            { Pressed(QMessageBox::No) }, { Pressed(QMessageBox::Yes), Pressed(QMessageBox::No) }, false },
        { "close accepted", [] {}, {}, {}, true },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString record = folder_.File(QStringLiteral("updater-runs-%1").arg(++number));
        const QString work = PendingUpdate(record);
        row.setUp();
        {
            Examiner examiner(row.replies);
            EXPECT_EQ(Close(), row.accepted);
        }
        EXPECT_EQ(QFileInfo::exists(work), row.accepted) << "the updater works in its folder";
        {
            Examiner examiner(row.nextReplies);
            EXPECT_TRUE(Close());
        }

        const auto runs = [&record] {
            QFile file(record);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        QStringList expected;
        if (row.accepted) {
            expected = QStringList { work + QStringLiteral("/updates_1"), Application() + QStringLiteral("/../"),
                QStringLiteral("QuenfelDuruz.exe"), QStringLiteral("end") };
            EXPECT_TRUE(QTest::qWaitFor([&] { return runs().contains(QStringLiteral("end")); }, WaitMs));
        }
        // Every updater started has ended: a run not expected has shown in the lines.
        EXPECT_TRUE(QTest::qWaitFor([] { return !ChildrenLeft(); }, WaitMs));
        EXPECT_EQ(Joined(runs()), Joined(expected));
        QDir(work).removeRecursively();
        QDir(Temporary()).removeRecursively();
    }
}

} // namespace
