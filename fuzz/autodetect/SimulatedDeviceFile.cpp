// A file of the simulated-devices folder, read as the device it stands for.
#include "autodetect/SimulatedDevices.h"
#include "fuzz/support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("devices/phone.json", std::string(reinterpret_cast<const char*>(data), size));
    if (const auto device = Autodetect::Connection::ReadSimulatedDevice(path)) {
        if (device->GetPath().empty())
            __builtin_trap();
    }
    return 0;
}
