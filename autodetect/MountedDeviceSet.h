#pragma once

#include "platform/io/MountTable.h"

#include <set>
#include <string>
#include <vector>

namespace Autodetect {

// The block device nodes ("/dev/…") that are the source of at least one mount.
std::set<std::string> MountedDevices(const std::vector<Platform::MountEntry>& entries);

// The mounted device nodes between two readings of the mount table: a device counts as arriving
// with its first mount and as removed with its last, so bind mounts and remounts change nothing.
class MountedDeviceSet {
public:
    struct Changes {
        std::vector<std::string> mounted;
        std::vector<std::string> unmounted;
    };

    // Takes a new reading and answers what changed since the previous one (the first reading is
    // the baseline: everything in it counts as mounted).
    Changes Update(const std::string& mountInfoText);

private:
    std::set<std::string> devices_;
};

} // namespace Autodetect
