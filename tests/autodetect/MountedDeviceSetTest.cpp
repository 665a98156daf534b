/*
 * Checks how mount table text is turned into a set of mounted device nodes and how successive
 * readings are compared. MountedDeviceSet keeps the devices of its previous reading, so the order
 * of the Update calls in a test matters: each result is the difference from the call before it.
 */
#include "autodetect/MountedDeviceSet.h"

#include <gtest/gtest.h>

using Autodetect::MountedDeviceSet;

namespace {

// Of the three mounts, /dev/vda1 alone has a device node as its source. The devtmpfs line has /dev
// as its mount point, which must not count.
const char* const SystemTable = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                                "27 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
                                "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=12333436k\n";

std::string WithLine(const std::string& table, const std::string& line)
{
    return table + line + "\n";
}

} // namespace

TEST(MountedDeviceSetTest, OnlyDeviceNodesCountAsMountedDevices)
{
    const auto devices = Autodetect::MountedDevices(Platform::ParseMountInfo(SystemTable));
    EXPECT_EQ(std::set<std::string> { "/dev/vda1" }, devices);
}

TEST(MountedDeviceSetTest, FirstReadingIsTheBaseline)
{
    MountedDeviceSet set;
    const auto changes = set.Update(SystemTable);
    EXPECT_EQ(std::vector<std::string> { "/dev/vda1" }, changes.mounted);
    EXPECT_TRUE(changes.unmounted.empty());
}

TEST(MountedDeviceSetTest, ADeviceArrivesWithItsFirstMountAndLeavesWithItsLast)
{
    MountedDeviceSet set;
    set.Update(SystemTable);
    const std::string card = WithLine(SystemTable, "40 27 8:17 / /media/card rw - vfat /dev/sdb1 rw");
    // The same device at a second mount point. Devices are compared, not mounts, so going from one
    // mount to two and back reports nothing; the removal comes when the last line for /dev/sdb1 is
    // gone.
    const std::string cardTwice = WithLine(card, "41 27 8:17 / /mnt/bind rw - vfat /dev/sdb1 rw");

    auto changes = set.Update(card);
    EXPECT_EQ(std::vector<std::string> { "/dev/sdb1" }, changes.mounted);
    EXPECT_TRUE(changes.unmounted.empty());

    changes = set.Update(cardTwice);
    EXPECT_TRUE(changes.mounted.empty());
    EXPECT_TRUE(changes.unmounted.empty());

    changes = set.Update(card);
    EXPECT_TRUE(changes.mounted.empty());
    EXPECT_TRUE(changes.unmounted.empty());

    changes = set.Update(SystemTable);
    EXPECT_TRUE(changes.mounted.empty());
    EXPECT_EQ(std::vector<std::string> { "/dev/sdb1" }, changes.unmounted);
}

TEST(MountedDeviceSetTest, ReportsSeveralChangesAtOnce)
{
    MountedDeviceSet set;
    set.Update(WithLine(SystemTable, "40 27 8:17 / /media/a rw - vfat /dev/sdb1 rw"));
    // One reading replaces sdb1 with two other devices, so both lists are filled by the same call.
    const auto changes = set.Update(WithLine(
        WithLine(SystemTable, "42 27 8:33 / /media/b rw - vfat /dev/sdc1 rw"), "43 27 8:49 / /media/c rw - exfat /dev/sdd1 rw"));
    EXPECT_EQ((std::vector<std::string> { "/dev/sdc1", "/dev/sdd1" }), changes.mounted);
    EXPECT_EQ(std::vector<std::string> { "/dev/sdb1" }, changes.unmounted);
}
