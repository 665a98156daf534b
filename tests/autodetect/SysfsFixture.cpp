/*
 * Builds a small sysfs tree and a mount table from ordinary files and links, so that disk code can
 * run without real hardware. The constructor lays out the shared folders, AddDisk puts a disk with
 * its partitions below a device path and links it from block/, and Mount appends lines to the
 * table. Environment then points the disk code at both. Two counters keep device paths and mount
 * ids distinct from call to call.
 */
#include "tests/autodetect/SysfsFixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Writes the files that a disk and a partition have in common; AddDisk adds what only one of them
// has.
void WriteVolume(const SysfsFixture& fixture, const std::string& folder, const std::string& name, uint32_t major, uint32_t minor,
    uint64_t sectors)
{
    fixture.WriteFile(folder + "/dev", std::to_string(major) + ":" + std::to_string(minor) + "\n");
    fixture.WriteFile(folder + "/size", std::to_string(sectors) + "\n");
    fixture.WriteFile(folder + "/uevent",
        "MAJOR=" + std::to_string(major) + "\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + name + "\nDEVTYPE=disk\n");
}

} // namespace

SysfsFixture::SysfsFixture(const std::string& folder)
    : folder_(folder)
    , sysfsRoot_(folder + "/sys")
    , mountTable_(folder + "/mountinfo")
{
    fs::create_directories(sysfsRoot_ + "/block");
    fs::create_directories(sysfsRoot_ + "/bus/scsi");
    // The table starts with a mount that belongs to no fixture disk.
    WriteFile(mountTable_, "21 27 0:20 / /proc rw,relatime - proc proc rw\n");
}

void SysfsFixture::WriteFile(const std::string& path, const std::string& content) const
{
    fs::create_directories(fs::path(path).parent_path());
    // Append mode lets Mount add one line per call to the same table. It also means that writing
    // an attribute twice keeps both values instead of replacing the first.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!(file << content))
        throw std::runtime_error("Can't write the fixture file " + path);
}

std::string SysfsFixture::AddDisk(const FixtureDisk& disk)
{
    // Counted up before use, so the first USB disk sits at
    // usb1/1-1/1-1:1.0/host1/target1:0:0/1:0:0:0.
    const int host = ++hosts_;
    std::string parent = sysfsRoot_ + "/devices/pci0000:00/0000:00:14.0";
    // A USB disk gets two more levels, the device and its interface, each with its own uevent.
    // Other disks hang directly below the PCI folder.
    if (disk.usb) {
        parent += "/usb1/1-" + std::to_string(host);
        WriteFile(parent + "/uevent", "DEVTYPE=usb_device\nPRODUCT=781/5567/126\n");
        WriteFile(parent + "/idVendor", "0781\n");
        WriteFile(parent + "/idProduct", "55a7\n");
        parent += "/1-" + std::to_string(host) + ":1.0";
        WriteFile(parent + "/uevent", "DEVTYPE=usb_interface\n");
    }
    const std::string scsiDevice
        = parent + "/host" + std::to_string(host) + "/target" + std::to_string(host) + ":0:0/" + std::to_string(host) + ":0:0:0";
    WriteFile(scsiDevice + "/type", disk.scsiType + "\n");
    // Expects a type of one digit: "0" gives scsi:t-0x00.
    WriteFile(scsiDevice + "/modalias", "scsi:t-0x0" + disk.scsiType + "\n");
    // An empty vendor or model leaves the file out altogether instead of writing an empty one.
    if (!disk.vendor.empty())
        WriteFile(scsiDevice + "/vendor", disk.vendor + "\n");
    if (!disk.model.empty())
        WriteFile(scsiDevice + "/model", disk.model + "\n");
    fs::create_directory_symlink(sysfsRoot_ + "/bus/scsi", scsiDevice + "/subsystem");

    const std::string folder = scsiDevice + "/block/" + disk.name;
    WriteVolume(*this, folder, disk.name, disk.major, disk.minor, disk.sectors);
    WriteFile(folder + "/removable", disk.removable ? "1\n" : "0\n");
    WriteFile(folder + "/queue/logical_block_size", "512\n");
    fs::create_directory_symlink(scsiDevice, folder + "/device");
    for (size_t i = 0; i < disk.partitionSectors.size(); ++i) {
        const std::string name = disk.name + std::to_string(i + 1);
        // Partitions take the minor numbers after their disk's: for a disk sdb at 8:16, the first
        // round writes sdb1 with 8:17 and partition number 1.
        WriteVolume(
            *this, folder + "/" + name, name, disk.major, disk.minor + static_cast<uint32_t>(i) + 1, disk.partitionSectors[i]);
        WriteFile(folder + "/" + name + "/partition", std::to_string(i + 1) + "\n");
    }
    // Creating a link that already exists throws, so a disk name can be added only once per
    // fixture.
    fs::create_directory_symlink(folder, sysfsRoot_ + "/block/" + disk.name);
    return folder;
}

void SysfsFixture::Mount(uint32_t major, uint32_t minor, const std::string& source, const std::string& mountPoint)
{
    std::string escapedMountPoint;
    for (const char character : mountPoint) {
        // Spaces separate the fields of a line and newlines end it, so these characters become a
        // backslash and three octal digits. A space is 32, with the digits 0, 4 and 0, and is
        // written \040; a backslash is 92 and becomes \134.
        if (character == ' ' || character == '\t' || character == '\n' || character == '\\') {
            const char octal[] = { '\\', static_cast<char>('0' + ((character >> 6) & 7)),
                static_cast<char>('0' + ((character >> 3) & 7)), static_cast<char>('0' + (character & 7)), 0 };
            escapedMountPoint += octal;
        } else {
            escapedMountPoint += character;
        }
    }
    // The first mount gets 101, clear of the ids 21 and 27 in the opening line.
    const int id = 100 + ++mounts_;
    WriteFile(mountTable_,
        std::to_string(id) + " 27 " + std::to_string(major) + ":" + std::to_string(minor) + " / " + escapedMountPoint
            + " rw,nosuid shared:" + std::to_string(id) + " - vfat " + source + " rw,fmask=0022\n");
}

Disk::Environment SysfsFixture::Environment() const
{
    Disk::Environment environment;
    environment.sysfsRoot = sysfsRoot_;
    environment.mountTablePath = mountTable_;
    environment.readGeometry = [](const std::string&) { return Disk::HardwareGeometry { 64, 32 }; };
    environment.ejectPause = std::chrono::milliseconds(0);
    return environment;
}
