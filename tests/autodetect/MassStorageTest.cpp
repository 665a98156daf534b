/*
 * Checks how mounted Garmin units and SIM-card readers are found among removable disks, both by
 * the start-up scan and by the run that each arriving volume starts. The tests drive an
 * MSEnumerator through MassStorageServices: the listing works on a fixture tree, the reader probe
 * looks paths up in a set, and both count their calls. Runs go on beside the test's thread, so
 * shared results are locked or atomic, and a test waits for a count or a report, or relies on
 * VolumeRemoved to finish the run, before it looks at them. One test puts the enumerator under a
 * real DeviceWatcher, and the last two use the system's own services.
 */
#include "autodetect/DeviceWatcher.h"
#include "autodetect/SystemWatcherFactory.h"
#include "autodetect/disk/DiskFunctions.h"
#include "autodetect/massstorage/MSEnumerator.h"
#include "autodetect/simreader/ScsiTransport.h"
#include "platform/gps/GarminDevice.h"
#include "platform/text/Utf16.h"
#include "pluginmanager/contract/PluginId.h"
#include "tests/autodetect/Fakes.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <linux/capability.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using Autodetect::DeviceInfo;
using Autodetect::Connection::MassStorageServices;
using Autodetect::Connection::MSEnumerator;

namespace {

// Generous: a sanitised test on a busy machine; every wait ends as soon as its condition holds.
constexpr int WaitMs = 10000;

// Collects what is found, under a lock because a run can report while the test's thread reads.
class RecordingCollector : public Autodetect::ICollector {
public:
    void Found(const DeviceInfo& device) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        found_.push_back(device);
    }

    // Lost paths are ignored: these tests look at finds, and the watcher test below checks
    // disappearances through the journal.
    void Lost(const std::u16string&) override { }

    std::vector<DeviceInfo> FoundDevices() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return found_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<DeviceInfo> found_;
};

// Removable disks in a fixture tree, a fake probe that knows the readers by path, and the real Garmin test.
class MassStorageTest : public ::testing::Test {
protected:
    // The functions returned here reach the counters and the readers through `this`, so an
    // enumerator that uses them must be gone before the test object is. The tests keep theirs as
    // local variables.
    MassStorageServices Services()
    {
        MassStorageServices services;
        const Disk::Environment environment = fixture_.Environment();
        services.listDisks = [this, environment](int32_t mode) {
            ++listings_;
            return Disk::Functions::SearchRemovalDisks(mode, false, environment);
        };
        services.isSimReader = [this](const std::u16string& path) {
            ++probes_;
            return readers_.count(path) != 0;
        };
        services.isGarminDevice = Utils::IsGarminDevice;
        // Sixty tries 10 ms apart bound the waiting of a failing run to about 0.6 seconds. Tests
        // that need another pace change these two values in their own copy.
        services.tries = 60;
        services.retryIntervalMs = 10;
        return services;
    }

    // A mounted drive named `vendor model` whose mount holds the Garmin description file when asked.
    void AddMountedDrive(const std::string& name, uint32_t minor, const std::string& vendor, bool withGarminFile)
    {
        FixtureDisk disk;
        disk.name = name;
        disk.vendor = vendor;
        disk.model = "GPSMAP 64";
        disk.sectors = 8192;
        // A partition with a size puts the drive among the disks with extents, where Garmin units
        // are looked for.
        disk.partitionSectors = { 8000 };
        disk.minor = minor;
        fixture_.AddDisk(disk);
        const std::string mountPoint = folder_.FileUtf8(QString::fromStdString(name));
        // The folder is made in both cases, so a drive without the description file differs in
        // nothing but that file.
        std::filesystem::create_directories(mountPoint + "/Garmin");
        if (withGarminFile)
            fixture_.WriteFile(mountPoint + "/Garmin/GarminDevice.xml", "<Device/>");
        // The table lists the partition, whose minor is one above the disk's: 16 gives 17 for
        // sdb1.
        fixture_.Mount(8, minor + 1, "/dev/" + name + "1", mountPoint);
    }

    // Has no sectors and no partition, so it appears only in the listing without extents, which is
    // the one that gets probed for readers.
    void AddEmptyReader(const std::string& name, uint32_t minor)
    {
        FixtureDisk disk;
        disk.name = name;
        disk.vendor = "HRU";
        disk.model = "SIM Reader";
        disk.minor = minor;
        fixture_.AddDisk(disk);
    }

    std::string MountPointOf(const std::string& name) const { return folder_.FileUtf8(QString::fromStdString(name)); }

    TempFolder folder_;
    SysfsFixture fixture_ { folder_.Path().toStdString() };
    RecordingCollector collector_;
    // Exact paths in the spelling of the listing, such as /dev/sdd. Fill it before the first
    // arrival, since the probe reads it without a lock.
    std::set<std::u16string> readers_;
    // Atomic because runs count on their own threads while the test compares the value.
    std::atomic<int> listings_ { 0 };
    std::atomic<int> probes_ { 0 };
};

// Of five disks only sdb passes: sdc lacks the description file, sdd spells the vendor in
// capitals, sde is not mounted and sdf is a reader.
TEST_F(MassStorageTest, StartUpScanReportsMountedGarminUnitsOnly)
{
    AddMountedDrive("sdb", 16, "Garmin", true);
    AddMountedDrive("sdc", 32, "Garmin", false);
    AddMountedDrive("sdd", 48, "GARMIN", true);
    FixtureDisk unmounted;
    unmounted.name = "sde";
    unmounted.vendor = "Garmin";
    unmounted.sectors = 2048;
    unmounted.minor = 64;
    fixture_.AddDisk(unmounted);
    AddEmptyReader("sdf", 80);
    readers_.insert(u"/dev/sdf");

    MSEnumerator enumerator(collector_, Services());
    enumerator.Collect(DeviceInfo());

    const auto found = collector_.FoundDevices();
    ASSERT_EQ(1u, found.size());
    // The path of the device is in upper case, while the connection below keeps the spelling of
    // the node, which is needed to open it on a case-sensitive system.
    EXPECT_EQ(u"/DEV/SDB1", found[0].GetPath());
    EXPECT_EQ(u"Garmin GPSMAP 64", found[0].GetName());
    EXPECT_EQ(PluginManager::PluginIdGarminGps, found[0].GetPluginId());
    const auto& connection = found[0].GetConnectionInfo();
    EXPECT_EQ(PluginManager::ConnectionInfo::ByName, connection.kind);
    EXPECT_EQ(u"Garmin GPSMAP 64", connection.friendlyName);
    EXPECT_EQ(u"/dev/sdb1", connection.devicePath);
    // The address carries the mount point, not the device node.
    EXPECT_EQ(Platform::Utf8ToUtf16(MountPointOf("sdb")), connection.address);
    // No reader is looked for at start-up.
    EXPECT_EQ(0, probes_.load());
}

TEST_F(MassStorageTest, StartUpScanLogsAFailingListing)
{
    TestLog log("MassStorageTest");
    MassStorageServices services = Services();
    // Replaces the listing after Services has set it up; the exception must stay inside Collect
    // and leave its text in the log.
    services.listDisks = [](int32_t) -> std::vector<Disk::Types::RemovableDeviceInfo> { throw std::runtime_error("no sysfs"); };
    MSEnumerator enumerator(collector_, services);
    enumerator.Collect(DeviceInfo());
    EXPECT_TRUE(collector_.FoundDevices().empty());
    EXPECT_EQ(1u, log.Count("EXCEPTION: Cannot do SearchRemovalDisks(). Error = no sysfs"));
}

TEST_F(MassStorageTest, ArrivalReportsEveryReaderAndTheGarminUnitOfItsVolume)
{
    AddMountedDrive("sdb", 16, "Garmin", true);
    AddMountedDrive("sdc", 32, "Garmin", true);
    AddEmptyReader("sdd", 48);
    AddEmptyReader("sde", 64);
    readers_.insert(u"/dev/sdd");

    MSEnumerator enumerator(collector_, Services());
    // Both Garmin drives would pass the test, but only sdc1 is the volume that arrived. Readers
    // are reported whichever volume arrives.
    enumerator.VolumeArrival(u"/dev/sdc1");
    // Called at once, without a wait: the asserts below rely on the run having reported by the
    // time this returns.
    enumerator.VolumeRemoved(u"/dev/sdc1");

    const auto found = collector_.FoundDevices();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(u"/DEV/SDD", found[0].GetPath());
    EXPECT_EQ(u"HRU SIM Reader", found[0].GetName());
    EXPECT_EQ(PluginManager::PluginIdSimCardReader, found[0].GetPluginId());
    EXPECT_EQ(PluginManager::ConnectionInfo(
                  PluginManager::ConnectionInfo::SimCardReader, u"HRU SIM Reader", u"/dev/sdd", {}, u"/dev/sdd"),
        found[0].GetConnectionInfo());
    EXPECT_EQ(u"/DEV/SDC1", found[1].GetPath());
    EXPECT_EQ(PluginManager::PluginIdGarminGps, found[1].GetPluginId());
    // The two empty disks, sdd and sde, are probed once each; the Garmin drives have extents and
    // are not probed.
    EXPECT_EQ(2, probes_.load());
}

TEST_F(MassStorageTest, AllTriesFailingReportNothing)
{
    TestLog log("MassStorageTest");
    AddEmptyReader("sdd", 48);
    readers_.insert(u"/dev/sdd");
    MassStorageServices services = Services();
    services.tries = 3;
    // Fails on the first listing of a try, so the second is not reached and 3 tries make 3
    // listings.
    services.listDisks = [this](int32_t) -> std::vector<Disk::Types::RemovableDeviceInfo> {
        ++listings_;
        throw std::runtime_error("busy");
    };

    MSEnumerator enumerator(collector_, services);
    enumerator.VolumeArrival(u"/dev/sdd");
    // A removal before the third listing would cut the run short and spoil both counts.
    ASSERT_TRUE(SleepUntil([this] { return listings_ == 3; }, WaitMs));
    enumerator.VolumeRemoved(u"/dev/sdd");

    EXPECT_EQ(3, listings_.load());
    EXPECT_EQ(3u, log.Count("EXCEPTION: Cannot found drives for (/dev/sdd)"));
    EXPECT_TRUE(collector_.FoundDevices().empty());
}

TEST_F(MassStorageTest, AfterFailedTriesTheGarminUnitOfTheLastFirstListingIsStillReported)
{
    AddMountedDrive("sdb", 16, "Garmin", true);
    AddEmptyReader("sdd", 48);
    readers_.insert(u"/dev/sdd");
    MassStorageServices services = Services();
    services.tries = 2;
    const auto listDisks = services.listDisks;
    // Only the listing without extents fails. The one with extents goes through in each try, which
    // is how the Garmin unit is known although no try succeeds.
    services.listDisks = [listDisks](int32_t mode) {
        if (mode == Disk::Functions::DisksWithoutExtents)
            throw std::runtime_error("busy");
        return listDisks(mode);
    };

    MSEnumerator enumerator(collector_, services);
    enumerator.VolumeArrival(u"/dev/sdb1");
    // The report comes only after the last failed try: a removal before it would end the run silently.
    EXPECT_TRUE(SleepUntil([this] { return !collector_.FoundDevices().empty(); }, WaitMs));
    enumerator.VolumeRemoved(u"/dev/sdb1");

    const auto found = collector_.FoundDevices();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(PluginManager::PluginIdGarminGps, found[0].GetPluginId());
    // The reader sdd is never probed, because the listing that would name it throws before any
    // path can be checked.
    EXPECT_EQ(0, probes_.load());
}

TEST_F(MassStorageTest, ArrivalAndRemovalEndAWaitBetweenTries)
{
    MassStorageServices services = Services();
    // A full wait takes a minute, twice the 30 seconds allowed below, so the test can pass only if
    // the waits are interrupted.
    services.retryIntervalMs = 60000;
    // Declared ahead of the enumerator, so that these two outlive the runs that use them by
    // reference.
    std::mutex mutex;
    std::condition_variable listed;
    services.listDisks = [&](int32_t) -> std::vector<Disk::Types::RemovableDeviceInfo> {
        {
            // The counter is atomic, yet it is raised under the mutex: otherwise the notification
            // could fall between the waiter's check and its sleep and be lost.
            std::lock_guard<std::mutex> lock(mutex);
            ++listings_;
        }
        listed.notify_all();
        throw std::runtime_error("busy");
    };
    auto waitForListings = [&](int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return listed.wait_for(lock, std::chrono::seconds(10), [&] { return listings_ >= count; });
    };

    MSEnumerator enumerator(collector_, services);
    const auto start = std::chrono::steady_clock::now();
    enumerator.VolumeArrival(u"/dev/sdd");
    ASSERT_TRUE(waitForListings(1));
    // A second arrival stops the waiting run and starts a new one at once.
    enumerator.VolumeArrival(u"/dev/sdd");
    ASSERT_TRUE(waitForListings(2));
    enumerator.VolumeRemoved(u"/dev/sdd");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // One listing for each arrival; the removal ends the second wait without another try.
    EXPECT_EQ(2, listings_.load());
    EXPECT_TRUE(collector_.FoundDevices().empty());
}

TEST_F(MassStorageTest, ArrivalRestartsACheckerThatHasRun)
{
    AddEmptyReader("sdd", 48);
    readers_.insert(u"/dev/sdd");
    MSEnumerator enumerator(collector_, Services());
    enumerator.VolumeArrival(u"/dev/sdd");
    // Comes right behind the first arrival, and still the first run must not lose its report.
    enumerator.VolumeArrival(u"/dev/sdd");
    enumerator.VolumeRemoved(u"/dev/sdd");
    // Each run reports what it finds; the watcher keeps a known path from being reported twice.
    EXPECT_EQ(2u, collector_.FoundDevices().size());
    // A run that succeeds lists twice, once for each mode, so two runs make 4.
    EXPECT_EQ(4, listings_.load());
    // Removing an unknown volume, or the same one again, does nothing.
    enumerator.VolumeRemoved(u"/dev/sdd");
    enumerator.VolumeRemoved(u"/dev/sdx");
}

TEST_F(MassStorageTest, DestroyingTheEnumeratorStopsItsCheckers)
{
    MassStorageServices services = Services();
    services.retryIntervalMs = 60000;
    services.listDisks = [this](int32_t) -> std::vector<Disk::Types::RemovableDeviceInfo> {
        ++listings_;
        throw std::runtime_error("busy");
    };
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the enumerator before the time is taken.
        MSEnumerator enumerator(collector_, services);
        enumerator.VolumeArrival(u"/dev/sdd");
        enumerator.VolumeArrival(u"/dev/sde");
        // After one failed listing each, both runs are in their wait of a minute, which the
        // destructor has to end.
        ASSERT_TRUE(SleepUntil([this] { return listings_ == 2; }, WaitMs));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(2, listings_.load());
}

// The watcher's own fakes, with this mass-storage enumerator over the test's services in place of theirs.
class MassStorageWatcherFactory : public FakeWatcherFactory {
public:
    MassStorageWatcherFactory(Journal& journal, MassStorageServices services)
        : FakeWatcherFactory(journal)
        , services_(std::move(services))
    {
    }

    // Does not record the collector as the base class does, so volumeCollector stays null with
    // this factory.
    std::shared_ptr<Autodetect::IVolumeEnumerator> CreateVolumeEnumerator(Autodetect::ICollector& collector) override
    {
        // Each enumerator gets the same services, and with them the same counters and readers of
        // the test.
        return std::make_shared<MSEnumerator>(collector, services_);
    }

private:
    MassStorageServices services_;
};

TEST_F(MassStorageTest, TheWatcherReportsDevicesBeforeTheirVolumesAreRemoved)
{
    AddMountedDrive("sdb", 16, "Garmin", true);
    AddEmptyReader("sdd", 48);
    readers_.insert(u"/dev/sdd");
    Journal journal;
    // The journal and the observer come before the watcher, which uses both until it is stopped.
    RecordingObserver observer(journal);
    Autodetect::DeviceWatcher watcher(&observer, std::make_shared<MassStorageWatcherFactory>(journal, Services()));

    watcher.Start();
    // The removal follows at once; it must not overtake the report of the arrival, or sdd would
    // appear after it was gone.
    watcher.VolumeArrival(u"/dev/sdd");
    watcher.VolumeRemoved(u"/dev/sdd");
    // No arrival was announced for this volume. It is known from the start-up scan, and that is
    // enough for its removal to be reported.
    watcher.VolumeRemoved(u"/dev/sdb1");
    watcher.Stop();

    // Drops what the factory and the enumerators wrote, such as "usb created", and keeps the order
    // of the observer's entries.
    std::vector<std::string> reports;
    for (const auto& entry : journal.Entries())
        if (entry.rfind("appeared ", 0) == 0 || entry.rfind("disappeared ", 0) == 0)
            reports.push_back(entry);
    EXPECT_EQ(
        (std::vector<std::string> { "appeared /DEV/SDB1", "appeared /DEV/SDD", "disappeared /DEV/SDD", "disappeared /DEV/SDB1" }),
        reports);
}

// Raises or lowers raw I/O in the effective set of the calling thread and returns false if the
// kernel refuses. The permitted set is left alone, because a capability that is gone from there
// could not be raised again.
bool SetRawIoEffective(bool effective)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // Reads the present sets first, so that writing them back changes nothing but the one bit.
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // The sets are arrays of 32-bit words. CAP_SYS_RAWIO is 17, which gives bit 17 of word 0.
    const uint32_t bit = 1u << (CAP_SYS_RAWIO % 32);
    if (effective)
        data[CAP_SYS_RAWIO / 32].effective |= bit;
    else
        data[CAP_SYS_RAWIO / 32].effective &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(MassStorageServicesTest, MissingRawIoCapabilityIsLoggedOnce)
{
    TestLog log("MassStorageServicesTest");
    const bool hadCapability = Autodetect::HasRawIoCapability();
    if (hadCapability) {
        // Needed when the tests run with the capability, for instance as root; otherwise there
        // would be no message to count.
        ASSERT_TRUE(SetRawIoEffective(false));
    }
    ASSERT_FALSE(Autodetect::HasRawIoCapability());
    MassStorageServices::System();
    // The second call must add no line to the log, hence the count of 1 below.
    MassStorageServices::System();
    // Gives the capability back to the later tests in this process.
    if (hadCapability)
        SetRawIoEffective(true);
    EXPECT_EQ(1u,
        log.Count("SIM-card readers cannot be detected: the process lacks the raw-I/O capability "
                  "(CAP_SYS_RAWIO) that their vendor command needs"));
}

TEST(MassStorageServicesTest, TheSystemWatcherHasAMassStorageEnumerator)
{
    RecordingCollector collector;
    Autodetect::SystemWatcherFactory factory;
    const auto enumerator = factory.CreateVolumeEnumerator(collector);
    // The factory returns an interface, so the cast is what shows which class stands behind it.
    ASSERT_NE(nullptr, dynamic_cast<MSEnumerator*>(enumerator.get()));
    // The live start-up scan finds no Garmin unit on a machine without one, and never throws.
    enumerator->Collect(DeviceInfo());
}

} // namespace
