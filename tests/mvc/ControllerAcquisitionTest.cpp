// The controller's acquisition and import flow with the real acquisition manager and the stand-in plug-ins, into
// real cases of a test cases folder; the examiner's requests come as the scripted view's signals, the controller's
// boxes are answered through the modal seam.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/mvc/support/Examiner.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using ModelViewController::MVC_Controller;

constexpr int RunWaitMs = 240000;
constexpr int SimCardReaderId = 3;
constexpr int WindowsMobileId = 20;
constexpr int IPhoneId = 37;
constexpr int BackupImportId = 8198;

const char* const PauseLine = "DeviceManager::Pause [BEGIN]";
const char* const ResumeLine = "DeviceManager::Resume [BEGIN]";

// A SIM card that asks for its PIN, stores a phonebook and then waits in a long delay (checking the examiner's cancel
// every 10 ms) after telling its progress; the steps that end the run follow the delay.
QString WaitingSimCard(const QString& afterDelay = QString())
{
    return QStringLiteral(R"({"pluginId": 3, "deviceName": "Slow SIM", "connect": [{"step": "pin", "expect": "1234"}],
        "features": [{"name": "Phonebook", "contentType": 1, "steps": [
            {"step": "folder", "name": "Phonebook", "steps": [{"step": "grid", "name": "ADN",
                "columns": [{"name": "Name", "type": "text"}, {"name": "Number", "type": "text"}],
                "rows": [["Ann", "+4917012345"], ["Bob", "+4917054321"]]}]},
            {"step": "progress", "value": 10, "text": "waiting"},
            %1]}]})")
        .arg(afterDelay.isEmpty() ? QStringLiteral(R"({"step": "delay", "ms": 600000})") : afterDelay);
}

class ControllerAcquisitionTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        cases_ = folder_.File(QStringLiteral("cases"));
        ASSERT_TRUE(QDir().mkpath(cases_));
        Settings settings;
        settings.SetCasesFolder(cases_);
        settings.SetShowMessageOpenCase(true);
        // The edition's case word names the new cases; the controller's own keys show as keys.
        ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
        QCoreApplication::installTranslator(&keys_);
    }

    void TearDown() override
    {
        view_.OnCall({});
        QCoreApplication::removeTranslator(&keys_);
        RemoveEditionTranslator();
        ControllerFixture::TearDown();
    }

    Acquisition::AcquisitionManager& Manager() { return *controller_->acquisitionManager_; }
    Model::DatabaseModel* Database() { return controller_->model_->GetDatabaseModel(); }
    QString OpenPath() { return Database() && Database()->IsOpen() ? Database()->GetDatabasePath() : QString(); }
    QString NewCasePath(int number) const { return cases_ + QStringLiteral("/Case %1.kr").arg(number); }
    QStringList CaseFiles() const { return QDir(cases_).entryList(QDir::Files); }

    QString WriteScenario(const QString& name, const QString& json)
    {
        const QString path = folder_.File(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json.toUtf8());
        return path;
    }

    bool Called(const QString& start) const
    {
        const QStringList calls = view_.Calls();
        return std::any_of(calls.begin(), calls.end(), [&](const QString& call) { return call.startsWith(start); });
    }

    int CallCount(const QString& start) const
    {
        const QStringList calls = view_.Calls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const QString& call) { return call.startsWith(start); }));
    }

    bool WaitForCall(const QString& start)
    {
        return QTest::qWaitFor([&] { return Called(start); }, RunWaitMs);
    }

    // Until the view has shown the run's outcome and the manager no longer counts the run.
    bool WaitForRunEnd()
    {
        return QTest::qWaitFor(
            [&] { return Called(QStringLiteral("slotAcquisitionFinished ")) && !Manager().IsAcquisitionRunning(); }, RunWaitMs);
    }

    // Starts an acquisition of all data from the view, the device chosen first, as the examiner does.
    void AcquireAllData(const Autodetect::DeviceInfo& device)
    {
        emit view_.signalDeviceSelected(device);
        emit view_.signalStartAcqusition();
        emit view_.signalStartAcquisitionAllData();
    }

    // A long run of the waiting SIM card, past its progress "waiting" when this returns: in its delay, or in the
    // steps given instead.
    void StartWaitingRun(const QString& afterWaiting = QString())
    {
        view_.AnswerPin(QStringLiteral("1234"));
        AcquireAllData(
            StandInDevice(SimCardReaderId, WriteScenario(QStringLiteral("slow-sim.json"), WaitingSimCard(afterWaiting))));
        ASSERT_TRUE(WaitForCall(QStringLiteral("slotOnProgress 10|waiting")));
    }

    long LogCount(const char* line) const
    {
        const std::vector<std::string> log = LogMessages();
        return std::count(log.begin(), log.end(), line);
    }

    // Where the line is first in the log, or -1.
    long LogIndex(const char* line) const
    {
        const std::vector<std::string> log = LogMessages();
        const auto found = std::find(log.begin(), log.end(), line);
        return found == log.end() ? -1 : found - log.begin();
    }

    bool SealIsCurrent()
    {
        const QString stored = Scalar(*Database(), QStringLiteral("EXECUTE PROCEDURE GET_DATABASE_HASH")).toString();
        return !stored.isEmpty() && stored == Database()->CalculateGlobalDatabaseHash();
    }

    int StoredSummaries() { return Scalar(*Database(), QStringLiteral("SELECT COUNT(*) FROM ACQUISITION_RESULTS")).toInt(); }

    // The names of every item below the root item, as "Parent/Item" paths.
    QStringList StoredItems()
    {
        QStringList items;
        const std::function<void(Model::INodeWrapper&, const QString&)> read
            = [&](Model::INodeWrapper& node, const QString& path) {
                  for (const auto& child : node.GetSubNodes()) {
                      const QString childPath = path.isEmpty() ? child->GetName() : path + '/' + child->GetName();
                      items.append(childPath);
                      read(*child, childPath);
                  }
              };
        if (const auto root = Database()->GetRootNode())
            read(*root, QString());
        items.sort();
        return items;
    }

    QString cases_;
    KeyTranslator keys_;
};

TEST_F(ControllerAcquisitionTest, AMissingCasesFolderIsToldAndStartsNothing)
{
    struct Row {
        const char* request;
        std::function<void(ScriptedView&)> emitting;
        QString box;
        QString kind;
        QString viewCall;
    };
    const QString programBox = QStringLiteral("box Model.DefaultFolder.MessageTitle|Model.DefaultFolder.FolderDoesNotExist.");
    const Row rows[] = {
        { "new acquisition", [](ScriptedView& view) { emit view.signalStartAcqusition(); }, programBox,
            QStringLiteral("CustomMessageBox 3"), QStringLiteral("slotOptions") },
        { "all data", [](ScriptedView& view) { emit view.signalStartAcquisitionAllData(); },
            QStringLiteral("box Acquisition.Error.Title [A1]|Acquisition.Error.CaseFolderNotExists [A1]"),
            QStringLiteral("QMessageBox 3"), QString() },
        { "textual data", [](ScriptedView& view) { emit view.signalStartAcquisitionTextualData(); },
            QStringLiteral("box Acquisition.Error.Title [A2]|Acquisition.Error.CaseFolderNotExists [A2]"),
            QStringLiteral("QMessageBox 3"), QString() },
        { "import",
            [this](ScriptedView& view) {
                emit view.signalImportFrom(folder_.Path(), static_cast<PluginManager::PluginIdEnum>(BackupImportId));
            },
            programBox, QStringLiteral("CustomMessageBox 3"), QStringLiteral("slotStartingAcquisitionFailed") },
    };
    // A stored folder that is not there: only the default folder is made when missing.
    Settings().SetCasesFolder(folder_.File(QStringLiteral("gone")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        NewCalls();
        Examiner examiner({ Pressed(QMessageBox::Ok) });
        row.emitting(view_);
        EXPECT_EQ(examiner.shown, QStringList { row.box });
        EXPECT_EQ(examiner.kinds, QStringList { row.kind });
        const QStringList calls = NewCalls();
        EXPECT_EQ(calls, row.viewCall.isEmpty() ? QStringList() : QStringList { row.viewCall }) << calls.join('\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder_.File(QStringLiteral("gone"))));
    EXPECT_EQ(LogCount(PauseLine), 0);
    EXPECT_EQ(OpenPath(), QString());
}

TEST_F(ControllerAcquisitionTest, AnAllDataAcquisitionPausesDetectionCreatesTheCaseAndSealsItAfterTheSummaryBeforeTheViewHears)
{
    const QString path = NewCasePath(1);
    QStringList seen;
    view_.OnCall([&](const QString& line) {
        if (line == QLatin1String("slotBeforeCreateCase"))
            seen.append(QStringLiteral("before create: %1").arg(QFile::exists(path)));
        else if (line == QLatin1String("slotAcquisitionDataStarted"))
            seen.append(QStringLiteral("data started: %1").arg(QFile::exists(path)));
        else if (line.startsWith(QLatin1String("slotAcquisitionFinished ")))
            seen.append(QStringLiteral("finished: summaries %1, sealed %2").arg(StoredSummaries()).arg(SealIsCurrent()));
    });
    Examiner none;
    Settings().SetPluginLogs(true);
    AcquireAllData(StandInDevice(IPhoneId));
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionStarted")));
    ASSERT_TRUE(WaitForRunEnd());
    view_.OnCall({});
    EXPECT_EQ(seen, QStringList({ "before create: 0", "data started: 1", "finished: summaries 1, sealed 1" }));
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionFinished 4|")));
    EXPECT_EQ(OpenPath(), path);
    EXPECT_EQ(CaseFiles(), QStringList { QStringLiteral("Case 1.kr") });
    EXPECT_TRUE(Manager().IsPluginLogs());

    EXPECT_EQ(LogCount(PauseLine), 1);
    EXPECT_EQ(LogCount(ResumeLine), 1);
    EXPECT_LT(LogIndex(PauseLine), LogIndex("ModelViewController::MVC_Model::CreateNewCase [BEGIN]"));
    EXPECT_GT(LogIndex(ResumeLine), LogIndex("Acquisition::AcquisitionManager::slotAcqusitionThreadFinished [BEGIN]"));

    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
    controller_->CloseCase();
    ASSERT_TRUE(controller_->model_->OpenCase(path));
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

// Between the run's end and its outcome the panel shows how far the seal is, from 0 to the whole, with Abort disabled:
// the seal is not stopped. No report comes after the outcome, which would cover it. The window is held at the seal's
// first report from the pool until the seal has reported the whole: the reports that came meanwhile are shown once, as
// the latest, not one by one while a close waits for the seal.
TEST_F(ControllerAcquisitionTest, ThePanelShowsTheSealsProgressUntilTheOutcome)
{
    const QString seal = QStringLiteral("|Acquisition.Sealing.Progress|Acquisition.Sealing.Topic|");
    std::atomic_bool sealReportedWhole { false };
    QObject hook;
    int sealShown = 0;
    view_.OnCall([&](const QString& line) {
        if (!line.endsWith(seal))
            return;
        // The first is shown before the seal begins.
        if (++sealShown == 1)
            QObject::connect(
                Database(), &Model::DatabaseModel::signalSealProgress, &hook,
                [&sealReportedWhole](int percent) { sealReportedWhole = sealReportedWhole || percent == 100; },
                Qt::DirectConnection);
        else if (sealShown == 2)
            SleepUntil([&sealReportedWhole] { return sealReportedWhole.load(); }, RunWaitMs);
    });
    AcquireAllData(StandInDevice(IPhoneId));
    ASSERT_TRUE(WaitForRunEnd());
    // What the seal posted is delivered by now.
    QCoreApplication::processEvents();
    const QStringList calls = view_.Calls();
    const QStringList reports = calls.filter(seal);
    ASSERT_GE(reports.size(), 2) << calls.join('\n').toStdString();
    EXPECT_TRUE(sealReportedWhole);
    EXPECT_LE(reports.size(), 3) << reports.join('\n').toStdString();
    EXPECT_EQ(reports.first(), QStringLiteral("slotOnProgress 0") + seal);
    EXPECT_EQ(reports.last(), QStringLiteral("slotOnProgress 100") + seal);
    const int disabled = calls.lastIndexOf(QStringLiteral("slotEnableCancel 0"));
    // A list's search by expression matches whole lines.
    const int outcome = calls.indexOf(QRegularExpression(QStringLiteral("slotAcquisitionFinished .*")));
    EXPECT_GE(disabled, 0);
    EXPECT_LT(disabled, calls.indexOf(reports.first()));
    EXPECT_GT(outcome, calls.lastIndexOf(QRegularExpression(QStringLiteral(".*") + QRegularExpression::escape(seal))));
}

// The seal fails once the run has stored its summary (here the engine no longer knows the statement that stores it):
// the examiner is told at once, with the engine's reason, before the panel shows the outcome, which tells it too.
TEST_F(ControllerAcquisitionTest, ASealThatFailsIsToldInTheProgramBoxAndInThePanelsOutcome)
{
    // After the model's own connection, which stores the summary.
    QObject::connect(&Manager(), &Acquisition::AcquisitionManager::signalAddAcquisitionResult,
        [&] { Execute(*Database(), QStringLiteral("DROP PROCEDURE SET_DATABASE_HASH")); });
    QStringList boxesBeforeOutcome;
    Examiner examiner({ Pressed(QMessageBox::Ok) });
    view_.OnCall([&](const QString& line) {
        if (line.startsWith(QLatin1String("slotAcquisitionFinished ")))
            boxesBeforeOutcome = examiner.shown;
    });
    AcquireAllData(StandInDevice(IPhoneId));
    ASSERT_TRUE(WaitForRunEnd());
    view_.OnCall({});

    ASSERT_EQ(examiner.shown.size(), 1) << examiner.shown.join('\n').toStdString();
    EXPECT_TRUE(examiner.shown[0].startsWith(QStringLiteral("box Acquisition.SealFailed.Title|Acquisition.SealFailed.Text\n\n")))
        << examiner.shown[0].toStdString();
    EXPECT_TRUE(examiner.shown[0].contains(QLatin1String("SET_DATABASE_HASH"))) << examiner.shown[0].toStdString();
    EXPECT_EQ(examiner.kinds, QStringList { "CustomMessageBox 3" });
    EXPECT_EQ(boxesBeforeOutcome, examiner.shown);
    // The view is handed the run's own success and the box's reason, and turns them into its texts itself.
    const QString reason = examiner.shown[0].section(QStringLiteral("\n\n"), 1);
    ASSERT_FALSE(reason.isEmpty());
    const QStringList outcome = view_.Calls().filter(QStringLiteral("slotAcquisitionFinished "));
    ASSERT_EQ(outcome.size(), 1);
    EXPECT_TRUE(outcome[0].startsWith(QStringLiteral("slotAcquisitionFinished 4|"))) << outcome[0].toStdString();
    EXPECT_TRUE(outcome[0].endsWith(QLatin1Char('|') + reason)) << outcome[0].toStdString();
    EXPECT_TRUE(LogHas("Model::DatabaseModel::Seal ERROR = "));
    EXPECT_EQ(Scalar(*Database(), QStringLiteral("EXECUTE PROCEDURE GET_DATABASE_HASH")).toString(), QString());
}

TEST_F(ControllerAcquisitionTest, KindsThatTheStoredItemsHoldBeyondTheAnnouncedFeaturesAreFoundOnceTheRunEnds)
{
    // Messages and a map among the phonebook's items: the run announces only the phonebook's contacts.
    const QString scenario = QStringLiteral(R"({"pluginId": 3, "connect": [{"step": "pin", "expect": "1234"}],
        "features": [{"name": "Phonebook", "contentType": 1, "steps": [{"step": "folder", "name": "Phonebook", "steps": [
            {"step": "grid", "name": "ADN", "nodeType": 1, "columns": [{"name": "Name", "type": "text"}], "rows": [["Ann"]]},
            {"step": "grid", "name": "Inbox", "nodeType": 2, "columns": [{"name": "Text", "type": "text"}], "rows": [["Hi"]]},
            {"step": "binary", "name": "Track", "nodeType": 26, "size": 16, "seed": 1}]}]}]})");
    Examiner none;
    view_.AnswerPin(QStringLiteral("1234"));
    AcquireAllData(StandInDevice(SimCardReaderId, WriteScenario(QStringLiteral("mixed.json"), scenario)));
    ASSERT_TRUE(WaitForRunEnd());
    const QVector<int> kinds = controller_->model_->GetContentFeatures();
    EXPECT_EQ(kinds.count(1), 1);
    EXPECT_EQ(view_.Calls().count(QStringLiteral("slotContentFeatureFound 1")), 1);
    EXPECT_TRUE(kinds.contains(2) && kinds.contains(512)) << kinds.size();
    for (const char* kind : { "2", "512" }) {
        EXPECT_TRUE(Called(QStringLiteral("slotContentFeatureFound ") + kind)) << kind;
        EXPECT_TRUE(Called(QStringLiteral("slotContentFeatureLoaded ") + kind)) << kind;
    }
}

TEST_F(ControllerAcquisitionTest, ATextualDataAcquisitionLeavesPicturesAndMultimediaOut)
{
    Examiner none;
    Settings().SetPluginLogs(false);
    emit view_.signalDeviceSelected(StandInDevice(IPhoneId));
    emit view_.signalStartAcquisitionTextualData();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_FALSE(Manager().IsPluginLogs());
    const QStringList items = StoredItems();
    EXPECT_FALSE(items.isEmpty());
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const QString& item) {
        return item.startsWith(QLatin1String("Camera roll")) || item.startsWith(QLatin1String("Videos"));
    })) << items.join('\n').toStdString();
    EXPECT_TRUE(Called(QStringLiteral("slotContentFeatureAcquired 1")));
    EXPECT_FALSE(Called(QStringLiteral("slotContentFeatureAcquired 16")));
    EXPECT_FALSE(Called(QStringLiteral("slotContentFeatureAcquired 32")));
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

TEST_F(ControllerAcquisitionTest, OnlyAWindowsMobileAcquisitionIsWarnedOfWhileItsThreadWaits)
{
    view_.AnswerOptions({ true, {} });
    QStringList warnings;
    QStringList callsDuringWarning;
    ScopedModalHandler answer([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        warnings.append(box ? QStringLiteral("%1|%2|%3").arg(box->windowTitle(), box->text()).arg(box->icon()) : QString());
        // Once the thread waits, what it would have asked had it gone on (its connect message) is on this thread's
        // queue already: handled now, it shows in the calls.
        EXPECT_TRUE(SleepUntil([] { return ThreadWaits(QStringLiteral("Acquisition::Ac")); }, RunWaitMs))
            << "the acquisition thread never waited";
        QCoreApplication::processEvents();
        callsDuringWarning = view_.Calls();
        return int(QMessageBox::Ok);
    });
    AcquireAllData(StandInDevice(WindowsMobileId));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(warnings, QStringList { "Acquisition.WarningWindowsMobile.Title|Acquisition.WarningWindowsMobile.Text|1" });
    EXPECT_TRUE(std::any_of(callsDuringWarning.begin(), callsDuringWarning.end(), [](const QString& call) {
        return call.startsWith(QLatin1String("options "));
    })) << callsDuringWarning.join('\n').toStdString();
    EXPECT_TRUE(std::none_of(callsDuringWarning.begin(), callsDuringWarning.end(), [](const QString& call) {
        return call.startsWith(QLatin1String("message "));
    })) << callsDuringWarning.join('\n').toStdString();
    EXPECT_TRUE(Called(QStringLiteral("message Windows Mobile|")));
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionFinished 4|")));
}

TEST_F(ControllerAcquisitionTest, AnAbortAskedDuringTheRunEndsItOnlyOnYesAndTheAbortedCaseIsSealed)
{
    // The SIM card starts without a warning: any box but the abort question fails the test. Its second PIN question
    // holds the run while the examiner asks to abort and declines; the plug-in looks at the abort request as the
    // question returns, and only then says that it went on.
    const QString question
        = QStringLiteral("box Acquisition.AbortDialog.Title [Acqusition]|Acquisition.AbortQuestion [Acqusition]");
    int pins = 0;
    view_.OnCall([&](const QString& line) {
        if (line != QLatin1String("pin 3") || ++pins != 2)
            return;
        for (const Reply& reply : { Pressed(QMessageBox::No), ClosedWindow() }) {
            SCOPED_TRACE(reply.closeWindow ? "closed" : "No");
            NewCalls();
            Examiner examiner({ reply });
            emit view_.signalAcqusitionBeginAbort();
            EXPECT_EQ(examiner.shown, QStringList { question });
            EXPECT_EQ(examiner.kinds, QStringList { "CustomMessageBox 4" });
            // The run's clock ticks on meanwhile.
            EXPECT_EQ(NewCalls().filter(QStringLiteral("Abort")), QStringList { "slotAcqusitionEndAbort 0" });
        }
    });
    view_.AnswerPin(QStringLiteral("1234"));
    StartWaitingRun(QStringLiteral(R"({"step": "pin", "expect": "1234"}, {"step": "progress", "value": 20, "text": "went on"},
        {"step": "delay", "ms": 600000})"));
    // It goes on, or ends if a declined abort stopped it.
    const QString wentOn = QStringLiteral("slotOnProgress 20|went on");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(wentOn) || Called(QStringLiteral("slotAcquisitionFinished ")); }, RunWaitMs));
    view_.OnCall({});
    ASSERT_TRUE(Called(wentOn));
    EXPECT_EQ(pins, 2);
    EXPECT_TRUE(Manager().IsAcquisitionRunning());
    EXPECT_FALSE(Called(QStringLiteral("slotAcquisitionFinished ")));

    {
        Examiner examiner({ Pressed(QMessageBox::Yes) });
        emit view_.signalAcqusitionBeginAbort();
        EXPECT_EQ(examiner.shown, QStringList { question });
    }
    EXPECT_TRUE(Called(QStringLiteral("slotAcqusitionEndAbort 1")));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionFinished 1|")));
    EXPECT_EQ(LogCount("Acquisition aborted."), 1);
    EXPECT_EQ(LogCount(ResumeLine), 1);
    EXPECT_TRUE(SealIsCurrent());
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

TEST_F(ControllerAcquisitionTest, AFailedRunIsSealedAndValidates)
{
    Examiner none;
    view_.AnswerPin(QStringLiteral("1234"));
    AcquireAllData(StandInDevice(SimCardReaderId,
        WriteScenario(QStringLiteral("broken.json"),
            WaitingSimCard(QStringLiteral(R"({"step": "fail", "failure": {"kind": "brokenConnection"}})")))));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionFinished 3|")))
        << view_.Calls().filter(QStringLiteral("slotAcquisitionFinished")).join('\n').toStdString();
    EXPECT_EQ(StoredItems(), QStringList({ "Phonebook", "Phonebook/ADN" }));
    EXPECT_EQ(LogCount(ResumeLine), 1);
    EXPECT_TRUE(SealIsCurrent());
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

TEST_F(ControllerAcquisitionTest, AnOpenEmptyCaseIsDeletedWithoutAQuestionWhenANewAcquisitionIsAsked)
{
    const QString empty = folder_.File(QStringLiteral("empty.kr"));
    ASSERT_TRUE(CopyEmptyCase(empty));
    ASSERT_TRUE(controller_->model_->OpenCase(empty));
    NewCalls();
    Examiner none;
    emit view_.signalStartAcqusition();
    EXPECT_FALSE(QFile::exists(empty));
    EXPECT_EQ(OpenPath(), QString());
    EXPECT_TRUE(NewCalls().contains(QStringLiteral("slotAcquisitionStarted")));
}

TEST_F(ControllerAcquisitionTest, ACreateThatFailsResumesDetectionAndStartsNothing)
{
    // sysfs refuses every new file, even to root.
    Settings().SetCasesFolder(QStringLiteral("/sys"));
    Examiner examiner({ Pressed(QMessageBox::Ok) });
    emit view_.signalDeviceSelected(StandInDevice(IPhoneId));
    emit view_.signalStartAcquisitionAllData();
    // The creation's end arrives as an event.
    controller_->model_->WaitForCreation();
    EXPECT_EQ(examiner.shown,
        QStringList { "box Model.Error.ErrorCreatingCase.Title [Database]|Model.Error.ErrorCreatingCase.Text [Database]" });
    EXPECT_FALSE(Manager().IsAcquisitionRunning());
    EXPECT_EQ(LogCount(PauseLine), 1);
    EXPECT_EQ(LogCount(ResumeLine), 1);
    EXPECT_GT(LogIndex(ResumeLine), LogIndex("ModelViewController::MVC_Model::CreateNewCase [BEGIN]"));
    EXPECT_FALSE(Called(QStringLiteral("slotAcquisitionDataStarted")));
    EXPECT_EQ(OpenPath(), QString());
}

TEST_F(ControllerAcquisitionTest, ASecondStartWhileARunGoesOnIsDroppedAndTheRunningCaseEndsSealed)
{
    StartWaitingRun();
    const QString running = OpenPath();
    ASSERT_EQ(running, NewCasePath(1));
    const QString backup = folder_.File(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(backup));
    struct Row {
        const char* request;
        std::function<void()> emitting;
    };
    const Row rows[] = {
        { "slotStartAcquisitionAllData", [&] { emit view_.signalStartAcquisitionAllData(); } },
        { "slotStartAcquisitionTextualData", [&] { emit view_.signalStartAcquisitionTextualData(); } },
        { "StartImport", [&] { emit view_.signalImportFrom(backup, static_cast<PluginManager::PluginIdEnum>(BackupImportId)); } },
    };
    Examiner none;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        NewCalls();
        row.emitting();
        EXPECT_EQ(NewCalls(), QStringList { "slotSelectDeviceCancel" });
        EXPECT_EQ(CaseFiles(), QStringList { QStringLiteral("Case 1.kr") });
        EXPECT_EQ(OpenPath(), running);
        const std::string refusal = std::string("An acquisition or import is running; ") + row.request + " is refused.";
        EXPECT_EQ(LogCount(refusal.c_str()), 1);
    }
    EXPECT_EQ(LogCount(PauseLine), 1);
    controller_->AbortAcquisition();
    EXPECT_TRUE(WaitForRunEnd());
    EXPECT_EQ(OpenPath(), running);
    EXPECT_TRUE(SealIsCurrent());
    EXPECT_EQ(StoredItems(), QStringList({ "Phonebook", "Phonebook/ADN" }));
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

TEST_F(ControllerAcquisitionTest, AnImportAsksToCloseTheOpenedCaseKeepsTheSwitchAndSealsTheNewCaseWithoutSummary)
{
    // A case with content, opened from its file.
    const QString opened = folder_.File(QStringLiteral("opened.kr"));
    {
        std::unique_ptr<Model::DatabaseModel> writer = OpenEmptyCase(opened);
        writer->CreateRootNode(QStringLiteral("Old phone"));
    }
    ASSERT_TRUE(controller_->model_->OpenCase(opened));
    const QString backup = folder_.File(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/Library/SMS")));
    for (const char* name : { "Manifest.plist", "Library/SMS/sms.db" }) {
        QFile file(backup + '/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    Examiner examiner({ Pressed(QMessageBox::Yes, true) });
    emit view_.signalImportFrom(backup, static_cast<PluginManager::PluginIdEnum>(BackupImportId));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(examiner.shown,
        QStringList { QStringLiteral("check Model.OpenCaseDialog.Title [Database3]|")
            + ModelViewController::MVC_Constants::Instance()->questionCloseCaseBeforeNewOperation });
    EXPECT_FALSE(Settings().GetShowMessageOpenCase());
    EXPECT_TRUE(QFile::exists(opened));
    EXPECT_EQ(OpenPath(), NewCasePath(1));
    EXPECT_TRUE(Called(QStringLiteral("slotAcquisitionFinished 4|")));
    EXPECT_EQ(StoredItems(), QStringList({ "Library", "Library/SMS", "Library/SMS/sms.db", "Manifest.plist" }));
    EXPECT_EQ(StoredSummaries(), 0);
    EXPECT_EQ(LogCount(PauseLine), 1);
    EXPECT_EQ(LogCount(ResumeLine), 1);
    EXPECT_TRUE(SealIsCurrent());
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
}

} // namespace
