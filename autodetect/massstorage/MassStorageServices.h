#pragma once

#include "autodetect/ICollector.h"
#include "autodetect/disk/RemovableDeviceInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Autodetect::Connection {

// What the mass-storage enumerator and its volume checkers need of the system, so that tests can put
// fixture disks, a fake probe and short retries in its place.
struct MassStorageServices {
    // The removable disks of a listing mode; throws when the listing fails.
    std::function<std::vector<Disk::Types::RemovableDeviceInfo>(int32_t mode)> listDisks;
    // Whether the disk at the path is a SIM-card reader.
    std::function<bool(const std::u16string& path)> isSimReader;
    // Whether the named disk mounted at the folder is a Garmin unit.
    std::function<bool(const std::u16string& name, const std::u16string& mountPoint)> isGarminDevice;
    // How often a checker lists the disks before it gives up, and how long it waits between tries.
    int tries = 60;
    uint32_t retryIntervalMs = 1000;

    // The live disk listing, the SCSI probe and the Garmin file test. The first call logs when the process
    // lacks the raw-I/O capability, without which no reader can be probed.
    static MassStorageServices System();
};

// Reports the disk as a Garmin unit when it is mounted and passes the Garmin test.
void ReportGarminDevice(ICollector& collector, const MassStorageServices& services, const Disk::Types::RemovableDeviceInfo& disk);
// Reports the disk as a SIM-card reader when it answers the probe.
void ReportSimReader(ICollector& collector, const MassStorageServices& services, const Disk::Types::RemovableDeviceInfo& disk);

} // namespace Autodetect::Connection
