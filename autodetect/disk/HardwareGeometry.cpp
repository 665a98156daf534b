#include "autodetect/disk/DiskEnvironment.h"

#include "platform/sync/AutoHandle.h"

#include <fcntl.h>
#include <linux/hdreg.h>
#include <stdexcept>
#include <sys/ioctl.h>

namespace Disk {

HardwareGeometry ReadHardwareGeometry(const std::string& node)
{
    // Without O_NONBLOCK a removable disk without a medium refuses to open.
    AutoHandle device(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    hd_geometry geometry {};
    if (::ioctl(device.Get(), HDIO_GETGEO, &geometry) != 0)
        throw std::runtime_error("Can't get drive geometry");
    return HardwareGeometry { geometry.heads, geometry.sectors };
}

} // namespace Disk
