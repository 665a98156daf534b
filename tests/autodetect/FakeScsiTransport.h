#pragma once

#include "autodetect/simreader/ScsiTransport.h"

#include <map>
#include <string>
#include <vector>

// Devices by path that answer SCSI commands from a script. Open hands out real descriptors (of /dev/null),
// so that code which closes them behaves as with real devices.
class FakeScsiTransport : public Autodetect::IScsiTransport {
public:
    struct Device {
        bool opensReadWrite = true;
        bool opensReadOnly = true;
        // The errno every command fails with; 0 lets commands through.
        int error = 0;
        // What a command that reads gets back (the rest of its buffer is left as it was).
        std::vector<uint8_t> answer;
    };

    // A command as the device received it, with the bytes it carried out.
    struct Received {
        std::string path;
        std::vector<uint8_t> cdb;
        Autodetect::ScsiCommand::Direction direction;
        uint32_t dataLength;
        uint32_t timeoutSeconds;
        uint8_t senseLength;
        std::vector<uint8_t> sent;
    };

    static Device Reader();

    int Open(const std::string& path, bool readWrite) override;
    int Execute(int handle, Autodetect::ScsiCommand& command) override;

    std::map<std::string, Device> devices;
    std::vector<std::string> opens;
    std::vector<Received> received;

private:
    std::map<int, std::string> paths_;
};

// How many descriptors the process holds open.
size_t OpenDescriptorCount();
