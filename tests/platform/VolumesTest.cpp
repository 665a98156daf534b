/*
 * Checks the volume queries on Linux against a made-up sysfs tree and mount table, and against the
 * live /proc, /sys and temporary folder. FakeSysfs reads the real device number of a folder and
 * prepares the matching dev/block entry under a temporary root. A test then aims that entry with
 * LinkTo, adds attribute files with WriteFile and hands RootText to IsRemovableDrive. For file
 * system names, MountTablePath spells folders into a hand-written mountinfo file passed to
 * GetFileSystemName.
 */
#include "platform/win/Volumes.h"
#include "platform/text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using Platform::Utf8ToUtf16;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

namespace fs = std::filesystem;

std::u16string Wide(const QString& text)
{
    return Utf8ToUtf16(text.toStdString());
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // next query. Opening truncates, so a second write replaces "1" with "0".
    std::ofstream(path) << content;
}

// A sysfs tree in which the device of `path` is the given device folder.
class FakeSysfs {
public:
    explicit FakeSysfs(const QString& path)
    {
        struct stat status { };
        // An ASSERT returns from its function and cannot stand in a constructor, so a failed stat
        // marks the test failed and construction goes on.
        EXPECT_EQ(::stat(path.toStdString().c_str(), &status), 0);
        // Sysfs names a block device by its numbers: major 8 and minor 17 give dev/block/8:17.
        blockLink_ = Root() / "dev/block" / (std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev)));
        fs::create_directories(blockLink_.parent_path());
    }

    fs::path Root() const { return fs::path(root_.Path().toStdString()); }
    std::string RootText() const { return Root().string(); }

    // Points the device at `device`, a folder below devices/.
    void LinkTo(const std::string& device)
    {
        fs::create_directories(Root() / "devices" / device);
        // Removes the link itself, not its target, and does nothing on the first call. Without it
        // a second LinkTo would throw, because the link already exists.
        fs::remove(blockLink_);
        // A relative target is resolved from the link's own folder, dev/block, so two steps up
        // reach the root.
        fs::create_directory_symlink("../../devices/" + device, blockLink_);
    }

private:
    TempFolder root_;
    fs::path blockLink_;
};

// A path as the mount table spells it, blanks escaped.
std::string MountTablePath(const fs::path& path)
{
    std::string spelled;
    // Blanks separate the fields of a mount table, so a raw one would split the path: "my stick"
    // becomes "my\040stick". Tabs, newlines and backslashes pass unchanged, so paths with those do
    // not fit here.
    for (const char c : path.string())
        spelled += c == ' ' ? std::string("\\040") : std::string(1, c);
    return spelled;
}

} // namespace

TEST(VolumesTest, RemovableDriveIsAskedOfTheDiskThatHoldsThePath)
{
    TempFolder cases;
    const std::u16string path = Wide(cases.Path());
    FakeSysfs sysfs(cases.Path());
    const fs::path devices = sysfs.Root() / "devices/pci0000:00/usb1";

    sysfs.LinkTo("pci0000:00/usb1/sdb");
    WriteFile(devices / "sdb/removable", "1\n");
    EXPECT_TRUE(Platform::IsRemovableDrive(path, sysfs.RootText())) << "a whole removable disk";
    // Neither of these folders exists, yet the answer must be that of the disk holding their
    // existing parent.
    EXPECT_TRUE(Platform::IsRemovableDrive(path + u"/Cases/not made yet", sysfs.RootText()));
    EXPECT_FALSE(Platform::IsRemovableDrive(u"", sysfs.RootText()));

    // The partition's folder has no removable file of its own. The answer has to come from sdb
    // above it, where the "1" written earlier still stands.
    sysfs.LinkTo("pci0000:00/usb1/sdb/sdb1");
    WriteFile(devices / "sdb/sdb1/partition", "1\n");
    EXPECT_TRUE(Platform::IsRemovableDrive(path, sysfs.RootText())) << "a partition of a removable disk";

    WriteFile(devices / "sdb/removable", "0\n");
    EXPECT_FALSE(Platform::IsRemovableDrive(path, sysfs.RootText())) << "a partition of a fixed disk";

    sysfs.LinkTo("virtual/block/dm-0");
    EXPECT_FALSE(Platform::IsRemovableDrive(path, sysfs.RootText())) << "a device without the attribute";

    TempFolder emptySysfs;
    EXPECT_FALSE(Platform::IsRemovableDrive(path, emptySysfs.Path().toStdString())) << "no device entry at all";
}

TEST(VolumesTest, LongPathsOnTheSameDiskAreAskedToo)
{
    // The old rule answered false for any text longer than a drive letter.
    TempFolder cases;
    const QString deep = cases.File("Cases/Examiner one/2026");
    ASSERT_TRUE(QDir().mkpath(deep));
    FakeSysfs sysfs(deep);
    sysfs.LinkTo("usb/sdc");
    // No newline follows the digit here, unlike in the test above; both spellings must be read as
    // removable.
    WriteFile(sysfs.Root() / "devices/usb/sdc/removable", "1");
    EXPECT_TRUE(Platform::IsRemovableDrive(Wide(deep), sysfs.RootText()));
}

TEST(VolumesTest, FileSystemNameComesFromTheMountThatCoversTheFolder)
{
    EXPECT_EQ(Platform::GetFileSystemName(u"/proc"), u"proc");
    EXPECT_EQ(Platform::GetFileSystemName(u"/proc/self/"), u"proc");
    EXPECT_EQ(Platform::GetFileSystemName(u"/sys"), u"sysfs");

    TempFolder temp;
    // Resolves links in the temporary path, so the table and the queried folders share one
    // spelling.
    const fs::path folder = fs::canonical(temp.Path().toStdString());
    fs::create_directories(folder / "my stick/sub");
    const std::string mounts = temp.FileUtf8("mountinfo");
    // The folder "my" is a text prefix of "my stick" but not its parent, so xfs must not be
    // chosen. The optional field shared:1 stands on one row only, so the type's position has to be
    // counted from the dash.
    std::ofstream(mounts) << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                          << "2 1 8:17 / " << MountTablePath(folder / "my stick") << " rw shared:1 - vfat /dev/sdb1 rw\n"
                          << "3 1 8:33 / " << MountTablePath(folder / "my") << " rw - xfs /dev/sdc1 rw\n"
                          << "4 1 8:49 / " << MountTablePath(folder / "my stick") << " rw - exfat /dev/sdd1 rw\n";
    EXPECT_EQ(Platform::GetFileSystemName(Utf8ToUtf16((folder / "my stick/sub").string()), mounts), u"exfat")
        << "the later of two mounts on one folder covers the earlier";
    // Of the four mounts, only the root one covers this folder, the others lying below it.
    EXPECT_EQ(Platform::GetFileSystemName(Utf8ToUtf16(folder.string()), mounts), u"ext4");

    EXPECT_THAT([] { Platform::GetFileSystemName(u"/nonexistent/folder"); },
        ThrowsMessage<std::runtime_error>(StrEq("Unable to get drive info")));
    // The root folder exists, so this error comes from the missing table alone.
    EXPECT_THAT([&] { Platform::GetFileSystemName(u"/", temp.FileUtf8("no-table")); },
        ThrowsMessage<std::runtime_error>(StrEq("Unable to get drive info")));
}

TEST(VolumesTest, DiskFreeSpaceIsConsistentOrZero)
{
    TempFolder temp;
    uint64_t available = 1, total = 1, free = 1;
    ASSERT_TRUE(Platform::QueryDiskFreeSpace(Wide(temp.Path()), available, total, free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_LE(available, free);
    const fs::space_info space = fs::space(temp.Path().toStdString());
    EXPECT_EQ(total, space.capacity);

    // Starts from ones, so that the zeros expected below must have been written by the failed
    // query.
    available = total = free = 1;
    EXPECT_FALSE(Platform::QueryDiskFreeSpace(Wide(temp.File("missing")), available, total, free));
    EXPECT_EQ(available + total + free, 0u);
}
