/*
 * Drives the scenario plug-in through its contract as a program would: connect, acquire the
 * features, disconnect. PluginUnderTest joins a plug-in with a default scenario to a recording
 * host, and the tests read the order of play from the recorded calls. A reader passed to the
 * plug-in can replace the default scenario by one read from the path of the connection. The last
 * test calls that reader directly, to tell "not a scenario" from "a wrong scenario".
 */
#include "plugins/scenario/ScenarioPlugin.h"
#include "pluginmanager/contract/ConnectionInfo.h"
#include "pluginmanager/contract/Session.h"
#include "plugins/scenario/DeviceScenario.h"
#include "plugins/scenario/ScenarioParser.h"
#include "tests/plugins/RecordingHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using Calls = std::vector<std::string>;

// The version the session presents to the plug-in; its other two arguments are null.
const int32_t HostVersion[4] = { 1, 0, 0, 1 };

// The step lists hold one totalProgress each, with a value of their own, so a line in the log
// tells which list was played: 1 the question's feature, 2 connect, 3 disconnect, 4 Contacts, 5
// Calls.
const char* const DefaultScenario = R"({ "pluginId": 20, "properties": [ { "name": "Model", "value": "default" } ],
    "preAcquisition": { "title": "T", "shortDescription": "S", "options": [
        { "key": "deleted", "feature": { "name": "Deleted", "contentType": 128, "steps": [ { "step": "totalProgress", "value": 1 } ] } },
        { "key": "plain", "optional": false } ] },
    "connect": [ { "step": "totalProgress", "value": 2 } ], "disconnect": [ { "step": "totalProgress", "value": 3 } ],
    "features": [ { "name": "Contacts", "contentType": 1, "steps": [ { "step": "totalProgress", "value": 4 } ] },
                  { "name": "Calls", "contentType": 4, "steps": [ { "step": "totalProgress", "value": 5 } ] } ] })";

struct PluginUnderTest {
    // Without a reader the plug-in plays DefaultScenario whatever the path. The host is handed
    // over in a unique_ptr, and the plain pointer is kept only to read the calls.
    PluginUnderTest(Scenario::ScenarioPlugin::DeviceScenarioReader reader = {})
        : host(new RecordingHost)
        , plugin(Scenario::Parse(DefaultScenario), std::unique_ptr<Scenario::IScenarioHost>(host), std::move(reader))
    {
    }

    // Connects to the device at path, then plays the properties, every feature and the disconnect.
    void AcquireAll(const std::u16string& path)
    {
        PluginManager::ConnectionInfo connection(PluginManager::ConnectionInfo::ByName, u"device", path);
        // Comes first, because the connection holds the path by which the reader finds the
        // device's own scenario. The features acquired below then play the steps of that scenario.
        plugin.Connect(&session, &connection);
        plugin.GetPropertiesFeature()->Acquire(&session);
        for (PluginManager::IFeature* feature : plugin.GetFeatures(&session))
            feature->Acquire(&session);
        // Takes for granted that the first question has a feature, as "deleted" has in
        // DefaultScenario. A default scenario without one would make this a null dereference.
        plugin.GetPreAcquisitionOptions(&session)->questions[0].feature->Acquire(&session);
        plugin.Disconnect(&session);
    }

    PluginManager::Session session { HostVersion, nullptr, nullptr };
    // Owned by the plug-in, so not to be deleted here or used after the plug-in is gone. Declared
    // before plugin because members are initialized in this order and the plug-in's constructor
    // needs the pointer.
    RecordingHost* host;
    Scenario::ScenarioPlugin plugin;
};

TEST(ScenarioPluginTest, OffersTheFeaturesAndQuestionsOfItsScenario)
{
    PluginUnderTest tested;
    const std::vector<PluginManager::IFeature*> features = tested.plugin.GetFeatures(&tested.session);
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[1]->GetName(), u"Calls");
    EXPECT_EQ(features[1]->GetContentType(), 4);
    EXPECT_EQ(tested.plugin.GetPropertiesFeature()->GetContentType(), PluginManager::IFeature::NoContentType);

    PluginManager::PreAcquisitionOptions* options = tested.plugin.GetPreAcquisitionOptions(&tested.session);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title, u"T");
    ASSERT_EQ(options->questions.size(), 2u);
    EXPECT_EQ(std::u16string(options->questions[0].key), u"deleted");
    // The question does not say "optional" and so is optional; the second one says false and
    // becomes required.
    EXPECT_EQ(options->questions[0].state, PluginManager::QuestionOptional);
    ASSERT_NE(options->questions[0].feature, nullptr);
    EXPECT_EQ(options->questions[0].feature->GetContentType(), 128);
    EXPECT_EQ(options->questions[1].state, PluginManager::QuestionRequired);
    EXPECT_EQ(options->questions[1].feature, nullptr);

    tested.AcquireAll(u"/dev/not-a-scenario");
    // The question's feature shows as "total 1" after 4 and 5 only because AcquireAll plays it
    // after the features.
    EXPECT_EQ(tested.host->calls, (Calls { "total 2", "properties Model=default", "total 4", "total 5", "total 1", "total 3" }));
}

TEST(ScenarioPluginTest, ASimulatedDevicesFilePlaysItsOwnSteps)
{
    TempFolder folder;
    const QString path = folder.File("phone.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file replaces the default scenario as a whole: it has no disconnect list, so the
    // default's "total 3" must not appear, nor "total 4" for Contacts. Calls has content type 2
    // here but 4 in the default scenario, which shows whose category the grid takes.
    file.write(R"({ "pluginId": 20, "properties": [ { "name": "Model", "value": "file" } ],
        "connect": [ { "step": "totalProgress", "value": 20 } ],
        "features": [ { "name": "Calls", "contentType": 2, "steps": [ { "step": "totalProgress", "value": 50 },
                        { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "rows": [] } ] },
                      { "name": "Deleted", "contentType": 128, "steps": [ { "step": "totalProgress", "value": 10 } ] },
                      { "name": "Unknown to the plug-in", "contentType": 2, "steps": [ { "step": "totalProgress", "value": 99 } ] } ] })");
    file.close();

    PluginUnderTest tested(
        [](const PluginManager::ConnectionInfo& connection) { return Scenario::ReadDeviceScenario(connection, 20); });
    tested.AcquireAll(path.toStdU16String());
    // A feature the file does not name acquires nothing; one the plug-in does not offer is never acquired. A grid
    // lands in the category of the file's feature, whatever the plug-in announced.
    EXPECT_EQ(tested.host->calls, (Calls { "total 20", "properties Model=file", "total 50", "grid G 1x0 type 2", "total 10" }));
}

TEST(ScenarioPluginTest, DeviceScenarioFilesAreCheckedAgainstThePlugin)
{
    TempFolder folder;
    auto connection = [](const QString& path) {
        return PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"device", path.toStdU16String());
    };
    // The QFile is closed when the lambda returns, so the text is on disk before the file is read
    // back.
    auto write = [&](const char* name, const char* text) {
        QFile file(folder.File(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    };
    write("other.json", R"({ "pluginId": 3 })");
    write("broken.json", "{");
    write("good.json", R"({ "pluginId": 20, "deviceName": "Good" })");

    // Null means that the path holds no scenario, so the plug-in can go on with its default. A
    // file that is there but broken, or made for another plug-in id (3 instead of 20), throws
    // instead.
    EXPECT_EQ(Scenario::ReadDeviceScenario(connection("/dev/sg1"), 20), nullptr);
    EXPECT_EQ(Scenario::ReadDeviceScenario(connection(folder.File("missing.json")), 20), nullptr);
    EXPECT_THROW(Scenario::ReadDeviceScenario(connection(folder.File("other.json")), 20), Scenario::FormatError);
    EXPECT_THROW(Scenario::ReadDeviceScenario(connection(folder.File("broken.json")), 20), Scenario::FormatError);
    const std::unique_ptr<Scenario::Scenario> good = Scenario::ReadDeviceScenario(connection(folder.File("good.json")), 20);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->deviceName, u"Good");
}

} // namespace
