/*
 * Lists removable disks from sysfs and ejects them by drive root. A listing walks the folders
 * below block/, passes over what is no removable disk, fills one record for each remaining disk
 * and lets the mode decide whether that record stays. An eject goes the other way, from a device
 * node back to its disk, through the mount table to the mounted volumes, and last to the disk's
 * removal attribute. The public functions come in pairs: the short form supplies the live
 * environment, the long form does the work on the environment it is given.
 */
#include "autodetect/disk/DiskFunctions.h"

#include "autodetect/disk/BlockDisk.h"
#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/mount.h>
#include <thread>

namespace Disk {

namespace {

    using Platform::MountEntry;
    using MountTable = std::vector<MountEntry>;
    using Autodetect::SysfsReader;

    const char16_t DefaultFriendlyName[] = u"Removable Disk";
    // sysfs "size" counts 512-byte units whatever the device's block size.
    constexpr uint64_t SysfsSectorSize = 512;
    // SCSI peripheral type of CD and DVD drives, which are removable but are no disks.
    const char OpticalDriveType[] = "5";

    std::string Trim(const std::string& text)
    {
        const auto first = text.find_first_not_of(" \t\r\n");
        // Text of blanks alone ends here, so the second search below is sure to find a character
        // and the length cannot wrap.
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }

    // The kernel's own 32-bit form of a device number (major in the top 12 bits).
    uint32_t DiskNumberOf(const Volume& volume)
    {
        // For example, 8:16 becomes (8 << 20) | 16 = 8388624. The mask keeps a large minor from
        // spilling into the bits of the major.
        return (volume.major << 20) | (volume.minor & 0xFFFFFu);
    }

    // A volume of a disk without a medium has no extents; one with a medium lies on its disk.
    std::vector<uint32_t> GetHarddiskIndexes(const BlockDisk& disk)
    {
        TRACE_METHOD("GetHarddiskIndexes");
        // The size tested is the drive volume's, but the number returned is the whole disk's: for
        // a disk 8:16 whose first partition is 8:17, the result holds the number of 8:16.
        if (disk.DriveVolume().sectors == 0)
            return {};
        return { DiskNumberOf(disk.self) };
    }

    Types::DiskGeometry GetDriveGeometry(
        const Environment& environment, const SysfsReader& sysfs, const BlockDisk& disk, bool removable)
    {
        const HardwareGeometry hardware = environment.readGeometry(disk.self.node);
        const auto bytesPerSector = sysfs.ReadAttribute(Platform::JoinPath(disk.folder, "queue"), "logical_block_size");
        Types::DiskGeometry geometry;
        // A missing attribute leaves the size at 0, and strtoul gives 0 for text without digits;
        // the check below catches both.
        if (bytesPerSector)
            geometry.bytesPerSector = static_cast<uint32_t>(std::strtoul(bytesPerSector->c_str(), nullptr, 10));
        // A zero in one of these would make bytesPerCylinder zero and the division below invalid.
        if (hardware.heads == 0 || hardware.sectorsPerTrack == 0 || geometry.bytesPerSector == 0)
            throw std::runtime_error("Can't get drive geometry");
        geometry.tracksPerCylinder = hardware.heads;
        geometry.sectorsPerTrack = hardware.sectorsPerTrack;
        geometry.mediaType = removable ? Types::RemovableMedia : Types::FixedMedia;
        // The first factor is widened so that the product is formed in 64 bits. With 255 heads, 63
        // sectors and 512 bytes a cylinder has 8225280 bytes; a disk of 31266816 sectors then gets
        // 1946 cylinders, the incomplete last one being dropped.
        const uint64_t bytesPerCylinder = uint64_t { hardware.heads } * hardware.sectorsPerTrack * geometry.bytesPerSector;
        geometry.cylinders = static_cast<int64_t>(disk.self.sectors * SysfsSectorSize / bytesPerCylinder);
        return geometry;
    }

    std::u16string FriendlyName(const std::string& vendor, const std::string& model)
    {
        // The outer Trim removes the joining space when vendor or model is blank; when both are,
        // nothing remains and the default name is used.
        const std::string name = Trim(Trim(vendor) + " " + Trim(model));
        return name.empty() ? std::u16string(DefaultFriendlyName) : Platform::Utf8ToUtf16(name);
    }

    std::string UpperHex(std::string text)
    {
        // The parameter is unsigned char because std::toupper is undefined for negative char
        // values.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        return text;
    }

    // Vendor and product in the form of a USB modalias.
    std::string UsbHardwareId(const SysfsReader& sysfs, const std::string& usbDevice)
    {
        // Vendor 0781 and product 55ab give "usb:v0781p55AB"; an attribute that cannot be read
        // leaves its place empty.
        return "usb:v" + UpperHex(sysfs.ReadAttribute(usbDevice, "idVendor").value_or("")) + "p"
            + UpperHex(sysfs.ReadAttribute(usbDevice, "idProduct").value_or(""));
    }

    // Reads one disk of the listing; false when the disk is no removable disk or the mode leaves it out.
    bool ReadRemovableDisk(const Environment& environment, const SysfsReader& sysfs, const MountTable& mounts,
        const std::string& folder, int32_t mode, bool keep, Types::RemovableDeviceInfo& record)
    {
        const bool removable = sysfs.ReadAttribute(folder, "removable") == std::string("1");
        const auto usbDevice = sysfs.FindAncestorWithUevent(folder, "DEVTYPE", "usb_device");
        const std::string device = Platform::JoinPath(folder, "device");
        // An attribute that cannot be read compares unequal to both strings, so it counts as not
        // removable and as not optical. This test comes before ReadBlockDisk, which throws, so
        // that a disk that is not wanted here cannot fail the whole listing.
        if ((!removable && !usbDevice) || sysfs.ReadAttribute(device, "type") == std::string(OpticalDriveType))
            return false;

        const BlockDisk disk = ReadBlockDisk(sysfs, folder);
        const Volume& volume = disk.DriveVolume();
        const std::string vendor = sysfs.ReadAttribute(device, "vendor").value_or("");
        const std::string model = sysfs.ReadAttribute(device, "model").value_or("");
        record.interfacePath = record.driveRoot = Platform::Utf8ToUtf16(volume.node);
        record.description = Platform::Utf8ToUtf16(Trim(model));
        record.enumeratorName = Platform::Utf8ToUtf16(usbDevice ? "usb" : sysfs.LinkTargetName(device, "subsystem"));
        record.compatibleId = Platform::Utf8ToUtf16(sysfs.ReadAttribute(device, "modalias").value_or(""));
        record.hardwareId = Platform::Utf8ToUtf16(usbDevice ? UsbHardwareId(sysfs, *usbDevice) : "");
        record.manufacturer = Platform::Utf8ToUtf16(Trim(vendor));
        record.friendlyName = FriendlyName(vendor, model);
        record.nodeKind = disk.NodeKind();
        record.mountPoint = Platform::Utf8ToUtf16(FindMountPoint(mounts, volume));

        const std::vector<uint32_t> extents = GetHarddiskIndexes(disk);
        // This mode ignores `keep`, and its records carry neither disk numbers nor geometry.
        if (mode == Functions::DisksWithoutExtents)
            return extents.empty();
        // A disk kept here has an empty diskNumbers and a geometry of zeros, so callers that pass
        // `keep` must expect both.
        if (extents.empty())
            return keep;
        record.diskNumbers = extents;
        try {
            // The media type follows the sysfs flag alone: a USB disk whose "removable" is 0 is
            // listed, but as fixed media.
            record.geometry = GetDriveGeometry(environment, sysfs, disk, removable);
        } catch (const std::runtime_error&) {
            // A disk without a usable geometry is left out quietly, unlike a failure in
            // ReadBlockDisk, which leaves this function and ends the listing.
            return false;
        }
        return true;
    }

    const Environment& LiveEnvironment()
    {
        // Built on first use, which C++ guards against concurrent callers, and alive until the
        // program ends, so the reference may be kept.
        static const Environment live;
        return live;
    }

    bool UnmountVolumes(const BlockDisk& disk, const MountTable& mounts)
    {
        // Mounts are matched by the text of their source, so a volume mounted in several places
        // matches once for each of them.
        auto belongsToDisk = [&disk](const MountEntry& entry) {
            auto same = [&entry](const Volume& volume) { return volume.node == entry.source; };
            return same(disk.self) || std::any_of(disk.partitions.begin(), disk.partitions.end(), same);
        };
        // A failure does not stop the loop: the other volumes are still unmounted, and the
        // caller's next try has less left to do. A disk with nothing mounted gives true.
        bool unmounted = true;
        for (const auto& entry : mounts)
            if (belongsToDisk(entry) && ::umount2(entry.mountPoint.c_str(), 0) != 0)
                unmounted = false;
        return unmounted;
    }

    bool WriteAttribute(const std::string& path, const char* value)
    {
        // The flush forces the write to happen now, so that a refusal by the kernel shows in the
        // stream state that is returned.
        std::ofstream file(path);
        return file && (file << value).flush();
    }

} // namespace

namespace Functions {

    std::vector<Types::RemovableDeviceInfo> SearchRemovalDisks(int32_t mode, bool keep)
    {
        return SearchRemovalDisks(mode, keep, LiveEnvironment());
    }

    std::vector<Types::RemovableDeviceInfo> SearchRemovalDisks(int32_t mode, bool keep, const Environment& environment)
    {
        TRACE_METHOD_SYNC("Disk::Functions::SearchRemovalDisks");
        const SysfsReader sysfs(environment.sysfsRoot);
        std::vector<std::string> names;
        try {
            names = sysfs.ListFolders(sysfs.PathOf("block"));
        } catch (const std::runtime_error&) {
            // An unreadable block/ folder counts as a system without disks, so callers cannot tell
            // the two apart by the result.
            Tracer::PrintErrorSync("Can't Get Class Devises");
            return {};
        }
        const MountTable mounts = ReadMountTable(environment.mountTablePath);
        std::vector<Types::RemovableDeviceInfo> disks;
        for (const auto& name : names) {
            try {
                Types::RemovableDeviceInfo record;
                if (ReadRemovableDisk(environment, sysfs, mounts, BlockFolder(sysfs, name), mode, keep, record))
                    disks.push_back(std::move(record));
            } catch (...) {
                // The exception is only logged here and then passed on; the records gathered so
                // far are lost with it.
                Tracer::PrintErrorSync("Catch exception in SearchRemovableDevicePath");
                throw;
            }
        }
        return disks;
    }

    bool UnmountRemovalDisk(const std::u16string& driveRoot)
    {
        return UnmountRemovalDisk(driveRoot, LiveEnvironment());
    }

    bool UnmountRemovalDisk(const std::u16string& driveRoot, const Environment& environment)
    {
        TRACE_METHOD_SYNC("Disk::Functions::UnmountRemovalDisk");
        const SysfsReader sysfs(environment.sysfsRoot);
        // The drive root may name the disk itself or one of its partitions; either way the whole
        // disk is ejected.
        const auto disk = FindDiskOfNode(sysfs, Platform::Utf16ToUtf8(driveRoot));
        if (!disk)
            return false;
        // The disk's SCSI device takes the request to remove it; a disk without one cannot be ejected.
        const std::string removal = Platform::JoinPath(disk->folder, "device/delete");
        if (!std::filesystem::exists(removal))
            return false;
        // The pause also precedes the first try. With the default of 5000 ms a call that fails
        // every time sleeps 25 seconds in the calling thread.
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::this_thread::sleep_for(environment.ejectPause);
            // The mount table is read anew for each try, since earlier tries may have unmounted
            // some volumes. The short circuit keeps the removal from being requested while an
            // unmount has failed.
            if (UnmountVolumes(*disk, ReadMountTable(environment.mountTablePath)) && WriteAttribute(removal, "1"))
                return true;
        }
        return false;
    }

    int32_t GetDiskNodeKind(const std::string& diskName)
    {
        return GetDiskNodeKind(diskName, LiveEnvironment());
    }

    int32_t GetDiskNodeKind(const std::string& diskName, const Environment& environment)
    {
        const SysfsReader sysfs(environment.sysfsRoot);
        return ReadBlockDisk(sysfs, BlockFolder(sysfs, diskName)).NodeKind();
    }

} // namespace Functions

} // namespace Disk
