/*
 * Runs the real enumerators for simulated devices and USB interfaces against folders made for the
 * test, and checks what the watcher and the manager report. Scenario files and a small sysfs tree
 * stand for the hardware. A start scans them at once, while later changes to the scenario folder
 * arrive through the event thread and have to be waited for. Reports are read back from a journal
 * that the observer fills, with paths in the upper case of their keys. The mapping of folder
 * changes to device changes is also tested alone, without a watcher.
 */
#include "autodetect/DeviceChange.h"
#include "autodetect/DeviceManager.h"
#include "autodetect/DeviceWatcher.h"
#include "autodetect/SystemWatcherFactory.h"
#include "autodetect/UsbEnumerator.h"
#include "autodetect/UsbInterfaceListing.h"
#include "platform/text/Utf16.h"
#include "tests/autodetect/Fakes.h"
#include "tests/autodetect/SysfsTree.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The watcher's parts for one kind of source: a fixture USB tree or a folder of simulated devices.
class SourceFactory : public Autodetect::IWatcherFactory {
public:
    // Either field left empty switches its source off: the matching create method then returns
    // null. Tests set them before the watcher starts.
    std::string simulatedDevices;
    std::string usbRoot;

    Autodetect::EventSources GetEventSources() const override
    {
        // Begins with no sources and adds the folder alone, so devices plugged into the test
        // machine cannot disturb the reports.
        Autodetect::EventSources sources = Autodetect::EventSources::None();
        sources.simulatedDevices = simulatedDevices;
        return sources;
    }
    std::shared_ptr<Autodetect::IUsbInterfaceEnumerator> CreateUsbEnumerator(
        Autodetect::ICollector& collector, Autodetect::NotifyWindow&) override
    {
        if (usbRoot.empty())
            return nullptr;
        // The reader is rooted at the fixture tree, so the enumerator lists the interfaces found
        // there instead of the machine's own.
        return std::make_shared<Autodetect::Connection::UsbEnumerator>(&collector, Autodetect::SysfsReader(usbRoot));
    }
    // There are no volumes or mobile devices in these tests, and the watcher has to start and run
    // with null for both.
    std::shared_ptr<Autodetect::IVolumeEnumerator> CreateVolumeEnumerator(Autodetect::ICollector&) override { return nullptr; }
    std::shared_ptr<Autodetect::IEnumerator> CreateMobileEnumerator(
        Autodetect::ICollector&, Autodetect::IDevicePathEnumerator*) override
    {
        return nullptr;
    }
    std::shared_ptr<Autodetect::Connection::SimulatedDeviceEnumerator> CreateSimulatedDeviceEnumerator(
        Autodetect::ICollector& collector) override
    {
        if (simulatedDevices.empty())
            return nullptr;
        return std::make_shared<Autodetect::Connection::SimulatedDeviceEnumerator>(&collector, simulatedDevices);
    }
};

class DeviceSourcesTest : public ::testing::Test {
protected:
    // Picks the observer's reports out of the journal, in order. rfind with position 0 can match
    // only at the start of an entry, so this is a prefix test.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const auto& entry : journal_.Entries())
            if (entry.rfind("appeared ", 0) == 0 || entry.rfind("disappeared ", 0) == 0)
                reports.push_back(entry);
        return reports;
    }

    // Waits until the reports are as expected, for changes that come from the event thread.
    bool WaitForReports(const std::vector<std::string>& expected) const
    {
        // Polls every 20 milliseconds for up to ten seconds. The whole list must match, so a
        // missing, extra or misplaced report lets the time run out and gives false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Reports() != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Reports() == expected;
    }

    // The form in which a path shows up in reports, upper-cased over its whole length including
    // the temporary folder's part.
    std::string Key(const std::string& path) const { return Narrow(Autodetect::DeviceKey(Platform::Utf8ToUtf16(path))); }

    TestLog log_ { "DeviceSourcesTest" };
    Journal journal_;
    // Writes into the journal by reference, so the journal has to be declared before it.
    RecordingObserver observer_ { journal_ };
    std::shared_ptr<SourceFactory> factory_ = std::make_shared<SourceFactory>();
};

void WriteScenario(const std::string& path, int pluginId)
{
    // The stream is a temporary and closes at the end of the statement, so the complete file is
    // there for any scan that follows the call.
    std::ofstream(path) << "{\"pluginId\": " << pluginId << "}";
}

} // namespace

TEST(SimulatedDeviceChangesTest, ScenarioFilesAreArrivalsAndRemovals)
{
    using Change = Autodetect::FolderWatch::Change;
    // Four changes go in and two come out: the editor's swap file and the text file are dropped,
    // and the order of the rest is kept. The flag is true for a file that came and false for one
    // that went.
    const auto changes = Autodetect::MapSimulatedDeviceChanges(
        { Change { true, "/opt/devices/Phone.json" }, Change { true, "/opt/devices/.Phone.json.swp" },
            Change { false, "/opt/devices/notes.txt" }, Change { false, "/opt/devices/Phone.json" } });

    // Asserted before the elements are indexed, since a shorter list would be read past its end.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].type, Autodetect::DeviceChange::SimulatedDevice);
    EXPECT_EQ(changes[0].event, Autodetect::DeviceChange::Arrival);
    EXPECT_EQ(changes[0].name, u"/opt/devices/Phone.json");
    EXPECT_EQ(changes[1].event, Autodetect::DeviceChange::RemoveComplete);

    Journal journal;
    // The interface and volume methods write words that the expected list does not contain, so a
    // change sent to the wrong kind of method fails the comparison.
    class Sink : public Autodetect::IDeviceChanged {
    public:
        explicit Sink(Journal& journal)
            : journal_(journal)
        {
        }
        void InterfaceArrival(const Autodetect::UsbInterfaceClass&) override { journal_.Add("interface"); }
        void InterfaceRemoved(const std::u16string&) override { journal_.Add("interface"); }
        void VolumeArrival(const std::u16string&) override { journal_.Add("volume"); }
        void VolumeRemoved(const std::u16string&) override { journal_.Add("volume"); }
        void SimulatedDeviceArrival(const std::u16string& path) override { journal_.Add("arrival " + Narrow(path)); }
        void SimulatedDeviceRemoved(const std::u16string& path) override { journal_.Add("removed " + Narrow(path)); }

    private:
        Journal& journal_;
    } sink(journal);
    for (const auto& change : changes)
        Autodetect::DispatchDeviceChange(change, sink);
    EXPECT_EQ(
        journal.Entries(), (std::vector<std::string> { "arrival /opt/devices/Phone.json", "removed /opt/devices/Phone.json" }));
}

TEST_F(DeviceSourcesTest, ScenarioFilesAppearAndDisappearAndAResumeScansAgain)
{
    TempFolder folder;
    const std::string devices = folder.FileUtf8("devices");
    factory_->simulatedDevices = devices;
    // The folder must exist before the watcher starts on it. It lies inside the temporary folder,
    // so it holds nothing but the scenario files written below.
    std::filesystem::create_directory(devices);
    const std::string first = devices + "/first.json";
    const std::string second = devices + "/second.json";
    const std::string third = devices + "/third.json";
    WriteScenario(first, 37);

    Autodetect::DeviceWatcher watcher(&observer_, factory_);
    watcher.Start();
    // No waiting here: the scan reports on the calling thread before Start returns.
    EXPECT_EQ(Reports(), std::vector<std::string> { "appeared " + Key(first) });

    WriteScenario(second, 20);
    // From here on the changes are noticed by the event thread. Each step waits for its report
    // before the next change is made, which keeps the order of the reports fixed.
    ASSERT_TRUE(WaitForReports({ "appeared " + Key(first), "appeared " + Key(second) }));
    std::remove(first.c_str());
    ASSERT_TRUE(WaitForReports({ "appeared " + Key(first), "appeared " + Key(second), "disappeared " + Key(first) }));

    // While paused nothing is reported; the resume reports what the folder then holds.
    watcher.Stop();
    // The second file is removed and written again while nothing watches. Its removal is not
    // reported, but it appears a second time, because a stop forgets the known devices.
    std::remove(second.c_str());
    WriteScenario(third, 3);
    WriteScenario(second, 20);
    watcher.Start();
    // The third file was written before the second one and is still reported after it, so the
    // order is that of the scan and not of the writing.
    EXPECT_EQ(Reports(),
        (std::vector<std::string> { "appeared " + Key(first), "appeared " + Key(second), "disappeared " + Key(first),
            "appeared " + Key(second), "appeared " + Key(third) }));
    watcher.Stop();
}

TEST_F(DeviceSourcesTest, PhoneOfAFixtureTreeIsReportedAndItsRemovalLosesIt)
{
    SysfsTree tree;
    const std::string device = "devices/pci0000:00/usb1/1-1";
    // The interface lies below its device, as in sysfs, and its path is what the device is known
    // by when it is reported and later removed.
    const std::string mux = device + "/1-1:1.2";
    tree.UsbDevice(device, "05ac", "12a8", "iPhone", 3);
    tree.UsbInterface(mux, "05ac", "12a8", "ff/fe/02", "02", "Apple USB Multiplexor");
    // sysfs lists devices and interfaces as links under bus/usb/devices; the fixture offers the
    // interface there in the same way.
    tree.Link("bus/usb/devices/1-1:1.2", mux);
    factory_->usbRoot = tree.Root();

    Autodetect::DeviceWatcher watcher(&observer_, factory_);
    watcher.Start();
    // A second arrival of the class, as a second phone would bring, reports the known one no more.
    watcher.InterfaceArrival(Autodetect::IPhoneMultiplexingInterface);
    // The removal event names the interface by its sysfs path, in its own case.
    watcher.InterfaceRemoved(Platform::Utf8ToUtf16(tree.Path(mux)));

    // The key upper-cases the path, so the removal finds the device although it names the path in
    // its original case.
    EXPECT_EQ(Reports(), (std::vector<std::string> { "appeared " + Key(tree.Path(mux)), "disappeared " + Key(tree.Path(mux)) }));
    // Logged once although the interface was listed twice, by the start and by the arrival. The
    // plug-in id 37 comes from the enumerator, as nothing in the tree states it.
    EXPECT_EQ(log_.Count("Found new device (iPhone USB Device)"), 1u);
    EXPECT_EQ(log_.Count("Plug-in Id = 37"), 1u);
    watcher.Stop();
}

TEST_F(DeviceSourcesTest, TheRealManagerReportsSimulatedDevicesWithoutConnectionManager)
{
    // This fixture has no set-up that provides the application, so the test asks for it before it
    // creates the manager.
    TestApplication();
    TempFolder folder;
    WriteScenario(folder.FileUtf8("phone.json"), 37);
    {
        DeviceManager manager(std::make_shared<Autodetect::SystemWatcherFactory>(folder.Path().toStdString()));
        QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
        ASSERT_NO_THROW(manager.Initialize());
        // The single scenario file must be reported within Initialize; the assertion also guards
        // the access to the first signal below.
        ASSERT_EQ(appeared.size(), 1);
        const auto device = appeared.at(0).at(0).value<Autodetect::DeviceInfo>();
        EXPECT_EQ(device.GetPluginId(), 37);
        // The connection keeps the file's path in its own case, unlike the device's key, so the
        // scenario file can still be opened by it.
        EXPECT_EQ(device.GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(folder.FileUtf8("phone.json")));
    }
    EXPECT_EQ(log_.Count("Creating instance of WinCEEnumerator failed."), 1u);
    // The missing connection manager is expected here, not a failure of the program's own.
    EXPECT_EQ(log_.CountLinesWith("DETECT EXCEPTION"), 0u);
    EXPECT_EQ(log_.Count("DeviceManager::~DeviceManager [END]"), 1u);
}
