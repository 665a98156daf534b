/*
 * Answers questions about the storage behind a path: whether its disk is removable, which file
 * system covers it and how much room is left. The first goes from the path's device number to
 * sysfs, the second matches the resolved folder against the mount table, and the third asks
 * statvfs. The sysfs root and mount table are parameters, so both lookups can run on other files.
 */
#include "platform/win/Volumes.h"

#include "platform/io/MountTable.h"
#include "platform/text/Utf16.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace Platform {

namespace {

    namespace fs = std::filesystem;

    bool ReadsOne(const fs::path& attribute)
    {
        std::ifstream file(attribute);
        int value = 0;
        // A missing or unreadable attribute fails the extraction and counts as not removable.
        return file >> value && value == 1;
    }

    bool IsUnder(const std::string& path, const std::string& mountPoint)
    {
        if (mountPoint == "/")
            return true;
        // The character after the match must end a path component: "/mnt/usb" covers "/mnt/usb/a"
        // but not "/mnt/usb2".
        return path.compare(0, mountPoint.size(), mountPoint) == 0
            && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
    }

} // namespace

bool IsRemovableDrive(const std::u16string& path, const std::string& sysfsRoot)
{
    if (path.empty())
        return false;
    // A folder not made yet will lie on the device of its nearest existing parent.
    std::error_code error;
    // The path is made absolute so that climbing through its parents ends at the root, where the
    // loop gives up.
    fs::path existing = fs::absolute(Utf16ToUtf8(path), error);
    struct stat status { };
    while (!error && ::stat(existing.c_str(), &status) != 0) {
        if (!existing.has_relative_path())
            return false;
        existing = existing.parent_path();
    }
    if (error)
        return false;
    // sysfs names devices by number, such as dev/block/8:1, linking to the device's own folder.
    // Resolving the link is what makes parent_path lead to the disk. A file system without a block
    // device has no such link, so the answer is false.
    const fs::path blockLink
        = fs::path(sysfsRoot) / "dev/block" / (std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev)));
    fs::path device = fs::canonical(blockLink, error);
    if (error)
        return false;
    // A partition carries no "removable" attribute of its own; its disk is the folder above.
    if (fs::exists(device / "partition", error))
        device = device.parent_path();
    return ReadsOne(device / "removable");
}

std::u16string GetFileSystemName(const std::u16string& volumeRoot, const std::string& mountTable)
{
    std::error_code error;
    // Mount points are compared as text, so symbolic links and ".." have to be resolved first.
    const std::string folder = fs::canonical(Utf16ToUtf8(volumeRoot), error).string();
    std::ifstream table(mountTable);
    if (error || !table)
        throw std::runtime_error("Unable to get drive info");
    // The last of the longest mount points above the folder is the one that covers it.
    const MountEntry* covering = nullptr;
    // covering points into this vector, which must stay alive and unchanged until the name is
    // read.
    const std::vector<MountEntry> entries = ParseMountInfo(std::string(std::istreambuf_iterator<char>(table), {}));
    for (const MountEntry& entry : entries)
        if (IsUnder(folder, entry.mountPoint) && (covering == nullptr || entry.mountPoint.size() >= covering->mountPoint.size()))
            covering = &entry;
    if (covering == nullptr)
        throw std::runtime_error("Unable to get drive info");
    return Utf8ToUtf16(covering->fileSystem);
}

bool QueryDiskFreeSpace(const std::u16string& path, uint64_t& freeBytesForCaller, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    freeBytesForCaller = totalBytes = totalFreeBytes = 0;
    struct statvfs status { };
    if (::statvfs(Utf16ToUtf8(path).c_str(), &status) != 0)
        return false;
    // statvfs counts blocks in units of f_frsize. f_bavail leaves out blocks reserved for
    // privileged users, so the caller's figure can be below the total free: 1000 available blocks
    // of 4096 bytes give 4096000.
    const uint64_t blockSize = status.f_frsize;
    freeBytesForCaller = status.f_bavail * blockSize;
    totalBytes = status.f_blocks * blockSize;
    totalFreeBytes = status.f_bfree * blockSize;
    return true;
}

} // namespace Platform
