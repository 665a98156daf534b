#pragma once

#include "autodetect/disk/DiskEnvironment.h"
#include "autodetect/disk/RemovableDeviceInfo.h"
#include "pluginmanager/pluginside/PropertiesGrid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MemoryCardPhysical::Device {

using DiskList = std::vector<Disk::Types::RemovableDeviceInfo>;
// Fills the output with the disks of the range to keep.
using DiskSelector = std::function<void(DiskList::const_iterator first, DiskList::const_iterator last, DiskList& output)>;

void SelectAllDisks(DiskList::const_iterator first, DiskList::const_iterator last, DiskList& output);
void SelectDisksOfKind(DiskList::const_iterator first, DiskList::const_iterator last, DiskList& output, int32_t nodeKind);

// A snapshot of the removable disks with a medium, narrowed by a selector, with one selected disk. Polling
// for a new disk means building a new device.
class MemoryCardDevice {
public:
    // Lists the disks; an exception of the listing leaves the constructor.
    explicit MemoryCardDevice(const DiskSelector& selector);
    MemoryCardDevice(const DiskSelector& selector, const Disk::Environment& environment);
    virtual ~MemoryCardDevice() = default;

    // Selects the disk; throws std::runtime_error "Index out of range in diskInfos" past the last one.
    MemoryCardDevice& diskInfos(size_t index);

    // Of all disks, in listing order; each name is logged.
    std::vector<std::u16string> friendlyNames() const;
    std::vector<std::u16string> interfaceNames() const;

    // Of the selected disk; each throws std::runtime_error "Selected item not set" before a selection.
    Disk::Types::DiskGeometry geometry() const;
    // The drive root: the device node of the disk's volume.
    std::u16string rootPath() const;
    // Where the disk's volume is mounted, empty when it is not: the folder to write to.
    std::u16string mountPoint() const;
    std::vector<uint32_t> diskNumbers() const;
    std::u16string friendlyName() const;
    // The selected disk's identifying texts and geometry (without the media type) as name and value rows.
    PluginManager::PropertiesGrid properties() const;

private:
    const Disk::Types::RemovableDeviceInfo& Selected() const;

    // 0 when no disk is selected, otherwise the selected index plus 1.
    size_t selection_ = 0;
    DiskList disks_;
};

} // namespace MemoryCardPhysical::Device
