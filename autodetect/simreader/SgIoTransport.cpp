#include "autodetect/simreader/ScsiTransport.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Autodetect {

namespace {

    // Host adapter states of sg(4): the device is unreachable; anything else non-zero failed on the way.
    constexpr unsigned short HostNoConnect = 0x01;

    class SgIoTransport : public IScsiTransport {
    public:
        int Open(const std::string& path, bool readWrite) override
        {
            // Without O_NONBLOCK a removable disk without a medium (an empty reader) refuses to open.
            return ::open(path.c_str(), (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
        }

        int Execute(int handle, ScsiCommand& command) override
        {
            std::vector<uint8_t> sense(command.senseLength);
            sg_io_hdr_t request {};
            request.interface_id = 'S';
            request.dxfer_direction = command.dataLength == 0 ? SG_DXFER_NONE
                : command.direction == ScsiCommand::DataIn    ? SG_DXFER_FROM_DEV
                                                              : SG_DXFER_TO_DEV;
            request.cmd_len = static_cast<unsigned char>(command.cdb.size());
            request.cmdp = command.cdb.data();
            request.dxfer_len = command.dataLength;
            request.dxferp = command.data;
            request.mx_sb_len = command.senseLength;
            request.sbp = sense.empty() ? nullptr : sense.data();
            request.timeout = command.timeoutSeconds * 1000u;
            if (::ioctl(handle, SG_IO, &request) != 0)
                return errno;
            // The device's own answer (its SCSI status) is the caller's to read; the transport failed only
            // when the command never reached the device.
            if (request.host_status == HostNoConnect)
                return ENODEV;
            if (request.host_status != 0)
                return EIO;
            return 0;
        }
    };

} // namespace

IScsiTransport& SystemScsiTransport()
{
    static SgIoTransport transport;
    return transport;
}

bool HasRawIoCapability()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_SYS_RAWIO / 32].effective & (1u << (CAP_SYS_RAWIO % 32))) != 0;
}

} // namespace Autodetect
