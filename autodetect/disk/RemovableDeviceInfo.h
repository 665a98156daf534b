#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Disk::Types {

// The media types a listed disk reports in its geometry.
enum MediaType : uint32_t { UnknownMedia = 0, RemovableMedia = 11, FixedMedia = 12 };

struct DiskGeometry {
    int64_t cylinders = 0;
    uint32_t mediaType = UnknownMedia;
    uint32_t tracksPerCylinder = 0;
    uint32_t sectorsPerTrack = 0;
    uint32_t bytesPerSector = 0;
};

// One removable disk of a listing. Its volume is the first partition, or the disk itself when it has none:
// the volume's device node is both its drive root (the key under which detection knows it) and the path
// that is opened to reach it; where it is mounted is a separate field.
struct RemovableDeviceInfo {
    std::u16string interfacePath;
    std::u16string description;
    std::u16string enumeratorName;
    std::u16string compatibleId;
    std::u16string hardwareId;
    std::u16string manufacturer;
    std::u16string friendlyName;
    std::u16string driveRoot;
    std::vector<uint32_t> diskNumbers;
    DiskGeometry geometry;
    // 1 when the disk has partitions, 2 when it has none.
    int32_t nodeKind = 0;
    std::u16string mountPoint;
};

} // namespace Disk::Types
