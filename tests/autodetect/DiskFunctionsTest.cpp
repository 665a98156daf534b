/*
 * Checks the disk listing, the node kind lookup and the eject against a sysfs tree built in a
 * temporary folder, so that the results do not depend on the disks of the machine; the last test
 * alone lists the live system. The tests describe disks as FixtureDisk values, add them to the
 * fixture, mount some of them and then list them through the fixture's Environment. The two
 * listing modes are checked as opposites: a disk that shows up in one must be absent from the
 * other. Failures are brought about by altering the tree after AddDisk or by replacing a member of
 * the Environment.
 */
#include "autodetect/disk/DiskFunctions.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Disk::Functions::DisksWithExtents;
using Disk::Functions::DisksWithoutExtents;
using Disk::Functions::SearchRemovalDisks;
using Disk::Types::RemovableDeviceInfo;

namespace {

// Packs the two numbers with the minor in the low 20 bits: 8 and 16 give 0x800010. A minor of 2^20
// or more would run into the bits of the major.
constexpr uint32_t DeviceNumber(uint32_t major, uint32_t minor)
{
    return (major << 20) | minor;
}

// A 16 GB flash drive with one partition, mounted at a path with a blank.
FixtureDisk FlashDrive()
{
    FixtureDisk disk;
    disk.name = "sdb";
    // The trailing blanks pad the vendor to 8 and the model to 16 characters, as SCSI devices
    // report them, so the listing has to trim both.
    disk.vendor = "SanDisk ";
    disk.model = "Cruzer Blade    ";
    // In sectors of 512 bytes: 31266816 * 512 = 16008609792 bytes.
    disk.sectors = 31266816;
    disk.partitionSectors = { 31264768 };
    return disk;
}

// A card reader without a medium: no size and no partition.
FixtureDisk EmptyCardReader()
{
    FixtureDisk disk;
    disk.name = "sdc";
    disk.vendor = "Generic-";
    disk.model = "SD/MMC";
    // Each sd disk takes 16 minors, so the third one starts at 32 and does not clash with the
    // flash drive when both are in one tree.
    disk.minor = 32;
    return disk;
}

class DiskFunctionsTest : public ::testing::Test {
protected:
    // With `keep` set, a disk without extents stays in a DisksWithExtents listing instead of being
    // dropped.
    std::vector<RemovableDeviceInfo> List(int32_t mode, bool keep = false) const
    {
        return SearchRemovalDisks(mode, keep, fixture_.Environment());
    }

    // Must stay ahead of the fixture, which is built from its path: members are built in the order
    // of declaration and destroyed in reverse.
    TempFolder folder_;
    SysfsFixture fixture_ { folder_.Path().toStdString() };
};

TEST_F(DiskFunctionsTest, MountedFlashDriveIsListedWithExtentsOnly)
{
    fixture_.AddDisk(FlashDrive());
    // Partition 1 has the minor of its disk plus one, 16 + 1 = 17. The blank in the mount point
    // has to survive a table whose fields are separated by blanks.
    fixture_.Mount(8, 17, "/dev/sdb1", "/media/examiner/MY STICK");

    const auto disks = List(DisksWithExtents);
    ASSERT_EQ(1u, disks.size());
    const RemovableDeviceInfo& disk = disks[0];
    EXPECT_EQ(u"/dev/sdb1", disk.driveRoot);
    EXPECT_EQ(u"/dev/sdb1", disk.interfacePath);
    EXPECT_EQ(u"/media/examiner/MY STICK", disk.mountPoint);
    // Both parts are trimmed and then joined with a single blank.
    EXPECT_EQ(u"SanDisk Cruzer Blade", disk.friendlyName);
    EXPECT_EQ(u"SanDisk", disk.manufacturer);
    EXPECT_EQ(u"Cruzer Blade", disk.description);
    EXPECT_EQ(u"usb", disk.enumeratorName);
    EXPECT_EQ(u"usb:v0781p55A7", disk.hardwareId);
    EXPECT_EQ(u"scsi:t-0x00", disk.compatibleId);
    EXPECT_EQ(1, disk.nodeKind);
    // This is the number of the whole disk, minor 16, although the drive root names the partition
    // with minor 17.
    EXPECT_EQ(std::vector<uint32_t> { DeviceNumber(8, 16) }, disk.diskNumbers);
    EXPECT_EQ(Disk::Types::RemovableMedia, disk.geometry.mediaType);
    EXPECT_EQ(64u, disk.geometry.tracksPerCylinder);
    EXPECT_EQ(32u, disk.geometry.sectorsPerTrack);
    EXPECT_EQ(512u, disk.geometry.bytesPerSector);
    // 64 * 32 = 2048 sectors make a cylinder, and 31266816 / 2048 is exactly 15267, so no rounding
    // is involved.
    EXPECT_EQ(31266816 / (64 * 32), disk.geometry.cylinders);

    EXPECT_TRUE(List(DisksWithoutExtents).empty());
}

TEST_F(DiskFunctionsTest, EmptyCardReaderIsListedWithoutExtentsOnly)
{
    fixture_.AddDisk(EmptyCardReader());

    const auto disks = List(DisksWithoutExtents);
    ASSERT_EQ(1u, disks.size());
    // Without a partition both paths name the disk itself, and the node kind is 2 instead of 1.
    EXPECT_EQ(u"/dev/sdc", disks[0].driveRoot);
    EXPECT_EQ(u"/dev/sdc", disks[0].interfacePath);
    EXPECT_EQ(u"Generic- SD/MMC", disks[0].friendlyName);
    EXPECT_EQ(2, disks[0].nodeKind);
    EXPECT_TRUE(disks[0].diskNumbers.empty());
    EXPECT_TRUE(disks[0].mountPoint.empty());

    EXPECT_TRUE(List(DisksWithExtents).empty());
    // Kept on request, still without disk numbers or geometry.
    const auto kept = List(DisksWithExtents, true);
    ASSERT_EQ(1u, kept.size());
    EXPECT_TRUE(kept[0].diskNumbers.empty());
    EXPECT_EQ(0u, kept[0].geometry.bytesPerSector);
}

// Of four disks two are listed. Being on USB or being removable is enough for a disk, the fixed
// disk off USB has neither, and the optical drive is left out although it holds a medium.
TEST_F(DiskFunctionsTest, WhichDisksAreListed)
{
    FixtureDisk fixed;
    fixed.name = "sda";
    fixed.vendor = "ATA";
    fixed.model = "Samsung SSD";
    fixed.removable = false;
    fixed.usb = false;
    fixed.sectors = 1000215216;
    fixed.partitionSectors = { 1000213168 };
    fixed.minor = 0;
    fixture_.AddDisk(fixed);

    FixtureDisk usbHardDisk;
    usbHardDisk.name = "sdd";
    usbHardDisk.vendor = "WD";
    usbHardDisk.model = "Elements 2621";
    usbHardDisk.removable = false;
    // This count does not fit a signed 32-bit integer, whose largest value is 2147483647.
    usbHardDisk.sectors = 3907029168;
    usbHardDisk.partitionSectors = { 3907027120 };
    usbHardDisk.minor = 48;
    fixture_.AddDisk(usbHardDisk);

    FixtureDisk nameless;
    nameless.name = "sde";
    nameless.usb = false;
    // There are sectors but no partition: such a disk still counts as one with extents, and its
    // drive root is the disk itself.
    nameless.sectors = 2048;
    nameless.minor = 64;
    fixture_.AddDisk(nameless);

    FixtureDisk opticalDrive;
    opticalDrive.name = "sr0";
    opticalDrive.vendor = "HL-DT-ST";
    opticalDrive.model = "DVDRAM";
    opticalDrive.sectors = 2048;
    opticalDrive.scsiType = "5";
    opticalDrive.major = 11;
    opticalDrive.minor = 0;
    fixture_.AddDisk(opticalDrive);

    const auto disks = List(DisksWithExtents);
    ASSERT_EQ(2u, disks.size());
    EXPECT_EQ(u"/dev/sdd1", disks[0].driveRoot);
    EXPECT_EQ(u"WD Elements 2621", disks[0].friendlyName);
    // A USB hard disk is listed, but its medium is fixed.
    EXPECT_EQ(Disk::Types::FixedMedia, disks[0].geometry.mediaType);
    EXPECT_EQ(u"/dev/sde", disks[1].driveRoot);
    // With neither vendor nor model set, the listing falls back to this fixed name.
    EXPECT_EQ(u"Removable Disk", disks[1].friendlyName);
    EXPECT_EQ(u"scsi", disks[1].enumeratorName);
    EXPECT_EQ(u"", disks[1].hardwareId);
    EXPECT_EQ(2, disks[1].nodeKind);
    EXPECT_EQ(Disk::Types::RemovableMedia, disks[1].geometry.mediaType);
}

TEST_F(DiskFunctionsTest, DriveRootIsThePartitionWithTheLowestNumber)
{
    FixtureDisk disk = FlashDrive();
    disk.partitionSectors = { 0, 2048 };
    const std::string folder = fixture_.AddDisk(disk);
    // The kernel numbers partitions; the folder names do not tell the order ("sdb10" sorts before "sdb2").
    std::filesystem::rename(folder + "/sdb1", folder + "/sdb9");
    // Folder sdb2 now claims number 0, below the one that sdb9 brought along from sdb1, so it
    // becomes the drive root. Its 2048 sectors keep the disk among those with extents; the other
    // partition is empty.
    std::ofstream(folder + "/sdb2/partition") << "0\n";

    const auto disks = List(DisksWithExtents);
    ASSERT_EQ(1u, disks.size());
    EXPECT_EQ(u"/dev/sdb2", disks[0].driveRoot);
}

TEST_F(DiskFunctionsTest, EmptyFirstPartitionMeansNoExtents)
{
    FixtureDisk disk = FlashDrive();
    // The disk itself still has its sectors, but the size of its first partition decides. The node
    // kind below stays 1 because the partition exists, even if empty.
    disk.partitionSectors = { 0 };
    fixture_.AddDisk(disk);

    EXPECT_TRUE(List(DisksWithExtents).empty());
    const auto disks = List(DisksWithoutExtents);
    ASSERT_EQ(1u, disks.size());
    EXPECT_EQ(1, disks[0].nodeKind);
}

TEST_F(DiskFunctionsTest, DiskWhoseGeometryCannotBeReadIsLeftOut)
{
    fixture_.AddDisk(FlashDrive());
    FixtureDisk second = FlashDrive();
    second.name = "sdf";
    second.minor = 80;
    fixture_.AddDisk(second);

    Disk::Environment environment = fixture_.Environment();
    // The function receives the node of the whole disk, not of the partition. It throws for the
    // first disk only, which must be skipped without taking the second one along.
    environment.readGeometry = [](const std::string& node) {
        if (node == "/dev/sdb")
            throw std::runtime_error("Can't get drive geometry");
        return Disk::HardwareGeometry { 255, 63 };
    };
    const auto disks = SearchRemovalDisks(DisksWithExtents, false, environment);
    ASSERT_EQ(1u, disks.size());
    EXPECT_EQ(u"/dev/sdf1", disks[0].driveRoot);
    EXPECT_EQ(255u, disks[0].geometry.tracksPerCylinder);
}

// Unlike a failing geometry read, a size that cannot be read ends the whole listing: the exception
// is logged and still reaches the caller, so no partial list comes back.
TEST_F(DiskFunctionsTest, OneUnreadableDiskFailsTheListing)
{
    TestLog log("DiskFunctionsTest");
    const std::string folder = fixture_.AddDisk(FlashDrive());
    std::filesystem::remove(folder + "/size");

    EXPECT_THROW(List(DisksWithExtents), std::runtime_error);
    EXPECT_EQ(1u, log.Count("Catch exception in SearchRemovableDevicePath"));
    EXPECT_EQ(1u, log.Count("[ERROR]: DETECT EXCEPTION IN [Disk::Functions::SearchRemovalDisks]"));
}

TEST_F(DiskFunctionsTest, MissingBlockFolderGivesAnEmptyList)
{
    TestLog log("DiskFunctionsTest");
    // Without this folder there is nothing to walk through; the caller gets an empty list and a
    // log line, not an exception.
    std::filesystem::remove_all(fixture_.SysfsRoot() + "/block");

    EXPECT_TRUE(List(DisksWithExtents).empty());
    EXPECT_EQ(1u, log.Count("Can't Get Class Devises"));
}

TEST_F(DiskFunctionsTest, UnreadableMountTableLeavesTheMountPointEmpty)
{
    fixture_.AddDisk(FlashDrive());
    Disk::Environment environment = fixture_.Environment();
    // Names a file that was not created. The mount point is extra information, so the disk is
    // listed all the same.
    environment.mountTablePath = folder_.FileUtf8("missing");

    const auto disks = SearchRemovalDisks(DisksWithExtents, false, environment);
    ASSERT_EQ(1u, disks.size());
    EXPECT_TRUE(disks[0].mountPoint.empty());
}

TEST_F(DiskFunctionsTest, NodeKindTellsWhetherTheDiskHasPartitions)
{
    fixture_.AddDisk(FlashDrive());
    fixture_.AddDisk(EmptyCardReader());
    EXPECT_EQ(1, Disk::Functions::GetDiskNodeKind("sdb", fixture_.Environment()));
    EXPECT_EQ(2, Disk::Functions::GetDiskNodeKind("sdc", fixture_.Environment()));
    // An unknown disk throws and is not mistaken for one without partitions.
    EXPECT_THROW(Disk::Functions::GetDiskNodeKind("sdz", fixture_.Environment()), std::runtime_error);
}

TEST_F(DiskFunctionsTest, EjectRemovesAnUnmountedDisk)
{
    const std::string folder = fixture_.AddDisk(FlashDrive());
    // The file has to exist before the eject, which writes "1" to it; that is how the kernel is
    // asked to drop a SCSI device.
    fixture_.WriteFile(folder + "/device/delete", "");

    // An unknown disk gives false here, where the node kind lookup throws.
    EXPECT_FALSE(Disk::Functions::UnmountRemovalDisk(u"/dev/sdq1", fixture_.Environment()));
    ASSERT_TRUE(Disk::Functions::UnmountRemovalDisk(u"/dev/sdb1", fixture_.Environment()));
    std::ifstream request(folder + "/device/delete");
    std::string written;
    request >> written;
    EXPECT_EQ("1", written);
}

TEST_F(DiskFunctionsTest, EjectFailsWhenTheVolumeCannotBeUnmountedOrTheDiskHasNoDevice)
{
    const std::string folder = fixture_.AddDisk(FlashDrive());
    // Nothing is mounted yet, so this eject fails only because the device has no delete file.
    EXPECT_FALSE(Disk::Functions::UnmountRemovalDisk(u"/dev/sdb", fixture_.Environment()));

    fixture_.WriteFile(folder + "/device/delete", "");
    // The table names a mount point that is no mount, so unmounting it fails on every try.
    fixture_.Mount(8, 17, "/dev/sdb1", folder_.FileUtf8("not-mounted"));
    // The call names the whole disk while the table lists its partition 8:17, so the eject has to
    // find the volumes that belong to the disk.
    EXPECT_FALSE(Disk::Functions::UnmountRemovalDisk(u"/dev/sdb", fixture_.Environment()));
    std::ifstream request(folder + "/device/delete");
    // Equal iterators mean that the file is still empty: after a failed unmount the removal is not
    // requested.
    EXPECT_EQ(std::istreambuf_iterator<char>(), std::istreambuf_iterator<char>(request));
}

TEST(LiveDiskFunctionsTest, ListingTheLiveSystemSucceeds)
{
    // Whatever disks this machine has, both listings succeed and keep their modes apart.
    for (const auto& disk : SearchRemovalDisks(DisksWithExtents, false)) {
        // A machine without such disks passes with no round of the loop, so the test makes no
        // claim about the number of disks.
        EXPECT_FALSE(disk.diskNumbers.empty());
        EXPECT_NE(0u, disk.geometry.bytesPerSector);
    }
    for (const auto& disk : SearchRemovalDisks(DisksWithoutExtents, false))
        EXPECT_TRUE(disk.diskNumbers.empty());
}

} // namespace
