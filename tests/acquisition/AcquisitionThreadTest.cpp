/*
 * Follows single runs of the acquisition thread and compares everything they show to the outside:
 * the manager's signals in their order, the questions put to the examiner, the plug-in's calls to
 * its host and the final status. Acquire plays one JSON scenario from script to completion, so the
 * checks after it read finished data. A run announces its features and their content types,
 * connects, works through the features, disconnects and reports one status. The signal log and the
 * examiner's calls grow over a test that acquires more than once, while the harness record starts
 * anew with each script. Tests with several runs therefore clear the log or compare from an
 * offset.
 */
#include "acquisition/AcquisitionManager.h"
#include "tests/acquisition/AcquisitionHarness.h"
#include "tests/acquisition/SignalLog.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/acquisition/support/ViewWiring.h"
#include "tests/mvc/support/ScriptedView.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The log and the view hang on the manager, so the manager is declared first and destroyed last.
// The worker is finished by then, as the tests wait for each run they start.
class AcquisitionThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        Harness::InstallScriptedLoader();
        ConnectView(manager, examiner);
    }

    // Acquires a device of plug-in 3 that plays the scenario; the outcome lands in status.
    void Acquire(const std::string& scenario, bool textual = false)
    {
        Harness::Script script;
        script.scenario = Harness::ParseScenario(scenario);
        Harness::SetScript(script);
        manager.slotDeviceSelected(Harness::Device(3));
        // A failed ASSERT leaves this helper but not the test that called it, whose checks then go
        // on with the status of an earlier run.
        ASSERT_TRUE(textual ? manager.StartAcqusitionTextualData(Harness::RunCase())
                            : manager.StartAcqusitionAllData(Harness::RunCase()));
        ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
        // The running state must already be cleared when the completion arrives, so that the next
        // run can start straight away.
        EXPECT_FALSE(manager.IsAcquisitionRunning());
    }

    Acquisition::AcquisitionManager manager;
    ScriptedView examiner;
    SignalLog emitted { manager };
    PluginManager::Status status;
};

// Puts a status on one line as code, error, action and advice, such as "2 E/A/V", so that one
// comparison covers all four.
std::string Texts(const PluginManager::Status& status)
{
    return std::to_string(status.code) + " " + QString::fromStdU16String(status.GetError()).toStdString() + "/"
        + QString::fromStdU16String(status.GetAction()).toStdString() + "/"
        + QString::fromStdU16String(status.GetAdvice()).toStdString();
}

// The content types overlap as bits: 48 is 16 + 32, and 17 is 16 + 1. The last feature has -1,
// which marks it as not shown.
const char* const MixedContent = R"({ "pluginId": 3, "features": [
    { "name": "Pictures", "contentType": 16 }, { "name": "Videos", "contentType": 32 }, { "name": "Both", "contentType": 48 },
    { "name": "Photo notes", "contentType": 17 }, { "name": "Contacts", "contentType": 1 }, { "name": "Hidden", "contentType": -1 } ] })";

// A feature is left out as soon as its type contains 16 or 32, so "Photo notes" with 17 goes too,
// although it also has the bit of "Contacts". The numbers in "acquired" count the features that
// are kept: "Contacts" is fifth in the script and is reported as 0.
TEST_F(AcquisitionThreadTest, TextualModeLeavesPicturesAndMultimediaOut)
{
    Acquire(MixedContent, true);
    EXPECT_EQ(emitted.lines,
        (Lines { "found Contacts", "content found 1", "about to start 3", "properties", "acquired 0", "content acquired 1" }));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
}

// Features are announced in the order of the script, content types in ascending order. The feature
// with type -1 appears in neither list.
TEST_F(AcquisitionThreadTest, AllDataModeKeepsEveryShownFeature)
{
    Acquire(MixedContent);
    const Lines expectedStart { "found Pictures", "found Videos", "found Both", "found Photo notes", "found Contacts",
        "content found 1", "content found 16", "content found 17", "content found 32", "content found 48", "about to start 3",
        "properties" };
    // Guards the range below, which would run past the end of a shorter log.
    ASSERT_GE(emitted.lines.size(), expectedStart.size());
    EXPECT_EQ(Lines(emitted.lines.begin(), emitted.lines.begin() + expectedStart.size()), expectedStart);
    EXPECT_EQ(std::count(emitted.lines.begin(), emitted.lines.end(), "found Hidden"), 0);
}

// Type 7 belongs to the first and the third feature, so it is done after the third, while type 3
// is done right after the second. Types are compared as whole numbers: 3 and 7 share bits and are
// still kept apart. Each type is announced once.
TEST_F(AcquisitionThreadTest, AContentTypeIsDoneAfterItsLastFeature)
{
    Acquire(R"({ "pluginId": 3, "features": [ { "name": "A", "contentType": 7 }, { "name": "B", "contentType": 3 },
        { "name": "C", "contentType": 7 } ] })");
    EXPECT_EQ(emitted.lines,
        (Lines { "found A", "found B", "found C", "content found 3", "content found 7", "about to start 3", "properties",
            "acquired 0", "acquired 1", "content acquired 3", "acquired 2", "content acquired 7" }));
}

// An exception with code 0, a runtime error and an exception of a foreign type are treated alike
// inside a feature: it counts as failed, its content type is still done, and the next feature
// runs. The status keeps code 0, and its texts tell that there were errors.
TEST_F(AcquisitionThreadTest, AFeatureFailingWithCodeZeroLetsTheNextOneRun)
{
    for (const char* failure : { R"({ "kind": "exception", "code": 0 })", R"({ "kind": "runtimeError", "message": "odd" })",
             R"({ "kind": "foreign" })" }) {
        // The log holds the lines of the earlier runs, so it is emptied for each kind of failure.
        emitted.lines.clear();
        Acquire(std::string(
                    R"({ "pluginId": 3, "features": [ { "name": "A", "contentType": 1, "steps": [ { "step": "fail", "failure": )")
            + failure + R"( } ] }, { "name": "B", "contentType": 2 } ] })");
        EXPECT_EQ(Lines(emitted.lines.end() - 4, emitted.lines.end()),
            (Lines { "failed 0", "content acquired 1", "acquired 1", "content acquired 2" }))
            << failure;
        EXPECT_EQ(Texts(status), "0 Acquisition.Completed.ErrorText/Acquisition.Completed.WithErrors/Plugin.Advice.SendLogs")
            << failure;
    }
}

// A code other than 0 ends the run at that feature, and the status takes over the code and texts
// of the exception. The types of the skipped features are still reported as done, so a receiver
// that waits for each announced type is not left waiting.
TEST_F(AcquisitionThreadTest, AFeatureFailingWithCodeTwoStopsButEveryTypeIsStillDone)
{
    Acquire(R"({ "pluginId": 3, "features": [
        { "name": "A", "contentType": 1, "steps": [ { "step": "fail", "failure": { "kind": "exception", "code": 2, "error": "E", "action": "A", "advice": "V" } } ] },
        { "name": "B", "contentType": 2, "steps": [ { "step": "message", "text": "never" } ] }, { "name": "C", "contentType": 4 } ] })");
    // Skips the eight lines before the first feature: three "found", three "content found", "about
    // to start" and "properties".
    EXPECT_EQ(Lines(emitted.lines.begin() + 8, emitted.lines.end()),
        (Lines { "failed 0", "content acquired 1", "content acquired 2", "content acquired 4" }));
    EXPECT_EQ(Texts(status), "2 E/A/V");
    // The second feature would have shown its message had it been run.
    EXPECT_TRUE(examiner.Calls().isEmpty());
}

// Declining the options ends the run before the plug-in connects. Neither the connect message nor
// the log line about connecting may appear, and the session is freed all the same.
TEST_F(AcquisitionThreadTest, DeclinedQuestionsAbortBeforeConnecting)
{
    TestLog log("acquisition-declined");
    examiner.AnswerOptions({ false, {} });
    Acquire(R"({ "pluginId": 3, "preAcquisition": { "title": "T", "options": [ { "key": "k" } ] },
        "connect": [ { "step": "message", "text": "connecting" } ], "features": [ { "name": "A", "contentType": 1 } ] })");
    EXPECT_EQ(examiner.Calls(), (QStringList { "options T||1" }));
    EXPECT_EQ(Texts(status), "1 Acquisition has been aborted/Plugin.Action.Acquisition/None");
    EXPECT_EQ(log.Count("Throw AbortException"), 1u);
    EXPECT_EQ(log.Count("Connecting..."), 0u);
    EXPECT_EQ(Harness::LastRecord().sessionsFreed, 1);
}

TEST_F(AcquisitionThreadTest, AnsweredOptionsAddTheirFeatures)
{
    // One answer for each option, in their order. The third is 0, which declines the optional one,
    // so its feature with type 64 is not added. The second is accepted but has no feature to add.
    examiner.AnswerOptions({ true, { 2, 2, 0 } });
    Acquire(R"({ "pluginId": 3, "preAcquisition": { "title": "T", "shortDescription": "S", "options": [
        { "key": "with feature", "feature": { "name": "Deleted", "contentType": 128 } },
        { "key": "without feature" },
        { "key": "declined", "optional": true, "feature": { "name": "Declined", "contentType": 64 } } ] },
        "features": [ { "name": "A", "contentType": 1 } ] })");
    EXPECT_EQ(examiner.Calls(), (QStringList { "options T|S|3" }));
    // Added features come after the scenario's own. A declined feature that was added by mistake
    // would show up as the third line.
    EXPECT_EQ(Lines(emitted.lines.begin(), emitted.lines.begin() + 4),
        (Lines { "found A", "found Deleted", "content found 1", "content found 128" }));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
}

// The same failure gets different texts depending on where it happens: while connecting it asks
// for the cable to be checked, within a feature for the connection. In both cases the disconnect
// steps still run, which their message shows, and the content type is still reported as done, even
// when the feature was not reached.
TEST_F(AcquisitionThreadTest, ABrokenConnectionStillDisconnectsAndSaysWhereItBroke)
{
    const char broken[] = R"([ { "step": "fail", "failure": { "kind": "brokenConnection" } } ])";
    const struct {
        const char* where;
        std::string connect;
        std::string featureSteps;
        const char* status;
    } cases[] = {
        { "connecting", broken, "[]", "3 Plugin.Error.Connection/Plugin.Action.Connect/Plugin.Advice.CheckCable" },
        { "in a feature", "[]", broken,
            "3 Plugin.Error.ConnectionBroken/Plugin.Action.Acquisition/Plugin.Advice.CheckConnection" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int callsBefore = examiner.Calls().size();
        Acquire(R"({ "pluginId": 3, "connect": )" + c.connect
            + R"(, "disconnect": [ { "step": "message", "caption": "C", "text": "disconnecting" } ],
            "features": [ { "name": "A", "contentType": 1, "steps": )"
            + c.featureSteps + " } ] }");
        EXPECT_EQ(Texts(status), c.status);
        // The view keeps the calls of both runs, so only those added by this one are compared.
        EXPECT_EQ(examiner.Calls().mid(callsBefore), (QStringList { "message C|disconnecting|0" }));
        EXPECT_EQ(emitted.lines.back(), "content acquired 1");
    }
}

// While connecting, a runtime error or a foreign exception ends the run with code 3, whereas
// inside a feature the same two are passed over with code 0. An exception of the plug-in keeps its
// own code and texts, even with code 0. An I/O failure has texts of its own, which point to the
// free space.
TEST_F(AcquisitionThreadTest, FailuresOutsideTheFeaturesEndInTheirStatus)
{
    struct Case {
        const char* failure;
        const char* status;
    };
    const Case cases[] = {
        { R"({ "kind": "runtimeError", "message": "no device" })",
            "3 Plugin.Error.Connection/Plugin.Action.Connect/Plugin.Advice.CheckCable" },
        { R"({ "kind": "foreign" })", "3 Plugin.Error.Connection/Plugin.Action.Connect/Plugin.Advice.CheckCable" },
        { R"({ "kind": "exception", "code": 0, "error": "E", "action": "A", "advice": "V" })", "0 E/A/V" },
        { R"({ "kind": "io", "message": "full" })",
            "3 Plugin.Error.IOError/Plugin.Action.SavingData/Plugin.Advice.CheckFreeSpace" },
    };
    for (const Case& c : cases) {
        Acquire(std::string(R"({ "pluginId": 3, "connect": [ { "step": "fail", "failure": )") + c.failure + " } ] }");
        EXPECT_EQ(Texts(status), c.status) << c.failure;
        // Acquire sets the script again and so resets the record, which is why the count is 1
        // after each case and does not add up.
        EXPECT_EQ(Harness::LastRecord().sessionsFreed, 1) << c.failure;
    }
}

// Tree writes stay in the host's record, nested as the scenario has them. Progress, total progress
// and the cancel switch go both ways, to the host and through the manager to its signals, so they
// are checked in both places.
TEST_F(AcquisitionThreadTest, TheDevicesPropertiesAndTreeReachTheHost)
{
    Acquire(
        R"({ "pluginId": 3, "properties": [ { "name": "IMEI", "value": "35" } ], "features": [ { "name": "A", "contentType": 1, "steps": [
        { "step": "folder", "name": "F", "steps": [ { "step": "binary", "name": "b", "size": 1000, "seed": 7 } ] },
        { "step": "progress", "value": 50, "text": "half" }, { "step": "totalProgress", "value": 80 }, { "step": "enableCancel", "enabled": false } ] } ] })");
    EXPECT_EQ(Harness::LastRecord().hostCalls,
        (Lines { "properties IMEI=35", "open F", "binary b 1000 1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070",
            "close", "progress 50 half//", "total 80", "cancel off" }));
    EXPECT_NE(std::find(emitted.lines.begin(), emitted.lines.end(), "progress 50 half"), emitted.lines.end());
    EXPECT_NE(std::find(emitted.lines.begin(), emitted.lines.end(), "total 80"), emitted.lines.end());
    EXPECT_NE(std::find(emitted.lines.begin(), emitted.lines.end(), "cancel off"), emitted.lines.end());
}

TEST_F(AcquisitionThreadTest, QuestionsTravelToTheExaminerAndBack)
{
    // The first PIN is wrong on purpose: the plug-in asks again and the number of tries left falls
    // from 3 to 2. The other answers match what the scenario expects.
    examiner.AnswerPin(QStringLiteral("1111"));
    examiner.AnswerPin(QStringLiteral("1234"));
    examiner.AnswerPuk(ScriptedView::PukAnswer { "0000", "87654321" });
    examiner.AnswerPassword(QStringLiteral("secret"));
    examiner.AnswerFreeSpace(1);
    Acquire(
        R"({ "pluginId": 3, "connect": [ { "step": "pin", "expect": "1234" }, { "step": "puk", "expectPuk": "87654321", "expectPin": "0000" },
        { "step": "password", "info": "Backup", "expect": "secret" }, { "step": "freeSpace", "bytes": 4096 } ] })");
    EXPECT_EQ(examiner.Calls(), (QStringList { "pin 3", "pin 2", "puk 3", "password Backup 0", "free 4096 /cases/case.fdb" }));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);

    // The answer 0 means that there is not enough space, and the run ends with the I/O status
    // instead of going on.
    examiner.AnswerFreeSpace(0);
    Acquire(R"({ "pluginId": 3, "connect": [ { "step": "freeSpace", "bytes": 1 } ] })");
    EXPECT_EQ(Texts(status), "3 Plugin.Error.IOError/Plugin.Action.SavingData/Plugin.Advice.CheckFreeSpace");
}

// Without a scripted answer the view cancels. The two tries that are left are not used, because a
// cancel aborts the run and is not taken as a wrong PIN.
TEST_F(AcquisitionThreadTest, ACancelledPinAbortsTheRun)
{
    Acquire(R"({ "pluginId": 3, "connect": [ { "step": "pin" } ], "features": [ { "name": "A", "contentType": 1 } ] })");
    EXPECT_EQ(examiner.Calls(), (QStringList { "pin 3" }));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Aborted);
    EXPECT_FALSE(manager.IsAcquisitionRunning());
}

TEST_F(AcquisitionThreadTest, ARunWithoutSessionOrPluginFails)
{
    struct Case {
        bool makeSession;
        bool makeBaseSession;
        const char* logged;
        int freed;
    };
    // The final status is the same in all three cases, so the log line and the number of freed
    // sessions tell them apart. No plug-in is made in any of them, but the first two fail earlier,
    // at the session.
    const Case cases[] = {
        { false, false, "Session was not created.", 0 },
        // A session of the wrong kind is not used, but it is released.
        { true, true, "Session was not created.", 1 },
        { true, false, "Plugin instance was not created.", 1 },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the count covers the lines of this case alone.
        TestLog log("acquisition-no-session");
        Harness::Script script;
        script.scenario = Harness::ParseScenario(R"({ "pluginId": 3 })");
        script.makeSession = c.makeSession;
        script.makeBaseSession = c.makeBaseSession;
        script.makePlugin = false;
        Harness::SetScript(script);
        manager.slotDeviceSelected(Harness::Device(3));
        ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
        ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
        EXPECT_EQ(Texts(status), "3 Plugin.Error.Initialize/Plugin.Action.Acquisition/Plugin.Advice.SendLogs") << c.logged;
        EXPECT_EQ(log.Count(c.logged), 1u) << c.logged;
        EXPECT_EQ(Harness::LastRecord().sessionsFreed, c.freed) << c.logged;
    }
}

// No device is selected, yet the start is accepted: the lack is found during the run and reported
// through its completion, unlike a missing case, which the start itself refuses. The default
// script would make a session, so the zero shows that the run ended before asking for one.
TEST_F(AcquisitionThreadTest, ADeviceWithoutPluginIsNotAcquired)
{
    TestLog log("acquisition-no-plugin");
    Harness::SetScript(Harness::Script());
    ASSERT_TRUE(manager.StartAcqusitionAllData(Harness::RunCase()));
    ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
    EXPECT_EQ(log.Count("Acquisition was not proper initialized."), 1u);
    EXPECT_EQ(Harness::LastRecord().sessionsMade, 0);
    EXPECT_EQ(status.code, PluginManager::StatusCode::Error);
}

} // namespace
