/*
 * Describes block disks and their partitions from sysfs and finds where a volume is mounted. A
 * disk is read whole, itself first and then its partitions in number order, and the search for a
 * node reads disk after disk this way. Volumes are tied to mounts by their device node, compared
 * as text. Missing or malformed required attributes throw, while an unreadable mount table is
 * logged and counts as empty.
 */
#include "autodetect/disk/BlockDisk.h"

#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Disk {

namespace {

    using Autodetect::SysfsReader;

    std::string RequiredAttribute(const SysfsReader& sysfs, const std::string& folder, const char* name)
    {
        auto value = sysfs.ReadAttribute(folder, name);
        if (!value)
            throw std::runtime_error("Can't read the attribute " + folder + "/" + name);
        return *value;
    }

    uint64_t RequiredNumber(const SysfsReader& sysfs, const std::string& folder, const char* name)
    {
        const std::string text = RequiredAttribute(sysfs, folder, name);
        uint64_t number = 0;
        char rest = 0;
        // The extra character detects trailing text: "2048" converts one item and passes, "2048x"
        // converts two and is refused, and empty text converts none.
        if (std::sscanf(text.c_str(), "%" SCNu64 "%c", &number, &rest) != 1)
            throw std::runtime_error("Wrong number in " + folder + "/" + name);
        return number;
    }

    Volume ReadVolume(const SysfsReader& sysfs, const std::string& folder)
    {
        Volume volume;
        // Kernel names write the slashes of nested device nodes as '!'.
        std::string name = std::filesystem::path(folder).filename().string();
        std::replace(name.begin(), name.end(), '!', '/');
        // The kernel's own DEVNAME comes first; the folder name is the fallback, so "cciss!c0d0"
        // becomes "/dev/cciss/c0d0".
        volume.node = Platform::JoinPath("/dev", sysfs.ReadUeventValue(folder, "DEVNAME").value_or(name));
        const std::string number = RequiredAttribute(sysfs, folder, "dev");
        // The attribute reads "major:minor", so "8:1" gives major 8 and minor 1.
        if (std::sscanf(number.c_str(), "%" SCNu32 ":%" SCNu32, &volume.major, &volume.minor) != 2)
            throw std::runtime_error("Wrong device number in " + folder);
        // The kernel counts this size in units of 512 bytes, whatever the disk's logical block
        // size.
        volume.sectors = RequiredNumber(sysfs, folder, "size");
        return volume;
    }

} // namespace

std::string BlockFolder(const SysfsReader& sysfs, const std::string& name)
{
    return Platform::JoinPath(sysfs.PathOf("block"), name);
}

BlockDisk ReadBlockDisk(const SysfsReader& sysfs, const std::string& folder)
{
    BlockDisk disk;
    disk.folder = folder;
    disk.self = ReadVolume(sysfs, folder);
    std::vector<std::pair<uint64_t, Volume>> numbered;
    for (const auto& name : sysfs.ListFolders(folder)) {
        const std::string child = Platform::JoinPath(folder, name);
        // Only partition folders have this attribute; other subfolders of a disk, such as "queue",
        // are skipped.
        if (sysfs.ReadAttribute(child, "partition"))
            numbered.emplace_back(RequiredNumber(sysfs, child, "partition"), ReadVolume(sysfs, child));
    }
    // Sorted by number because names mislead: as text, "sda10" comes before "sda2".
    std::stable_sort(
        numbered.begin(), numbered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    for (auto& entry : numbered)
        disk.partitions.push_back(std::move(entry.second));
    return disk;
}

// A partition's node leads to its whole disk: "/dev/sda1" returns the disk "sda" with all its
// partitions. A link such as one under "/dev/disk" matches nothing, as nodes are not resolved.
std::optional<BlockDisk> FindDiskOfNode(const SysfsReader& sysfs, const std::string& node)
{
    for (const auto& name : sysfs.ListFolders(sysfs.PathOf("block"))) {
        BlockDisk disk = ReadBlockDisk(sysfs, BlockFolder(sysfs, name));
        if (disk.self.node == node)
            return disk;
        for (const auto& partition : disk.partitions)
            if (partition.node == node)
                return disk;
    }
    return std::nullopt;
}

std::vector<Platform::MountEntry> ReadMountTable(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Streaming an empty buffer sets the fail bit, so the peek tells an empty file, which is
    // accepted, from a failed read.
    if (!file || (file.peek() != std::ifstream::traits_type::eof() && !(text << file.rdbuf()))) {
        Tracer::PrintErrorSync("Can't read the mount table %s", path.c_str());
        return {};
    }
    return Platform::ParseMountInfo(text.str());
}

// With several mounts of one volume the first in table order wins; an empty string means it is not
// mounted.
std::string FindMountPoint(const std::vector<Platform::MountEntry>& mounts, const Volume& volume)
{
    for (const auto& entry : mounts)
        if (entry.source == volume.node)
            return entry.mountPoint;
    return std::string();
}

} // namespace Disk
