#pragma once

#include "autodetect/linux/SysfsReader.h"
#include "platform/io/MountTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Disk {

// A disk or one of its partitions, as sysfs describes it.
struct Volume {
    std::string node;
    uint32_t major = 0;
    uint32_t minor = 0;
    // In 512-byte units, whatever the device's block size; 0 without a medium.
    uint64_t sectors = 0;
};

// A block disk of sysfs's block/ folder with its partitions, in the kernel's partition order.
struct BlockDisk {
    std::string folder;
    Volume self;
    std::vector<Volume> partitions;

    // The volume that stands for the disk: its first partition, or the disk itself when it has none.
    const Volume& DriveVolume() const { return partitions.empty() ? self : partitions.front(); }
    // 1 when the disk has partitions, 2 when it has none.
    int32_t NodeKind() const { return partitions.empty() ? 2 : 1; }
};

// The folder of a disk below block/, by kernel name.
std::string BlockFolder(const Autodetect::SysfsReader& sysfs, const std::string& name);
// Throws std::runtime_error when the device number or size of the disk or a partition cannot be read.
BlockDisk ReadBlockDisk(const Autodetect::SysfsReader& sysfs, const std::string& folder);
// The disk whose own node or one of whose partitions' nodes is the given node.
std::optional<BlockDisk> FindDiskOfNode(const Autodetect::SysfsReader& sysfs, const std::string& node);

// The mount table; an unreadable one is logged and counts as empty.
std::vector<Platform::MountEntry> ReadMountTable(const std::string& path);
// Where the volume is first mounted; empty when it is not.
std::string FindMountPoint(const std::vector<Platform::MountEntry>& mounts, const Volume& volume);

} // namespace Disk
