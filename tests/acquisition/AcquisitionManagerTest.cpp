/*
 * Runs a real AcquisitionManager through whole runs and checks its side of them: which starts it
 * accepts, the duration it reports, aborting, and its own destruction. A test scripts the
 * plug-ins, selects a device, starts a run and then turns the event loop until the completion
 * arrives. A ScriptedView answers for the examiner, and its hooks run test code while the plug-in
 * is stuck in a question or message, which gives the checks a known moment inside a run. Time
 * comes from the manager's default clock or from a ManualClock the test moves by hand. The last
 * tests cover managers that go away while a worker or the shared handler still refers to them.
 */
#include "acquisition/AcquisitionManager.h"
#include "acquisition/AcquisitionHandler.h"
#include "tests/acquisition/AcquisitionHarness.h"
#include "tests/acquisition/support/ManualClock.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/acquisition/support/ViewWiring.h"
#include "tests/mvc/support/ScriptedView.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

class AcquisitionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Waiting for a completion runs an event loop, and Qt needs an application object for
        // that, so this comes before anything else.
        TestApplication();
        Harness::InstallScriptedLoader();
    }

    // Changes the scenario and nothing else, so a session and a plug-in are made as the defaults
    // of Harness::Script say. Call it before the start: the run plays the script that is set by
    // then.
    void Script(const std::string& scenario)
    {
        Harness::Script script;
        script.scenario = Harness::ParseScenario(scenario);
        Harness::SetScript(script);
    }
};

// Holds the acquisition inside a message until the test lets it go on.
const char* const WaitingScenario = R"({ "pluginId": 3, "connect": [ { "step": "message", "text": "hold" } ],
    "features": [ { "name": "A", "contentType": 1, "steps": [ { "step": "delay", "ms": 100 } ] } ] })";

// The connect message keeps the worker alive while the hook tries the other starts, so the
// refusals do not depend on timing. All three kinds of start are tried, as they share one running
// state.
TEST_F(AcquisitionManagerTest, ASecondStartIsRefusedWhileAWorkerRuns)
{
    Acquisition::AcquisitionManager manager;
    ScriptedView examiner;
    ConnectView(manager, examiner);
    bool refusedWhileRunning = false;
    examiner.OnMessage([&] {
        // The chain stops at the first start that is wrongly accepted and leaves the flag false.
        // The running state is asked last, to show that a refused start does not clear it.
        refusedWhileRunning = !manager.StartAcqusitionAllData(Harness::RunCase())
            && !manager.StartAcqusitionTextualData(Harness::RunCase())
            && !manager.StartImportAllData("/backup", Harness::RunCase(), 8198) && manager.IsAcquisitionRunning();
    });
    Script(WaitingScenario);
    manager.slotDeviceSelected(Harness::Device(3));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    PluginManager::Status status;
    ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
    EXPECT_TRUE(refusedWhileRunning);
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    // One session, though four starts were tried up to here: the refused ones got no further than
    // their return value.
    EXPECT_EQ(Harness::LastRecord().sessionsMade, 1);

    // Once it has finished, the next one starts.
    ASSERT_TRUE(manager.StartAcqusitionTextualData(Harness::RunCase()));
    // Waits for the second run too, so that no worker is left when the view and the manager are
    // destroyed at the end of the test.
    ASSERT_TRUE(Harness::WaitForCompletion(manager));
}

// Nothing holds the import in place here. The event loop does not turn between the accepted start
// and the two refused ones, and the manager has to count as running for that whole stretch,
// however quickly the import gets done.
TEST_F(AcquisitionManagerTest, AnImportRefusesAnAcquisitionStart)
{
    Acquisition::AcquisitionManager manager;
    Harness::Script script;
    Harness::SetScript(script);
    ASSERT_TRUE(manager.StartImportAllData("/backup", Harness::RunCase(), 8198));
    EXPECT_FALSE(manager.StartAcqusitionAllData(Harness::RunCase()));
    EXPECT_FALSE(manager.StartImportAllData("/backup", Harness::RunCase(), 8198));
    ASSERT_TRUE(Harness::WaitForCompletion(manager));
    EXPECT_FALSE(manager.IsAcquisitionRunning());
}

TEST_F(AcquisitionManagerTest, AStartWithoutACaseIsRefusedAndStartsNoClock)
{
    auto clock = std::make_unique<ManualClock>();
    // The manager takes ownership of the clock, so the reference is taken before the move. It is
    // valid as long as the manager lives.
    ManualClock& time = *clock;
    Acquisition::AcquisitionManager manager(nullptr, std::move(clock));
    QSignalSpy ticks(&manager, &Acquisition::AcquisitionManager::signalUpdateElapsedTimeAcquisition);
    // With a device selected, the missing case is the one thing left that can refuse the
    // acquisition.
    manager.slotDeviceSelected(Harness::Device(3));
    EXPECT_FALSE(manager.StartAcqusitionAllData(nullptr));
    EXPECT_FALSE(manager.StartImportAllData("/backup", nullptr, 8198));
    EXPECT_FALSE(manager.IsAcquisitionRunning());
    EXPECT_FALSE(time.IsRunning());
    // A clock started by one of the refused calls would show here as ticks.
    time.Pass(2);
    EXPECT_EQ(ticks.size(), 0);
}

// Calls the tick slot by hand during a run. Each call counts as one second, so 65 calls make 1
// minute and 5 seconds, in the final duration as well as in the time the last signal carries. The
// counts are exact, so the run has to be over before the manager's own clock adds a tick; the
// scenario's 100 ms delay keeps it short.
TEST_F(AcquisitionManagerTest, TheDurationCountsTheClocksTicks)
{
    Acquisition::AcquisitionManager manager;
    ScriptedView examiner;
    ConnectView(manager, examiner);
    QSignalSpy ticks(&manager, &Acquisition::AcquisitionManager::signalUpdateElapsedTimeAcquisition);
    examiner.OnMessage([&] {
        for (int i = 0; i < 65; ++i)
            manager.slotUpdateElapsedTimeAcquisition();
    });
    Script(WaitingScenario);
    manager.slotDeviceSelected(Harness::Device(3));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    QString duration;
    ASSERT_TRUE(Harness::WaitForCompletion(manager, nullptr, &duration));
    EXPECT_EQ(duration, "00:01:05");
    ASSERT_EQ(ticks.size(), 65);
    EXPECT_EQ(ticks.last().at(0).toTime(), QTime(0, 1, 5));
}

// The clock keeps running while the examiner thinks about a PIN question: a run cancelled there lasted as long as
// the question stood open.
TEST_F(AcquisitionManagerTest, ACancelledPinQuestionCountsTheTimeItStoodOpen)
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock& time = *clock;
    Acquisition::AcquisitionManager manager(nullptr, std::move(clock));
    ScriptedView examiner;
    ConnectView(manager, examiner);
    bool runningWhileAsked = false;
    // The hook sees other calls of the view as well, so it picks out the PIN question. It runs
    // while the question is open and the worker waits for the answer.
    examiner.OnCall([&](const QString& call) {
        if (!call.startsWith(QStringLiteral("pin")))
            return;
        // Read before the time is moved on: a clock paused for the question would be seen here.
        runningWhileAsked = time.IsRunning();
        time.Pass(3);
    });
    // No value means that the examiner cancels. That aborts the run at the first of its three
    // tries, so the three seconds of the hook are counted once and the duration is 00:00:03.
    examiner.AnswerPin(std::nullopt);
    Script(
        R"({ "pluginId": 3, "connect": [ { "step": "pin", "tries": 3, "expect": "9" } ], "features": [ { "name": "A", "contentType": 1 } ] })");
    manager.slotDeviceSelected(Harness::Device(3));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    QString duration;
    ASSERT_TRUE(Harness::WaitForCompletion(manager, nullptr, &duration));
    EXPECT_TRUE(runningWhileAsked);
    EXPECT_EQ(duration, QStringLiteral("00:00:03"));
    // The end of the run has to stop the clock, or it would tick on into the time after it.
    EXPECT_FALSE(time.IsRunning());
}

// Reads the completion signal's arguments by position: status, error, action, advice, duration. A
// change to their order or number has to be followed here.
TEST_F(AcquisitionManagerTest, TheOutcomeCarriesTheStatusTexts)
{
    Acquisition::AcquisitionManager manager;
    QSignalSpy results(&manager, &Acquisition::AcquisitionManager::signalAddAcquisitionResult);
    QSignalSpy completed(&manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    Script(
        R"({ "pluginId": 3, "connect": [ { "step": "fail", "failure": { "kind": "exception", "code": 3, "error": "E", "action": "A", "advice": "V" } } ] })");
    manager.slotDeviceSelected(Harness::Device(3));
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    // QSignalSpy::wait reports a signal that comes while it waits, not one that came earlier, so
    // nothing that turns the event loop may stand between the start and this line.
    ASSERT_TRUE(completed.wait(20000));
    EXPECT_EQ(results.size(), 1);
    const QList<QVariant> outcome = completed.takeFirst();
    EXPECT_EQ(outcome.at(0).value<PluginManager::Status>().code, 3);
    EXPECT_EQ(outcome.at(1).toString(), "E");
    EXPECT_EQ(outcome.at(2).toString(), "A");
    EXPECT_EQ(outcome.at(3).toString(), "V");
    // The run fails while connecting, before a full second is counted.
    EXPECT_EQ(outcome.at(4).toString(), "00:00:00");
}

// The abort comes from the hook, while the plug-in is inside its message, so it is set before the
// delay step begins. That delay lasts 60 seconds and the limit is 20, so the run passes only if
// the abort cuts the delay short.
TEST_F(AcquisitionManagerTest, AbortStopsARunningAcquisition)
{
    Acquisition::AcquisitionManager manager;
    ScriptedView examiner;
    ConnectView(manager, examiner);
    examiner.OnMessage([&] { manager.Abort(); });
    Script(R"({ "pluginId": 3, "features": [ { "name": "A", "contentType": 1, "steps": [ { "step": "message", "text": "x" },
        { "step": "delay", "ms": 60000 } ] } ] })");
    manager.slotDeviceSelected(Harness::Device(3));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    PluginManager::Status status;
    ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Aborted);
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST_F(AcquisitionManagerTest, AbortingWhileTheSessionIsFreedIsSafe)
{
    // Aborts keep coming while runs create and free their sessions; a freed session must never be touched
    // (the sanitizers of the test build would report it).
    Acquisition::AcquisitionManager manager;
    QSignalSpy completed(&manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    Script(R"({ "pluginId": 3, "features": [ { "name": "A", "contentType": 1, "steps": [ { "step": "abortPoint" } ] } ] })");
    manager.slotDeviceSelected(Harness::Device(3));
    // Repeats the run because the moment at which an abort meets the worker differs from run to
    // run.
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
        QElapsedTimer timer;
        timer.start();
        // The spy is not emptied between runs, so its size is the number of finished runs: run 0
        // waits for size 1, run 1 for size 2.
        while (completed.size() <= run && timer.elapsed() < 20000) {
            // Aborts before the events are handled. The worker may already have freed its session
            // while the completion still waits in the queue, and the abort has to cope with that
            // state too.
            manager.Abort();
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(completed.size(), run + 1);
        const int code = completed.at(run).at(0).value<PluginManager::Status>().code;
        // Both codes are right: an abort that arrives after the plug-in's last abort point no
        // longer changes the result.
        EXPECT_TRUE(code == PluginManager::StatusCode::Aborted || code == PluginManager::StatusCode::Successful) << code;
    }
    EXPECT_EQ(Harness::LastRecord().sessionsFreed, Harness::LastRecord().sessionsMade);
}

TEST_F(AcquisitionManagerTest, TheTerminatedSlotClearsRunningWithoutACompletion)
{
    Acquisition::AcquisitionManager manager;
    QSignalSpy completed(&manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    Script(WaitingScenario);
    manager.slotDeviceSelected(Harness::Device(3));
    ScriptedView examiner;
    ConnectView(manager, examiner);
    examiner.OnMessage([&] {
        // Called by hand while the worker is still held in its message, so a completion seen at
        // this point could come only from the slot itself.
        manager.slotAcqusitionThreadTerminated();
        EXPECT_FALSE(manager.IsAcquisitionRunning());
        EXPECT_EQ(completed.size(), 0);
    });
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    // The worker goes on after the hook and still reports its completion. Waiting for it also
    // keeps the worker from asking a view that is already destroyed.
    ASSERT_TRUE(completed.wait(20000));
}

// The manager goes away while its worker waits for the examiner: the pending question is still answered,
// the next one is cancelled without being shown, and the worker ends without being terminated.
TEST_F(AcquisitionManagerTest, DestroyingTheManagerEndsAWorkerThatWaitsForAQuestion)
{
    auto manager = std::make_unique<Acquisition::AcquisitionManager>();
    // Runs on the worker as it asks, before the question is queued for the examiner: connected first.
    std::atomic<bool> questionPending { false };
    // Slots run in the order they were connected. Had the view's connection come first, the worker
    // would block in it until the question was answered, and this flag would stay false because
    // the event loop stands still below. The flag is atomic as the worker writes it and the test's
    // thread reads it.
    QObject::connect(
        manager.get(), &Acquisition::AcquisitionManager::signalRequestPin, manager.get(), [&] { questionPending = true; },
        Qt::DirectConnection);
    ScriptedView examiner;
    ConnectView(*manager, examiner);
    examiner.AnswerPin(QStringLiteral("1"));
    // A spare answer. If the second question were shown, it would be answered and appear in the
    // calls as well, and the check for the single "pin 3" would fail.
    examiner.AnswerPin(QStringLiteral("2"));
    Script(
        R"({ "pluginId": 3, "connect": [ { "step": "pin", "tries": 3, "expect": "9" } ], "features": [ { "name": "A", "contentType": 1 } ] })");
    manager->slotDeviceSelected(Harness::Device(3));
    QSignalSpy aboutToStart(manager.get(), &Acquisition::AcquisitionManager::signalAcquisitionIsAboutToStart);
    ASSERT_TRUE(manager->StartAcqusitionAllData(Harness::RunCase()));
    // The last time the event loop turns. The signal comes before the plug-in connects, so the PIN
    // question is still ahead.
    ASSERT_TRUE(aboutToStart.wait(20000));
    // Without running the event loop, so that the worker is left waiting for its first question.
    QDeadlineTimer deadline(20000);
    while (!questionPending && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(questionPending);
    QElapsedTimer timer;
    timer.start();
    // The worker is blocked in its question and this thread is the one that has to answer it. The
    // destructor must therefore serve the question while it waits for the worker, or the two would
    // wait for each other.
    manager.reset();
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(examiner.Calls(), (QStringList { "pin 3" }));
    // The freed session and the plug-in's own "cancelled" show that the worker ran to its regular
    // end; a worker killed halfway would leave neither.
    EXPECT_EQ(Harness::LastRecord().sessionsFreed, 1);
    EXPECT_EQ(Harness::LastRecord().hostCalls, (Lines { "cancelled" }));
}

// A manager that goes is no longer reached through the entries: a plug-in's call after it answers the failure
// value. A manager set since stays.
TEST_F(AcquisitionManagerTest, TheEntriesForgetAManagerThatGoes)
{
    const std::shared_ptr<Acquisition::AcquisitionHandler> handler = Acquisition::AcquisitionHandler::Instance();
    const PluginManager::SessionCallbacks& table = *handler->GetTable();
    auto first = std::make_unique<Acquisition::AcquisitionManager>();
    // Plug-in logs are switched on so that the entry answers 1 while the manager lives. The
    // failure value is 0, so a manager with logs off could not be told from a missing one.
    first->SetLogs(true, false);
    handler->SetManager(first.get());
    ASSERT_EQ(table.Common.IsPluginLogs(), 1);
    first.reset();
    EXPECT_THROW(handler->GetManager(), std::runtime_error);
    EXPECT_EQ(table.Common.IsPluginLogs(), 0);

    Acquisition::AcquisitionManager kept;
    auto gone = std::make_unique<Acquisition::AcquisitionManager>();
    handler->SetManager(gone.get());
    // Replaces the manager that is about to go. Its destructor may clear the handler only if the
    // handler still points to it; clearing it regardless would drop the newer one.
    handler->SetManager(&kept);
    gone.reset();
    EXPECT_EQ(handler->GetManager(), &kept);
    // The handler is shared by the whole process, so the pointer to this local manager is taken
    // out before the test ends.
    handler->SetManager(nullptr);
}

} // namespace
