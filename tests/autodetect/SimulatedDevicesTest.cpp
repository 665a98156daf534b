#include "autodetect/SimulatedDevices.h"
#include "autodetect/linux/FolderWatch.h"
#include "platform/text/Utf16.h"
#include "tests/autodetect/RecordingCollector.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path) << content;
}

// The changes the watch reports within a few seconds, once `count` have come.
std::vector<Autodetect::FolderWatch::Change> WaitForChanges(Autodetect::FolderWatch& watch, size_t count)
{
    std::vector<Autodetect::FolderWatch::Change> changes;
    for (int round = 0; round < 50 && changes.size() < count; ++round) {
        pollfd descriptor{watch.Descriptor(), POLLIN, 0};
        if (::poll(&descriptor, 1, 100) > 0) {
            const auto more = watch.ReadChanges();
            changes.insert(changes.end(), more.begin(), more.end());
        }
    }
    return changes;
}

} // namespace

TEST(SimulatedDevicesTest, ScenarioFileGivesItsDevice)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("Phone.json");
    WriteFile(path, R"({"pluginId": 37, "deviceName": "Simulated iPhone", "tree": []})");

    const auto device = Autodetect::Connection::ReadSimulatedDevice(path);

    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetPluginId(), 37);
    EXPECT_EQ(device->GetName(), u"Simulated iPhone");
    EXPECT_EQ(device->GetPath(), Autodetect::DeviceKey(Platform::Utf8ToUtf16(path)));
    EXPECT_EQ(device->GetConnectionInfo(),
              PluginManager::ConnectionInfo(0, u"Simulated iPhone", Platform::Utf8ToUtf16(path)));
}

TEST(SimulatedDevicesTest, NamelessScenarioIsNamedAfterItsFile)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("Garmin unit.json");
    WriteFile(path, R"({"pluginId": 28})");
    const auto device = Autodetect::Connection::ReadSimulatedDevice(path);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetName(), u"Garmin unit");
}

TEST(SimulatedDevicesTest, UnusableScenariosGiveNoDevice)
{
    TempFolder folder;
    const char* contents[] = {
        "",
        "{ not json",
        "[37]",
        R"({"deviceName": "no identifier"})",
        R"({"pluginId": "37"})",
        R"({"pluginId": 37.5})",
        R"({"pluginId": 4294967296})",
    };
    for (const char* content : contents) {
        const std::string path = folder.FileUtf8("scenario.json");
        WriteFile(path, content);
        EXPECT_FALSE(Autodetect::Connection::ReadSimulatedDevice(path)) << content;
    }
    EXPECT_FALSE(Autodetect::Connection::ReadSimulatedDevice(folder.FileUtf8("missing.json")));
}

TEST(SimulatedDevicesTest, StartUpScanReportsScenarioFilesOnly)
{
    TempFolder folder;
    WriteFile(folder.FileUtf8("b.json"), R"({"pluginId": 3})");
    WriteFile(folder.FileUtf8("a.json"), R"({"pluginId": 37})");
    WriteFile(folder.FileUtf8(".a.json.swp"), R"({"pluginId": 20})");
    WriteFile(folder.FileUtf8(".hidden.json"), R"({"pluginId": 20})");
    WriteFile(folder.FileUtf8("notes.txt"), R"({"pluginId": 20})");
    std::filesystem::create_directory(folder.FileUtf8("folder.json"));
    RecordingCollector collector;
    Autodetect::Connection::SimulatedDeviceEnumerator enumerator(&collector, folder.Path().toStdString());

    enumerator.Collect(Autodetect::DeviceInfo());

    const auto found = collector.FoundDevices();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(folder.FileUtf8("a.json")));
    EXPECT_EQ(found[1].GetPluginId(), 3);

    // A folder that does not exist holds no devices.
    Autodetect::Connection::SimulatedDeviceEnumerator missing(&collector, folder.FileUtf8("none"));
    missing.Collect(Autodetect::DeviceInfo());
    EXPECT_EQ(collector.FoundDevices().size(), 2u);
}

TEST(FolderWatchTest, ReportsFilesWrittenMovedAndRemoved)
{
    TempFolder folder;
    const std::string watched = folder.FileUtf8("devices");
    Autodetect::FolderWatch watch(watched);  // creates the folder
    EXPECT_TRUE(watch.ReadChanges().empty());

    WriteFile(watched + "/phone.json", "{}");
    WriteFile(folder.FileUtf8("outside.json"), "{}");
    std::rename(folder.FileUtf8("outside.json").c_str(), (watched + "/moved.json").c_str());
    std::filesystem::create_directory(watched + "/sub");
    std::remove((watched + "/phone.json").c_str());
    std::rename((watched + "/moved.json").c_str(), folder.FileUtf8("away.json").c_str());

    using Change = Autodetect::FolderWatch::Change;
    EXPECT_EQ(WaitForChanges(watch, 4), (std::vector<Change>{{true, watched + "/phone.json"},
                                                             {true, watched + "/moved.json"},
                                                             {false, watched + "/phone.json"},
                                                             {false, watched + "/moved.json"}}));
}

TEST(FolderWatchTest, UnwatchableFolderThrows)
{
    TempFolder folder;
    WriteFile(folder.FileUtf8("file"), "");
    EXPECT_THROW(Autodetect::FolderWatch(folder.FileUtf8("file")), std::runtime_error);
}

TEST(SimulatedDevicesTest, RewrittenScenarioReplacesItsDevice)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("phone.json");
    RecordingCollector collector;
    Autodetect::Connection::SimulatedDeviceEnumerator enumerator(&collector, folder.Path().toStdString());

    WriteFile(path, R"({"pluginId": 37})");
    enumerator.OnScenarioArrival(path);
    WriteFile(path, R"({"deviceName": "no identifier"})");
    enumerator.OnScenarioArrival(path);

    ASSERT_EQ(collector.FoundDevices().size(), 1u);
    EXPECT_EQ(collector.LostPaths(), (std::vector<std::u16string>{Platform::Utf8ToUtf16(path), Platform::Utf8ToUtf16(path)}));
}
