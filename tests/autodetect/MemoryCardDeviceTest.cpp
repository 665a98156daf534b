/*
 * Checks MemoryCardDevice against a made-up sysfs tree in a temporary folder, so no real disk
 * takes part. Tests that need disks describe them in the fixture first and build the device
 * afterwards, passing a selector that decides which disks are kept. A successful diskInfos(index)
 * makes that disk the current one, and the getters then answer for it until another index is
 * chosen. The expected paths, names and numbers all follow from the disks that AddDisks describes.
 */
#include "autodetect/memorycard/MemoryCardDevice.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace MemoryCardPhysical::Device;

namespace {

// Compares the whole message, not just the exception type. A call that returns normally is
// recorded as a non-fatal failure, so the checks after it still run; an exception of another type
// passes through to the test framework.
void ExpectRuntimeError(const std::function<void()>& call, const std::string& text)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << text;
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(text, error.what());
    }
}

class MemoryCardDeviceTest : public ::testing::Test {
protected:
    // A partitioned stick and a stick without a partition table, both with a medium, and an empty reader.
    void AddDisks()
    {
        FixtureDisk partitioned;
        partitioned.name = "sdb";
        partitioned.vendor = "Kingston";
        partitioned.model = "DataTraveler";
        partitioned.sectors = 4096;
        // The partition entry is what makes this disk appear as /dev/sdb1, while the unpartitioned
        // one below appears as /dev/sdc itself.
        partitioned.partitionSectors = { 4032 };
        fixture_.AddDisk(partitioned);
        // 8:17 is the first partition of the disk numbered 8:16. The mount belongs to the
        // partition, so the mount point has to be found through it and not through the whole disk.
        fixture_.Mount(8, 17, "/dev/sdb1", "/media/KINGSTON");

        FixtureDisk whole;
        whole.name = "sdc";
        whole.model = "Flash Disk";
        whole.sectors = 8192;
        whole.minor = 32;
        fixture_.AddDisk(whole);

        // No sector count is given, which is how the fixture describes a reader without a medium.
        // The tests below expect this disk in no list.
        FixtureDisk emptyReader;
        emptyReader.name = "sdd";
        emptyReader.minor = 48;
        fixture_.AddDisk(emptyReader);
    }

    MemoryCardDevice Build(const DiskSelector& selector) const { return MemoryCardDevice(selector, fixture_.Environment()); }

    // Declared before fixture_, whose initializer reads the folder's path; swapping the two would
    // use the folder before it is constructed.
    TempFolder folder_;
    SysfsFixture fixture_ { folder_.Path().toStdString() };
};

TEST_F(MemoryCardDeviceTest, WithoutDisksNothingCanBeSelected)
{
    MemoryCardDevice device = Build(SelectAllDisks);
    EXPECT_TRUE(device.friendlyNames().empty());
    ExpectRuntimeError([&] { device.diskInfos(0); }, "Index out of range in diskInfos");
}

TEST_F(MemoryCardDeviceTest, GettersNeedASelection)
{
    // Two of the three disks have a medium, so indexes 0 and 1 are valid and 2 is the first one
    // out of range.
    AddDisks();
    MemoryCardDevice device = Build(SelectAllDisks);
    ExpectRuntimeError([&] { device.geometry(); }, "Selected item not set");
    ExpectRuntimeError([&] { device.rootPath(); }, "Selected item not set");
    ExpectRuntimeError([&] { device.mountPoint(); }, "Selected item not set");
    ExpectRuntimeError([&] { device.diskNumbers(); }, "Selected item not set");
    ExpectRuntimeError([&] { device.friendlyName(); }, "Selected item not set");
    // A failed selection keeps the device without one.
    ExpectRuntimeError([&] { device.diskInfos(2); }, "Index out of range in diskInfos");
    ExpectRuntimeError([&] { device.rootPath(); }, "Selected item not set");
}

TEST_F(MemoryCardDeviceTest, SelectingAnIndexReadsThatDisk)
{
    // Opened before the device is built, so that lines logged while the disks are being listed are
    // counted too.
    TestLog log("MemoryCardDeviceTest");
    AddDisks();
    MemoryCardDevice device = Build(SelectAllDisks);

    EXPECT_EQ((std::vector<std::u16string> { u"Kingston DataTraveler", u"Flash Disk" }), device.friendlyNames());
    EXPECT_EQ(1u, log.Count("Disk friendly name - Kingston DataTraveler"));
    EXPECT_EQ((std::vector<std::u16string> { u"/dev/sdb1", u"/dev/sdc" }), device.interfaceNames());
    EXPECT_EQ(1u, log.Count("Disk interface name - /dev/sdc"));

    // The selection outlasts this call: the getters on the next lines answer for /dev/sdc until
    // diskInfos(0) switches to the stick.
    EXPECT_EQ(u"/dev/sdc", device.diskInfos(1).rootPath());
    EXPECT_EQ(u"Flash Disk", device.friendlyName());
    EXPECT_EQ(u"", device.mountPoint());
    EXPECT_EQ(Disk::Types::RemovableMedia, device.geometry().mediaType);
    EXPECT_EQ(u"/media/KINGSTON", device.diskInfos(0).mountPoint());
    // The major number sits above bit 20 and the minor number below it. The result is 8:16, the
    // whole disk, although rootPath names its partition 8:17.
    EXPECT_EQ(std::vector<uint32_t> { (8u << 20) | 16u }, device.diskNumbers());
}

TEST_F(MemoryCardDeviceTest, SelectorsKeepDisksOfTheirNodeKind)
{
    AddDisks();
    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    // The bind fixes the fourth argument of SelectDisksOfKind: 1 keeps the disk reached through a
    // partition node, 2 the one reached through its whole-disk node.
    const struct {
        DiskSelector selector;
        std::vector<std::u16string> roots;
    } cases[] = {
        { SelectAllDisks, { u"/dev/sdb1", u"/dev/sdc" } },
        { std::bind(SelectDisksOfKind, _1, _2, _3, 1), { u"/dev/sdb1" } },
        { std::bind(SelectDisksOfKind, _1, _2, _3, 2), { u"/dev/sdc" } },
    };
    for (const auto& entry : cases) {
        MemoryCardDevice device = Build(entry.selector);
        std::vector<std::u16string> roots;
        // Goes one index past the expected count. That last call should throw and add nothing; if
        // the selector let one disk too many through, its root would be appended and the
        // comparison would fail.
        for (size_t i = 0; i < entry.roots.size() + 1; ++i) {
            try {
                roots.push_back(device.diskInfos(i).rootPath());
            } catch (const std::runtime_error&) {
            }
        }
        EXPECT_EQ(entry.roots, roots);
    }
}

TEST_F(MemoryCardDeviceTest, PropertiesOfTheSelectedDisk)
{
    AddDisks();
    MemoryCardDevice device = Build(SelectAllDisks);
    ExpectRuntimeError([&] { device.properties(); }, "Selected item not set");

    const auto rows = device.diskInfos(0).properties().GetRows();
    // The rows are compared in this order. The geometry multiplies back to the size given in
    // AddDisks: 2 cylinders * 64 tracks * 32 sectors = 4096 sectors.
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        { u"Device Descriptor", u"/dev/sdb1" },
        { u"Enumerator Name", u"usb" },
        { u"Compatible IDs", u"scsi:t-0x00" },
        { u"Hardware ID", u"usb:v0781p55A7" },
        { u"Friendly Name", u"Kingston DataTraveler" },
        { u"Cylinders", u"2" },
        { u"TracksPerCylinder", u"64" },
        { u"SectorsPerTrack", u"32" },
        { u"BytesPerSector", u"512" },
    };
    // Fatal on purpose, because the loop indexes both lists with the same counter.
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(expected[i].first, rows[i].name);
        EXPECT_EQ(expected[i].second, rows[i].value);
    }
}

TEST_F(MemoryCardDeviceTest, AFailingListingLeavesTheConstructor)
{
    AddDisks();
    // One disk without its device number is enough to make the whole listing fail, even though sdb
    // can still be read. The constructor must let that exception out instead of returning a device
    // with fewer disks.
    std::filesystem::remove(fixture_.SysfsRoot() + "/block/sdc/dev");
    EXPECT_THROW(Build(SelectAllDisks), std::runtime_error);
}

} // namespace
