#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Disk {

// What HDIO_GETGEO tells of a disk.
struct HardwareGeometry {
    uint32_t heads = 0;
    uint32_t sectorsPerTrack = 0;
};

// Reads a block device node's geometry; throws AutoHandleException when the node cannot be opened and
// std::runtime_error "Can't get drive geometry" when the device refuses the request.
HardwareGeometry ReadHardwareGeometry(const std::string& node);

using GeometryReader = std::function<HardwareGeometry(const std::string& node)>;

// Where the disk functions look: the live system by default, a fixture tree in tests.
struct Environment {
    std::string sysfsRoot = "/sys";
    std::string mountTablePath = "/proc/self/mountinfo";
    GeometryReader readGeometry = ReadHardwareGeometry;
    // The pause before each try of an eject.
    std::chrono::milliseconds ejectPause { 5000 };
};

} // namespace Disk
