/*
 * Reduces each mount table reading to its set of device nodes and answers the difference from the
 * set kept since the previous reading.
 */
#include "autodetect/MountedDeviceSet.h"

#include <algorithm>
#include <iterator>

namespace Autodetect {

std::set<std::string> MountedDevices(const std::vector<Platform::MountEntry>& entries)
{
    std::set<std::string> devices;
    for (const Platform::MountEntry& entry : entries)
        if (entry.source.size() > 5 && entry.source.compare(0, 5, "/dev/") == 0)
            devices.insert(entry.source);
    return devices;
}

MountedDeviceSet::Changes MountedDeviceSet::Update(const std::string& mountInfoText)
{
    std::set<std::string> devices = MountedDevices(Platform::ParseMountInfo(mountInfoText));
    Changes changes;
    // Both differences need sorted ranges, which std::set provides, and the old devices_, so it is
    // replaced only after them.
    std::set_difference(devices.begin(), devices.end(), devices_.begin(), devices_.end(), std::back_inserter(changes.mounted));
    std::set_difference(devices_.begin(), devices_.end(), devices.begin(), devices.end(), std::back_inserter(changes.unmounted));
    devices_ = std::move(devices);
    return changes;
}

} // namespace Autodetect
