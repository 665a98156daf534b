/*
 * Checks how scenario files become simulated devices and how a folder is watched for them. The
 * tests write real files into a temporary folder, then read one file directly, drive a
 * SimulatedDeviceEnumerator or poll a FolderWatch. What happened is seen in a RecordingCollector,
 * in the returned changes or in counted log lines. Arrivals and removals reach the enumerator by
 * direct calls and not through a watch, so only the tests with a FolderWatch have to wait.
 */
#include "autodetect/SimulatedDevices.h"
#include "autodetect/DeviceChange.h"
#include "autodetect/linux/FolderWatch.h"
#include "platform/text/Utf16.h"
#include "pluginmanager/contract/ConnectionInfo.h"
#include "plugins/scenario/DeviceScenario.h"
#include "plugins/scenario/ScenarioParser.h"
#include "tests/autodetect/RecordingCollector.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream is flushed and closed at the end of this statement, so the caller can
    // read the file, or expect the watch to report it, straight away. An existing file is
    // truncated first.
    std::ofstream(path) << content;
}

// The changes the watch reports within a few seconds, once `count` have come.
std::vector<Autodetect::FolderWatch::Change> WaitForChanges(Autodetect::FolderWatch& watch, size_t count)
{
    std::vector<Autodetect::FolderWatch::Change> changes;
    // Each round waits at most 100 ms, so 50 rounds give up after about five seconds. The list is
    // then shorter than `count`, and the caller's comparison fails instead of hanging.
    for (int round = 0; round < 50 && changes.size() < count; ++round) {
        pollfd descriptor { watch.Descriptor(), POLLIN, 0 };
        if (::poll(&descriptor, 1, 100) > 0) {
            // One read can return several changes, so the result may hold more than `count`.
            const auto more = watch.ReadChanges();
            changes.insert(changes.end(), more.begin(), more.end());
        }
    }
    return changes;
}

// A scenario of exactly `size` bytes that names plug-in 37.
std::string ScenarioOfSize(size_t size)
{
    const std::string head = R"({"pluginId": 37, "padding": ")";
    const std::string tail = "\"}";
    // The head takes 29 bytes and the tail 2, so a size of 100 gets 69 padding characters. A size
    // below 31 would wrap the unsigned subtraction around.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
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
    // The device's own path is the key made from the file path, while its connection info holds
    // the path as written.
    EXPECT_EQ(device->GetPath(), Autodetect::DeviceKey(Platform::Utf8ToUtf16(path)));
    EXPECT_EQ(device->GetConnectionInfo(), PluginManager::ConnectionInfo(0, u"Simulated iPhone", Platform::Utf8ToUtf16(path)));
}

TEST(SimulatedDevicesTest, NamelessScenarioIsNamedAfterItsFile)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("Garmin unit.json");
    WriteFile(path, R"({"pluginId": 28})");
    const auto device = Autodetect::Connection::ReadSimulatedDevice(path);
    ASSERT_TRUE(device);
    // Only the extension is dropped; the space in the file name stays.
    EXPECT_EQ(device->GetName(), u"Garmin unit");
}

TEST(SimulatedDevicesTest, UnusableScenariosGiveNoDevice)
{
    TempFolder folder;
    // In order: an empty file, broken JSON, JSON that is not an object, a missing identifier, one
    // given as text, one with a fraction, and 2^32, which is one more than 32 unsigned bits can
    // hold.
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
        // The same file is rewritten in each round, so nothing of the previous content is left.
        const std::string path = folder.FileUtf8("scenario.json");
        WriteFile(path, content);
        EXPECT_FALSE(Autodetect::Connection::ReadSimulatedDevice(path)) << content;
    }
    // A missing file gives an empty result too, not an exception.
    EXPECT_FALSE(Autodetect::Connection::ReadSimulatedDevice(folder.FileUtf8("missing.json")));
}

TEST(SimulatedDevicesTest, StartUpScanReportsScenarioFilesOnly)
{
    TempFolder folder;
    // Written before a.json, although the results are expected in name order: a.json first, then
    // b.json.
    WriteFile(folder.FileUtf8("b.json"), R"({"pluginId": 3})");
    WriteFile(folder.FileUtf8("a.json"), R"({"pluginId": 37})");
    // This file and the next two hold a usable scenario, so only their names can rule them out:
    // two start with a dot and notes.txt has another extension. The directory after them has a
    // fitting name but is no file.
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
    // The collector is shared with the first enumerator, so an unchanged count of two means that
    // the second one added nothing.
    EXPECT_EQ(collector.FoundDevices().size(), 2u);
}

TEST(FolderWatchTest, ReportsFilesWrittenMovedAndRemoved)
{
    TempFolder folder;
    const std::string watched = folder.FileUtf8("devices");
    Autodetect::FolderWatch watch(watched); // creates the folder
    // With nothing to report, the read has to return an empty list instead of blocking.
    EXPECT_TRUE(watch.ReadChanges().empty());

    WriteFile(watched + "/phone.json", "{}");
    // Written beside the watched folder, so it enters only through the rename, as a finished file
    // that is never written inside.
    WriteFile(folder.FileUtf8("outside.json"), "{}");
    std::rename(folder.FileUtf8("outside.json").c_str(), (watched + "/moved.json").c_str());
    // Making a subfolder is no reported change, which is why the steps here yield four changes and
    // not five.
    std::filesystem::create_directory(watched + "/sub");
    std::remove((watched + "/phone.json").c_str());
    std::rename((watched + "/moved.json").c_str(), folder.FileUtf8("away.json").c_str());

    using Change = Autodetect::FolderWatch::Change;
    // The flag is true for an arrival and false for a removal; a move into the folder counts as
    // the first and a move out as the second. Everything was done before this first wait, so the
    // watch also has to keep the changes in the order they happened.
    EXPECT_EQ(WaitForChanges(watch, 4),
        (std::vector<Change> { { true, watched + "/phone.json" }, { true, watched + "/moved.json" },
            { false, watched + "/phone.json" }, { false, watched + "/moved.json" } }));
}

TEST(FolderWatchTest, UnwatchableFolderThrows)
{
    TempFolder folder;
    WriteFile(folder.FileUtf8("file"), "");
    // The path is taken by a regular file, so a folder can be neither created nor watched there.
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
    // The new content is valid JSON without an identifier, so the second arrival can drop the old
    // device but has no new one to report.
    WriteFile(path, R"({"deviceName": "no identifier"})");
    enumerator.OnScenarioArrival(path);

    ASSERT_EQ(collector.FoundDevices().size(), 1u);
    // Each arrival reports its path as lost once, even the first, when no device was known yet.
    // Two arrivals therefore give two losses but only one found device.
    EXPECT_EQ(collector.LostPaths(), (std::vector<std::u16string> { Platform::Utf8ToUtf16(path), Platform::Utf8ToUtf16(path) }));
}

TEST(SimulatedDevicesTest, OnlyRegularFilesUpToTheLimitAreReadAndEveryRefusalNamesTheFile)
{
    TestLog log("simulated-refusals");
    TempFolder folder;
    const std::string fifo = folder.FileUtf8("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string fifoLink = folder.FileUtf8("fifo-link.json");
    // The link shows that the file type is judged by what a link leads to.
    std::filesystem::create_symlink(fifo, fifoLink);
    const std::string dangling = folder.FileUtf8("dangling.json");
    // The target is never created, so the expected reason is the system's own text for a missing
    // file.
    std::filesystem::create_symlink(folder.FileUtf8("nowhere.json"), dangling);
    const std::string directory = folder.FileUtf8("directory.json");
    std::filesystem::create_directory(directory);
    const std::string oversize = folder.FileUtf8("oversize.json");
    // One byte over the limit and otherwise a usable scenario, so the size alone can be the reason
    // for the refusal.
    WriteFile(oversize, ScenarioOfSize(PluginManager::MaxScenarioFileBytes + 1));

    const std::pair<std::string, std::string> refusals[] = {
        { fifo, "not a regular file" },
        { fifoLink, "not a regular file" },
        { directory, "not a regular file" },
        { dangling, "No such file or directory" },
        { oversize, "larger than 1 MiB" },
    };
    for (const auto& [path, reason] : refusals) {
        // A FIFO without a writer would block a plain open for good.
        EXPECT_FALSE(Autodetect::Connection::ReadSimulatedDevice(path)) << path;
        // The path is part of the counted line, so each refusal is matched to its own file, and a
        // count of exactly one rules out both silence and a repeated message.
        EXPECT_EQ(log.CountLinesWith("Simulated device " + path + ": " + reason), 1u) << path;
    }

    // The limit itself is allowed, and a link to a regular file counts as the file, under its own path.
    const std::string largest = folder.FileUtf8("largest.json");
    WriteFile(largest, ScenarioOfSize(PluginManager::MaxScenarioFileBytes));
    const std::string link = folder.FileUtf8("link.json");
    std::filesystem::create_symlink(largest, link);
    for (const std::string& path : { largest, link }) {
        const auto device = Autodetect::Connection::ReadSimulatedDevice(path);
        ASSERT_TRUE(device) << path;
        EXPECT_EQ(device->GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(path));
    }
}

// A file is listed as a device exactly when the plug-in that acquires it plays it: both read with one limit, and
// the plug-in refuses a larger file as a bad scenario, naming the file.
TEST(SimulatedDevicesTest, DetectionListsExactlyTheFilesThePluginPlays)
{
    TempFolder folder;
    const int64_t limit = PluginManager::MaxScenarioFileBytes;
    // The sizes lie on both sides of the limit: 100 bytes and the limit itself must be listed and
    // played, one byte more and twice the limit must be neither.
    for (const int64_t size : { int64_t(100), limit, limit + 1, 2 * limit }) {
        const std::string path = folder.FileUtf8(QStringLiteral("phone-%1.json").arg(size));
        WriteFile(path, ScenarioOfSize(static_cast<size_t>(size)));
        const bool listed = Autodetect::Connection::ReadSimulatedDevice(path).has_value();
        // Stays false when the plug-in throws, so a refusal counts as not played. The handler only
        // checks the wording; an exception of another type is not caught here and fails the test.
        bool played = false;
        try {
            played = Scenario::ReadDeviceScenario(PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"phone",
                                                      Platform::Utf8ToUtf16(path)),
                         37)
                != nullptr;
        } catch (const Scenario::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), path + ": larger than 1 MiB") << size;
        }
        EXPECT_EQ(listed, size <= limit) << size;
        EXPECT_EQ(played, listed) << size;
    }
}

TEST(SimulatedDevicesTest, StartUpAndLiveFilesFollowOneRule)
{
    TempFolder scenarios;
    // The target lies in a folder of its own, so the scanned folder contains just the link and the
    // FIFO.
    const std::string target = scenarios.FileUtf8("target.json");
    WriteFile(target, R"({"pluginId": 28})");
    TempFolder folder;
    const std::string link = folder.FileUtf8("link.json");
    std::filesystem::create_symlink(target, link);
    const std::string fifo = folder.FileUtf8("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    RecordingCollector startUp;
    // The enumerator is a temporary that ends with this statement; its reports stay in the
    // collector.
    Autodetect::Connection::SimulatedDeviceEnumerator(&startUp, folder.Path().toStdString()).Collect(Autodetect::DeviceInfo());
    RecordingCollector live;
    Autodetect::Connection::SimulatedDeviceEnumerator liveEnumerator(&live, folder.Path().toStdString());
    // The live enumerator never scans. It is handed the two entries that the scan had to find by
    // itself, and has to refuse the FIFO in the same way.
    liveEnumerator.OnScenarioArrival(fifo);
    liveEnumerator.OnScenarioArrival(link);

    for (const RecordingCollector* collector : { &startUp, &live }) {
        const auto found = collector->FoundDevices();
        ASSERT_EQ(found.size(), 1u);
        // The device carries the path of the link, not that of its target, while the identifier 28
        // comes from the target's content.
        EXPECT_EQ(found[0].GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(link));
        EXPECT_EQ(found[0].GetPluginId(), 28);
    }
}

TEST(SimulatedDevicesTest, OfTwoNamesThatDifferOnlyInCaseTheSecondIsRefused)
{
    TestLog log("simulated-case-twins");
    TempFolder folder;
    // The three names are separate files only on a file system that tells upper and lower case
    // apart.
    const std::string first = folder.FileUtf8("Phone.json");
    const std::string second = folder.FileUtf8("phone.json");
    const std::string third = folder.FileUtf8("PHONE.json");
    WriteFile(first, R"({"pluginId": 37})");
    WriteFile(second, R"({"pluginId": 3})");
    RecordingCollector collector;
    Autodetect::Connection::SimulatedDeviceEnumerator enumerator(&collector, folder.Path().toStdString());

    // The scan meets both files at once. Phone.json wins, as 'P' sorts before 'p', and phone.json
    // is refused.
    enumerator.Collect(Autodetect::DeviceInfo());
    // PHONE.json would sort before Phone.json, but it comes after the scan, and a device already
    // listed keeps its place.
    WriteFile(third, R"({"pluginId": 20})");
    enumerator.OnScenarioArrival(third);
    // Only the notice of a removal is given; the files stay on disk. Neither twin ever became a
    // device, so neither call may report a loss.
    enumerator.OnScenarioRemoval(second);
    enumerator.OnScenarioRemoval(third);

    // The twins neither replace nor lose the first file's device.
    const auto found = collector.FoundDevices();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(first));
    EXPECT_TRUE(collector.LostPaths().empty());
    // The refusal is logged once for each twin and names the file that holds the place; the later
    // removals add no line.
    for (const std::string& twin : { second, third })
        EXPECT_EQ(
            log.CountLinesWith("Simulated device " + twin + ": refused, its name differs from " + first + " only in case"), 1u);

    // The first file still owns its device after all of this, so its removal is the one that
    // counts.
    enumerator.OnScenarioRemoval(first);
    EXPECT_EQ(collector.LostPaths(), std::vector<std::u16string> { Platform::Utf8ToUtf16(first) });
}

// A link, symbolic or hard (as ln and cp -l make them), appears when it is made, as a written file does once closed.
TEST(FolderWatchTest, ReportsALinkWhenItIsMade)
{
    TempFolder folder;
    const std::string watched = folder.FileUtf8("devices");
    Autodetect::FolderWatch watch(watched);
    // The target lies outside the watched folder, so writing it causes no change there.
    const std::string target = folder.FileUtf8("target.json");
    WriteFile(target, "{}");
    const struct {
        const char* name;
        // The lambdas capture nothing and so convert to this plain function pointer, which also
        // settles the types of their auto parameters.
        void (*make)(const std::filesystem::path& target, const std::filesystem::path& link);
    } links[] = {
        { "symbolic", [](const auto& target, const auto& link) { std::filesystem::create_symlink(target, link); } },
        { "hard", [](const auto& target, const auto& link) { std::filesystem::create_hard_link(target, link); } },
    };
    using Change = Autodetect::FolderWatch::Change;
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        link.make(target, watched + "/link.json");
        EXPECT_EQ(WaitForChanges(watch, 1), (std::vector<Change> { { true, watched + "/link.json" } }));
        // Both rounds use the same name, so the link must be gone, and its removal read, before
        // the next kind is made.
        std::remove((watched + "/link.json").c_str());
        EXPECT_EQ(WaitForChanges(watch, 1), (std::vector<Change> { { false, watched + "/link.json" } }));
    }
}

// A file whose name is not UTF-8 cannot be named by its device's path: it is refused with one log line at start-up,
// when it arrives while the program runs and at the scan on resuming, and its removal is no change.
TEST(SimulatedDevicesTest, ANameThatCannotBeDecodedIsRefusedAliveAndAtEveryScan)
{
    TestLog log("simulated-undecodable");
    TempFolder folder;
    const std::string watched = folder.FileUtf8("devices");
    Autodetect::FolderWatch watch(watched);
    // In UTF-8 the byte E9 opens a sequence of three bytes, which the dot after it cannot
    // continue, so the name does not decode. The expected log line shows the replacement character
    // U+FFFD, bytes EF BF BD, in its place.
    const std::string latin1 = watched + "/caf\xE9.json";
    const std::string logged = "Simulated device " + watched + "/caf\xEF\xBF\xBD.json: refused, its name is not UTF-8";
    RecordingCollector collector;
    Autodetect::Connection::SimulatedDeviceEnumerator enumerator(&collector, watched);

    WriteFile(latin1, R"({"pluginId": 37})");
    const auto arrived = WaitForChanges(watch, 1);
    ASSERT_EQ(arrived.size(), 1u);
    // The watch itself still reports the raw name. The mapping is what drops the change and writes
    // the first log line.
    EXPECT_TRUE(Autodetect::MapSimulatedDeviceChanges(arrived).empty());
    EXPECT_EQ(log.CountLinesWith(logged), 1u);
    // A refused name is not remembered between scans, so each Collect logs it again: the count
    // goes from one to two, then three.
    enumerator.Collect(Autodetect::DeviceInfo());
    EXPECT_EQ(log.CountLinesWith(logged), 2u);
    enumerator.Collect(Autodetect::DeviceInfo());
    EXPECT_EQ(log.CountLinesWith(logged), 3u);
    EXPECT_TRUE(collector.FoundDevices().empty());

    std::remove(latin1.c_str());
    const auto removed = WaitForChanges(watch, 1);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(Autodetect::MapSimulatedDeviceChanges(removed).empty());
    // The removal is dropped without a line of its own, so the count stays at three.
    EXPECT_EQ(log.CountLinesWith(logged), 3u);
}
