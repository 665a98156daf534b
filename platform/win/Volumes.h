#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// True when the block device that holds the path (the whole disk of a partition) reports itself
// removable through its sysfs attribute "removable"; false for paths on no block device. A path that
// does not exist yet is asked about its nearest existing parent.
bool IsRemovableDrive(const std::u16string& path, const std::string& sysfsRoot = "/sys");

// The type of the file system mounted at or above the folder, such as "ext4" or "vfat", from the mount
// table; throws std::runtime_error "Unable to get drive info" when the folder or its mount is unknown.
std::u16string GetFileSystemName(const std::u16string& volumeRoot, const std::string& mountTable = "/proc/self/mountinfo");

// Free bytes for this user, total bytes and free bytes of the file system that holds the path; the three
// are 0 and the result false when the file system cannot be asked.
bool QueryDiskFreeSpace(const std::u16string& path, uint64_t& freeBytesForCaller, uint64_t& totalBytes, uint64_t& totalFreeBytes);

} // namespace Platform
