/*
 * Takes one listing of the removable disks, lets a selector decide which of them to keep, and then
 * answers questions about the kept ones. The constructor fills disks_ and no method changes it
 * afterwards, so names and indexes keep their order for the object's life. The two name lists work
 * at once, whereas the getters for a single disk go through Selected() and need a call of
 * diskInfos first.
 */
#include "autodetect/memorycard/MemoryCardDevice.h"

#include "autodetect/disk/DiskFunctions.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>
#include <stdexcept>

namespace MemoryCardPhysical::Device {

void SelectAllDisks(DiskList::const_iterator first, DiskList::const_iterator last, DiskList& output)
{
    output.assign(first, last);
}

// Replaces whatever the output held and keeps the listing order of the disks that match. When none
// matches, the output is empty.
void SelectDisksOfKind(DiskList::const_iterator first, DiskList::const_iterator last, DiskList& output, int32_t nodeKind)
{
    output.assign(first, last);
    output.erase(std::remove_if(output.begin(), output.end(), [nodeKind](const auto& disk) { return disk.nodeKind != nodeKind; }),
        output.end());
}

MemoryCardDevice::MemoryCardDevice(const DiskSelector& selector)
    : MemoryCardDevice(selector, Disk::Environment())
{
}

MemoryCardDevice::MemoryCardDevice(const DiskSelector& selector, const Disk::Environment& environment)
{
    const DiskList listed = Disk::Functions::SearchRemovalDisks(Disk::Functions::DisksWithExtents, false, environment);
    // The iterators point into the local listing, which ends with the constructor, so a selector
    // must copy the disks it keeps and not hold on to the range.
    selector(listed.begin(), listed.end(), disks_);
}

MemoryCardDevice& MemoryCardDevice::diskInfos(size_t index)
{
    // The check comes before the assignment, so a refused index leaves the earlier selection in
    // force. With no disks, even index 0 is refused.
    if (index >= disks_.size())
        throw std::runtime_error("Index out of range in diskInfos");
    // The first disk is stored as 1, which leaves 0 free to mean that nothing is selected.
    selection_ = index + 1;
    return *this;
}

std::vector<std::u16string> MemoryCardDevice::friendlyNames() const
{
    std::vector<std::u16string> names;
    for (const auto& disk : disks_) {
        Tracer::PrintLevel1("Disk friendly name - %s", Platform::Utf16ToUtf8(disk.friendlyName).c_str());
        names.push_back(disk.friendlyName);
    }
    return names;
}

std::vector<std::u16string> MemoryCardDevice::interfaceNames() const
{
    std::vector<std::u16string> names;
    for (const auto& disk : disks_) {
        Tracer::PrintLevel1("Disk interface name - %s", Platform::Utf16ToUtf8(disk.interfacePath).c_str());
        names.push_back(disk.interfacePath);
    }
    return names;
}

const Disk::Types::RemovableDeviceInfo& MemoryCardDevice::Selected() const
{
    if (selection_ == 0)
        throw std::runtime_error("Selected item not set");
    // No range check is needed here: diskInfos stored only an index below the size of disks_, and
    // that list no longer changes.
    return disks_[selection_ - 1];
}

Disk::Types::DiskGeometry MemoryCardDevice::geometry() const
{
    return Selected().geometry;
}

std::u16string MemoryCardDevice::rootPath() const
{
    return Selected().driveRoot;
}

std::u16string MemoryCardDevice::mountPoint() const
{
    return Selected().mountPoint;
}

std::vector<uint32_t> MemoryCardDevice::diskNumbers() const
{
    return Selected().diskNumbers;
}

std::u16string MemoryCardDevice::friendlyName() const
{
    return Selected().friendlyName;
}

PluginManager::PropertiesGrid MemoryCardDevice::properties() const
{
    const Disk::Types::RemovableDeviceInfo& disk = Selected();
    // The parameter is generic because the geometry fields need not share one integer type.
    auto number = [](auto value) { return Platform::Utf8ToUtf16(std::to_string(value)); };
    PluginManager::PropertiesGrid grid;
    grid.AddProperty({ u"Device Descriptor", disk.interfacePath });
    grid.AddProperty({ u"Enumerator Name", disk.enumeratorName });
    grid.AddProperty({ u"Compatible IDs", disk.compatibleId });
    grid.AddProperty({ u"Hardware ID", disk.hardwareId });
    grid.AddProperty({ u"Friendly Name", disk.friendlyName });
    grid.AddProperty({ u"Cylinders", number(disk.geometry.cylinders) });
    grid.AddProperty({ u"TracksPerCylinder", number(disk.geometry.tracksPerCylinder) });
    grid.AddProperty({ u"SectorsPerTrack", number(disk.geometry.sectorsPerTrack) });
    grid.AddProperty({ u"BytesPerSector", number(disk.geometry.bytesPerSector) });
    return grid;
}

} // namespace MemoryCardPhysical::Device
