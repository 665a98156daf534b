#pragma once

#include "autodetect/disk/DiskEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

// One block disk of a fixture tree, with the attributes that the disk listing reads.
struct FixtureDisk {
    std::string name;
    std::string vendor;
    std::string model;
    bool removable = true;
    bool usb = true;
    // sysfs size in 512-byte units; 0 is a disk without a medium.
    uint64_t sectors = 0;
    // The size of each partition; none is a disk without a partition table.
    std::vector<uint64_t> partitionSectors;
    uint32_t major = 8;
    uint32_t minor = 16;
    std::string scsiType = "0";
};

// A sysfs tree and a mount table in a folder of the test, shaped as the kernel lays them out: the disk's
// folder below its SCSI device, below its USB device for USB disks, linked from block/.
class SysfsFixture {
public:
    explicit SysfsFixture(const std::string& folder);

    // Adds the disk and returns its folder below devices/.
    std::string AddDisk(const FixtureDisk& disk);
    // Adds a mountinfo line for the block device major:minor, escaping the mount point as the kernel does.
    void Mount(uint32_t major, uint32_t minor, const std::string& source, const std::string& mountPoint);
    void WriteFile(const std::string& path, const std::string& content) const;

    const std::string& SysfsRoot() const { return sysfsRoot_; }
    // The fixture's tree and mount table, with a geometry reader that answers 64 heads and 32 sectors for
    // every node, and no pause before an eject.
    Disk::Environment Environment() const;

private:
    std::string folder_;
    std::string sysfsRoot_;
    std::string mountTable_;
    int hosts_ = 0;
    int mounts_ = 0;
};
