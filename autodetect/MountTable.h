#pragma once

#include <set>
#include <string>
#include <vector>

namespace Autodetect {

// One line of a mount table in the kernel's mountinfo form, with its escapes undone.
struct MountEntry {
    std::string mountPoint;
    std::string fileSystem;
    std::string source;
};

// The kernel writes blanks, tabs, line feeds and backslashes in names as a backslash and three octal digits.
std::string UnescapeMountField(const std::string& field);

// The entries of a mountinfo text, in order; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(const std::string& text);

// The block device nodes ("/dev/…") that are the source of at least one mount.
std::set<std::string> MountedDevices(const std::vector<MountEntry>& entries);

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
