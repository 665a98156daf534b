// The main window's close as the controller handles it, in every state a case and its workers can be in. Each test
// calls CloseEvent with a close event, as the main window does, and reads the event's verdict.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/StoredFiles.h"
#include "tests/pluginmanager/ExportFixture.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

using ModelViewController::CaseFileSystem;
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
    ASSERT_TRUE(Acquisition().StartAcqusitionAllData(Database()));
    ASSERT_TRUE(WaitUntil([this] { return view_.Calls().contains(QStringLiteral("slotFeatureFound Phonebook")); }, WaitMs));

    // No is the default; No, Cancel and the box's close button keep the window open and the run going.
    {
        bool noIsDefault = false;
        ScopedModalHandler handler(AnswerQuestion(QMessageBox::No, QMessageBox::No, noIsDefault));
        EXPECT_FALSE(Close());
        EXPECT_TRUE(noIsDefault);
    }
    for (const int answer : { int(QMessageBox::Cancel), int(QDialog::Rejected) }) {
        SCOPED_TRACE(answer);
        Examiner examiner({ Pressed(answer) });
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
        { "Yes, path chosen", [](const QString& target) { return std::deque<Reply> { Pressed(QMessageBox::Yes), Typed(target) }; },
            true, false, true },
        { "Yes, dialog cancelled", [](const QString&) { return std::deque<Reply> { Pressed(QMessageBox::Yes), Typed({}) }; }, false,
            true, false },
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
    QElapsedTimer waited;
    waited.start();
    while (!asking && waited.elapsed() < WaitMs)
        QThread::msleep(1);
    ASSERT_TRUE(asking);
    QThread::msleep(20);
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
    ASSERT_TRUE(WaitUntil([&] { return fixture.Calls().find("Progress") != std::string::npos; }, WaitMs));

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

// A close requested by a signal while a save-as copy waits on its worker is refused then, and asked again once,
// after the copy has ended.
TEST_F(ControllerCloseTest, ACloseSignalledDuringACopyIsRefusedAndAskedAgainOnceAfterIt)
{
    const QString source = NewCase(QStringLiteral("source.kr"), true);
    Open(source);
    std::atomic_bool copied { false };
    MVC_Controller* controller = controller_.get();
    MVC_Controller::SetCaseFileSystem({ {},
        [&copied, controller](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            QMetaObject::invokeMethod(controller, "slotOnClose", Qt::QueuedConnection);
            QThread::msleep(300);
            const int result = CaseFileSystem().CopyFile(from, to, progress, data);
            copied = true;
            return result;
        },
        {} });
    QStringList closes;
    QObject::connect(controller, &MVC_Controller::signalOnClose, controller, [&] {
        QCloseEvent event;
        controller->CloseEvent(&event);
        closes.append(QStringLiteral("%1 %2").arg(event.isAccepted() ? "accepted" : "ignored", copied ? "after" : "during"));
    });

    const QString target = folder_.File(QStringLiteral("copy.kr"));
    {
        Examiner examiner({ Typed(target), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
    }
    EXPECT_EQ(Joined(closes), Joined(QStringList { QStringLiteral("ignored during") }));
    ASSERT_TRUE(WaitUntil([&] { return closes.size() == 2; }, WaitMs));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Joined(closes), Joined(QStringList({ QStringLiteral("ignored during"), QStringLiteral("accepted after") })));
    EXPECT_EQ(OpenPath(), QString());
    EXPECT_TRUE(QFile::exists(target));
}

} // namespace
