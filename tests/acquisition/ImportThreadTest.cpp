/*
 * Runs whole imports through the acquisition manager against a scripted plug-in loader and checks
 * what comes out. A test fills a script, Import starts the run and waits for its completion, and
 * the results are then read from three places: the signals collected in emitted, the calls the
 * loader recorded, and the final status. The script has to be set before the run starts.
 */
#include "acquisition/AcquisitionManager.h"
#include "tests/acquisition/AcquisitionHarness.h"
#include "tests/acquisition/SignalLog.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class ImportThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        Harness::InstallScriptedLoader();
    }

    void Import(const Harness::Script& script, int pluginId = 8198)
    {
        Harness::SetScript(script);
        ASSERT_TRUE(manager.StartImportAllData("/data/backup", Harness::RunCase(), pluginId));
        ASSERT_TRUE(Harness::WaitForCompletion(manager, &status));
    }

    // Joins the status into "code error/action/advice", so one comparison covers the code and all
    // three texts.
    std::string Texts() const
    {
        return std::to_string(status.code) + " " + QString::fromStdU16String(status.GetError()).toStdString() + "/"
            + QString::fromStdU16String(status.GetAction()).toStdString() + "/"
            + QString::fromStdU16String(status.GetAdvice()).toStdString();
    }

    Acquisition::AcquisitionManager manager;
    // Built on manager, so it is declared after it and destroyed before it.
    SignalLog emitted { manager };
    PluginManager::Status status;
};

// An import has no feature list of its own, so the run reports a single one named Import, between
// the found and acquired signals for the script's content type.
TEST_F(ImportThreadTest, ASuccessfulImportReportsOneFeatureInOrder)
{
    Harness::Script script;
    script.importContentType = 5;
    Import(script);
    EXPECT_EQ(emitted.lines, (Lines { "content found 5", "found Import", "properties", "content acquired 5" }));
    EXPECT_EQ(Harness::LastRecord().importCalls, (Lines { "initialize", "import /data/backup", "deinitialize" }));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
}

TEST_F(ImportThreadTest, AFailedInitialisationFreesTheSessionAndFails)
{
    TestLog log("import-initialize");
    Harness::Script script;
    script.initializeResult = 1;
    script.importContentType = 9;
    Import(script);
    EXPECT_EQ(log.Count("Plugin was not initialized"), 1u);
    // The acquired signal comes even though nothing was imported, while the found signals and the
    // properties are missing. The session that was made is still freed.
    EXPECT_EQ(emitted.lines, (Lines { "content acquired 9" }));
    EXPECT_EQ(Harness::LastRecord().sessionsFreed, 1);
    EXPECT_EQ(Texts(), "3 Plugin.Error.Initialize/Plugin.Action.Acquisition/Plugin.Advice.SendLogs");
}

TEST_F(ImportThreadTest, AFailedImportCarriesThePluginsRecord)
{
    Harness::Script script;
    script.importResult = 1;
    script.recordImportFailure = true;
    Import(script);
    EXPECT_EQ(Texts(), "2 Plugin.Import.WrongPassword/Plugin.Action.Parsing/Plugin.Import.TryRenterPassword");
    // After a failed import the plug-in is not deinitialised: the recorded calls end with the
    // import itself.
    EXPECT_EQ(Harness::LastRecord().importCalls, (Lines { "initialize", "import /data/backup" }));

    // Without a record of its own, the failure still is one.
    script.recordImportFailure = false;
    // The same manager runs a second import, and the status is replaced. With no record from the
    // plug-in, the texts are those of a failed initialisation.
    Import(script);
    EXPECT_EQ(Texts(), "3 Plugin.Error.Initialize/Plugin.Action.Acquisition/Plugin.Advice.SendLogs");
}

TEST_F(ImportThreadTest, AFailingDeinitialisationIsOnlyLogged)
{
    TestLog log("import-deinitialize");
    Harness::Script script;
    // The import itself has succeeded by then, so the failure leaves a log line and the status
    // stays Successful.
    script.deinitializeResult = 1;
    Import(script);
    EXPECT_EQ(log.Count("Deinitialize failed"), 1u);
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
}

TEST_F(ImportThreadTest, AnEmptyImportIsReported)
{
    Harness::Script script;
    script.reportCaseIsEmpty = true;
    Import(script);
    // Just this signal is counted, so the others may come in any order around it.
    EXPECT_EQ(std::count(emitted.lines.begin(), emitted.lines.end(), "case is empty"), 1);
}

TEST_F(ImportThreadTest, NoPluginIdentifierMakesNoSession)
{
    TestLog log("import-no-plugin");
    // With identifier 0 the start is still accepted and the run completes; the error shows in the
    // status, and no session is made.
    Import(Harness::Script(), 0);
    EXPECT_EQ(log.Count("Acquisition was not proper initialized."), 1u);
    EXPECT_EQ(Harness::LastRecord().sessionsMade, 0);
    EXPECT_EQ(status.code, PluginManager::StatusCode::Error);
}

} // namespace
