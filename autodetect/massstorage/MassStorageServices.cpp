/*
 * Supplies the live system functions of the mass-storage search and turns a matching disk into a
 * report to the collector. System() binds the disk listing, the reader probe and the Garmin test
 * into one struct; both report functions reach their test through that struct, so other functions
 * put there change what is reported. Each tests its disk first and calls Found at most once.
 */
#include "autodetect/massstorage/MassStorageServices.h"

#include "autodetect/disk/DiskFunctions.h"
#include "autodetect/simreader/PhysicalDevice.h"
#include "platform/gps/GarminDevice.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/PluginId.h"

#include <mutex>

namespace Autodetect::Connection {

namespace {

    std::vector<Disk::Types::RemovableDeviceInfo> ListLiveDisks(int32_t mode)
    {
        return Disk::Functions::SearchRemovalDisks(mode, false);
    }

    // Detect also has a defaulted transport parameter, which a std::function of one argument could
    // not supply; the wrapper hides it.
    bool DetectSimReader(const std::u16string& path)
    {
        return PhysicalDevice::Detect(path);
    }

} // namespace

MassStorageServices MassStorageServices::System()
{
    static std::once_flag capabilityChecked;
    // The check runs once per process, even when several threads call System() at the same time.
    std::call_once(capabilityChecked, [] {
        if (!HasRawIoCapability())
            Tracer::PrintError("SIM-card readers cannot be detected: the process lacks the raw-I/O capability "
                               "(CAP_SYS_RAWIO) that their vendor command needs");
    });
    MassStorageServices services;
    services.listDisks = ListLiveDisks;
    services.isSimReader = DetectSimReader;
    services.isGarminDevice = Utils::IsGarminDevice;
    return services;
}

void ReportGarminDevice(ICollector& collector, const MassStorageServices& services, const Disk::Types::RemovableDeviceInfo& disk)
{
    // The unit's files are reached through its mount; an unmounted drive cannot show them.
    if (disk.mountPoint.empty() || !services.isGarminDevice(disk.friendlyName, disk.mountPoint))
        return;
    const PluginManager::ConnectionInfo connection(
        PluginManager::ConnectionInfo::ByName, disk.friendlyName, disk.driveRoot, {}, disk.mountPoint);
    collector.Found(DeviceInfo(disk.driveRoot, disk.friendlyName, PluginManager::PluginIdGarminGps, connection));
}

void ReportSimReader(ICollector& collector, const MassStorageServices& services, const Disk::Types::RemovableDeviceInfo& disk)
{
    if (!services.isSimReader(disk.interfacePath))
        return;
    // The path that answered the probe is also the one recorded in the connection, so the reader
    // is opened later by the same node.
    const PluginManager::ConnectionInfo connection(
        PluginManager::ConnectionInfo::SimCardReader, disk.friendlyName, disk.interfacePath, {}, disk.interfacePath);
    collector.Found(DeviceInfo(disk.driveRoot, disk.friendlyName, PluginManager::PluginIdSimCardReader, connection));
}

} // namespace Autodetect::Connection
