#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Autodetect {

// One SCSI command with its data phase.
struct ScsiCommand {
    enum Direction : uint8_t { DataOut = 0, DataIn = 1 };

    std::vector<uint8_t> cdb;
    Direction direction = DataIn;
    uint8_t* data = nullptr;
    uint32_t dataLength = 0;
    uint32_t timeoutSeconds = 0;
    // How many bytes of sense data to ask for.
    uint8_t senseLength = 0;
};

// Opens devices and sends them SCSI commands; tests put a fake in the kernel's place.
class IScsiTransport {
public:
    // An open descriptor that the caller owns (close(2) releases it), or -1 with errno set.
    virtual int Open(const std::string& path, bool readWrite) = 0;
    // 0 when the command reached the device, whatever the device answered; otherwise the errno of the failure.
    virtual int Execute(int handle, ScsiCommand& command) = 0;
    virtual ~IScsiTransport() = default;
};

// The kernel's SCSI generic interface (the SG_IO ioctl).
IScsiTransport& SystemScsiTransport();

// Sending vendor commands needs CAP_SYS_RAWIO: the kernel refuses them to other processes.
bool HasRawIoCapability();

} // namespace Autodetect
