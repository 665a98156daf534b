#pragma once

#include "autodetect/disk/DiskEnvironment.h"
#include "autodetect/disk/RemovableDeviceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Disk::Functions {

// The listing mode of the disks whose volume has no extents: a removable disk without a medium, such as a
// SIM-card reader or an empty card reader.
constexpr int32_t DisksWithoutExtents = 3;
// Any other mode lists the disks whose volume has extents (a medium), with disk numbers and geometry.
constexpr int32_t DisksWithExtents = 0;

// Lists the removable disks (sysfs "removable" is 1, or the disk hangs below a USB device) in the order of
// their kernel names. Disks without extents are listed by mode 3, and by other modes only when `keep` is
// true. Throws when a disk's essential attributes cannot be read: one failing disk fails the listing.
std::vector<Types::RemovableDeviceInfo> SearchRemovalDisks(int32_t mode, bool keep);
std::vector<Types::RemovableDeviceInfo> SearchRemovalDisks(int32_t mode, bool keep, const Environment& environment);

// Unmounts every volume of the disk behind a drive root and asks the kernel to remove the disk, up to five
// times, each after a pause. False when no disk has that drive root or the disk cannot be removed.
bool UnmountRemovalDisk(const std::u16string& driveRoot);
bool UnmountRemovalDisk(const std::u16string& driveRoot, const Environment& environment);

// 1 when the disk (by kernel name, such as "sdb") has partitions, 2 when it has none; throws
// std::runtime_error when the disk's folder cannot be read.
int32_t GetDiskNodeKind(const std::string& diskName);
int32_t GetDiskNodeKind(const std::string& diskName, const Environment& environment);

} // namespace Disk::Functions
