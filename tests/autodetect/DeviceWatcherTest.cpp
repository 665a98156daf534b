/*
 * Tests the bookkeeping of DeviceWatcher with fake enumerators that write each call into a
 * journal. Found and Lost keep a set of known devices keyed by path and tell the observer only
 * about real changes. Start creates the enumerators and scans, Stop releases them and forgets the
 * devices, and device changes are routed to the enumerators in between. Because the observer
 * writes into the same journal, one comparison can check the calls and the reports together, in
 * their order.
 */
#include "autodetect/DeviceWatcher.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>

using Autodetect::DeviceWatcher;

namespace {

class DeviceWatcherTest : public ::testing::Test {
protected:
    // Leaves out what the fake enumerators write, for tests that care about the reports alone.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const auto& entry : journal_.Entries())
            if (entry.rfind("appeared ", 0) == 0 || entry.rfind("disappeared ", 0) == 0)
                reports.push_back(entry);
        return reports;
    }

    TestLog log_ { "DeviceWatcherTest" };
    // Both the observer and the factory write here, so it is declared before them and outlives
    // them.
    Journal journal_;
    RecordingObserver observer_ { journal_ };
    std::shared_ptr<FakeWatcherFactory> factory_ = std::make_shared<FakeWatcherFactory>(journal_);
};

} // namespace

TEST_F(DeviceWatcherTest, ReportsAPathOnceWhateverItsCase)
{
    DeviceWatcher watcher(&observer_, factory_);
    // Found works without a start. The two paths have the same key, so the first record wins: the
    // name and plug-in id of the second are neither reported nor logged.
    watcher.Found(MakeDevice(u"/dev/sdb1", 3, u"Reader"));
    watcher.Found(MakeDevice(u"/DEV/SDB1", 28, u"Other"));

    EXPECT_EQ(std::vector<std::string> { "appeared /DEV/SDB1" }, Reports());
    EXPECT_EQ(1u, log_.Count("Found new device (Reader)"));
    EXPECT_EQ(1u, log_.Count("Path       = /DEV/SDB1"));
    EXPECT_EQ(1u, log_.Count("Plug-in Id = 3"));
    EXPECT_EQ(0u, log_.Count("Found new device (Other)"));
}

TEST_F(DeviceWatcherTest, LosesKnownPathsInAnyCaseAndUnknownOnesSilently)
{
    DeviceWatcher watcher(&observer_, factory_);
    // Nothing has been found yet, so this must leave neither a report nor a log line. The same
    // holds for the second loss of /dev/sdb1, which is unknown again after the first.
    watcher.Lost(u"/dev/never");
    watcher.Found(MakeDevice(u"/dev/sdb1", 3, u"Reader"));
    watcher.Lost(u"/dev/sdb1");
    watcher.Lost(u"/dev/sdb1");

    EXPECT_EQ((std::vector<std::string> { "appeared /DEV/SDB1", "disappeared /DEV/SDB1" }), Reports());
    EXPECT_EQ(1u, log_.Count("Lost device (Reader)"));
    // The name never occurs only in the unknown path, so searching the log for it shows whether
    // that loss was mentioned.
    const auto lines = log_.Lines();
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("never") != std::string::npos;
    }));
}

TEST_F(DeviceWatcherTest, StartScansStopReleasesAndForgetsSilently)
{
    factory_->presentUsbDevices = { MakeDevice(u"/sys/devices/usb1/1-1:1.2", 37, u"iPhone USB Device") };
    DeviceWatcher watcher(&observer_, factory_);
    watcher.Start();
    EXPECT_TRUE(watcher.IsStarted());
    // The USB scan runs before the volume scan, and its device is reported while the scan is still
    // going on, which is why the report stands between the two.
    EXPECT_EQ((std::vector<std::string> { "usb created", "usb scan", "appeared /SYS/DEVICES/USB1/1-1:1.2", "volume scan" }),
        journal_.Entries());
    EXPECT_NE(nullptr, factory_->mobileLookup);
    EXPECT_EQ(1u, log_.Count("Create NotifyWindow"));
    EXPECT_EQ(1u, log_.Count("Create Enumerators"));

    // Emptied so that the next comparison covers the stop alone.
    journal_.Clear();
    watcher.Stop();
    EXPECT_FALSE(watcher.IsStarted());
    // No disappearance is expected: stopping releases the enumerators and drops the known devices
    // without telling the observer.
    EXPECT_EQ((std::vector<std::string> { "usb released", "volume released" }), journal_.Entries());
    EXPECT_EQ(1u, log_.Count("Remove NotifyWindow"));
    EXPECT_EQ(1u, log_.Count("Remove Enumerators"));

    // The forgotten device is reported again by the next start's scan, and never lost in between.
    journal_.Clear();
    watcher.Start();
    EXPECT_EQ(std::vector<std::string> { "appeared /SYS/DEVICES/USB1/1-1:1.2" }, Reports());
}

TEST_F(DeviceWatcherTest, StartOnAStartedWatcherKeepsItsEnumerators)
{
    DeviceWatcher watcher(&observer_, factory_);
    watcher.Start();
    journal_.Clear();
    watcher.Start();
    // Neither new enumerators nor another scan: a second start must not report present devices
    // again. The log also shows that the event thread was created just once.
    EXPECT_TRUE(journal_.Entries().empty());
    EXPECT_EQ(1u, log_.Count("Device watcher is already started"));
    EXPECT_EQ(1u, log_.Count("Create NotifyWindow"));
}

TEST_F(DeviceWatcherTest, StopOnAStoppedWatcherOnlyLogs)
{
    DeviceWatcher watcher(&observer_, factory_);
    watcher.Stop();
    EXPECT_TRUE(journal_.Entries().empty());
    // The call is logged even though there is nothing to release.
    EXPECT_EQ(1u, log_.Count("Autodetect::ADeviceWatcher::Stop [BEGIN]"));
}

TEST_F(DeviceWatcherTest, RoutesDeviceChangesToTheEnumerators)
{
    factory_->presentUsbDevices = { MakeDevice(u"/sys/devices/usb1/1-1:1.2", 37) };
    DeviceWatcher watcher(&observer_, factory_);
    watcher.Start();
    // Makes /dev/sdb a known device, while /dev/sdc1 stays unknown. The removal of either reaches
    // the volume enumerator, but only the known one leads to a disappearance.
    watcher.Found(MakeDevice(u"/dev/sdb", 3));
    journal_.Clear();

    // The vendor 0x05AC is 1452 in decimal, the form in which the fake writes it to the journal.
    watcher.InterfaceArrival({ 0x05AC, 0xFF, 0xFE, 0x02 });
    watcher.VolumeArrival(u"/dev/sdc1");
    watcher.VolumeRemoved(u"/dev/sdc1");
    watcher.VolumeRemoved(u"/dev/sdb");
    watcher.InterfaceRemoved(u"/sys/devices/usb1/1-1:1.2");

    // A known interface is not reported twice; the volume's work stops before its device is lost.
    EXPECT_EQ((std::vector<std::string> { "usb arrival 1452", "volume arrival /dev/sdc1", "volume removed /dev/sdc1",
                  "volume removed /dev/sdb", "disappeared /DEV/SDB", "disappeared /SYS/DEVICES/USB1/1-1:1.2" }),
        journal_.Entries());
}

TEST_F(DeviceWatcherTest, IgnoresChangesWhileStopped)
{
    DeviceWatcher watcher(&observer_, factory_);
    // Before a start there are no enumerators to route to, so these calls must pass without
    // effect.
    watcher.InterfaceArrival({ 0x05AC, 0xFF, 0xFE, 0x02 });
    watcher.VolumeArrival(u"/dev/sdc1");
    watcher.VolumeRemoved(u"/dev/sdc1");
    EXPECT_TRUE(journal_.Entries().empty());
}

TEST_F(DeviceWatcherTest, RunsOnWithoutTheMobileEnumerator)
{
    // Makes the factory fail for the mobile enumerator. Unlike a failing USB enumerator, this is
    // logged and the start goes on, so a volume arrival still gets through afterwards.
    factory_->failMobile = true;
    DeviceWatcher watcher(&observer_, factory_);
    EXPECT_NO_THROW(watcher.Start());
    EXPECT_EQ(1u, log_.Count("Creating instance of WinCEEnumerator failed."));
    watcher.VolumeArrival(u"/dev/sdc1");
    EXPECT_EQ("volume arrival /dev/sdc1", journal_.Entries().back());
}

TEST_F(DeviceWatcherTest, AFailedStartReachesTheCallerAndTheNextStopCleansUp)
{
    factory_->failUsb = true;
    DeviceWatcher watcher(&observer_, factory_);
    // The event thread is created before the USB enumerator, so it already exists when the
    // exception leaves Start, although the watcher does not count as started.
    EXPECT_THROW(watcher.Start(), std::runtime_error);
    EXPECT_FALSE(watcher.IsStarted());
    EXPECT_EQ(1u, log_.Count("Create NotifyWindow"));

    // The event thread it created stays until the next stop; a new start reuses it.
    factory_->failUsb = false;
    EXPECT_NO_THROW(watcher.Start());
    // Still one in total after two calls of Start, so the second took over the thread left by the
    // first. The stop then removes that one thread.
    EXPECT_EQ(1u, log_.Count("Create NotifyWindow"));
    watcher.Stop();
    EXPECT_EQ(1u, log_.Count("Remove NotifyWindow"));
}

TEST_F(DeviceWatcherTest, TheDestructorStops)
{
    {
        DeviceWatcher watcher(&observer_, factory_);
        watcher.Start();
        journal_.Clear();
    }
    // The same releases in the same order as an explicit Stop. The inner block ends the watcher's
    // life while the journal, the observer and the log still exist.
    EXPECT_EQ((std::vector<std::string> { "usb released", "volume released" }), journal_.Entries());
    EXPECT_EQ(1u, log_.Count("Autodetect::DeviceWatcher::~DeviceWatcher [BEGIN]"));
}
