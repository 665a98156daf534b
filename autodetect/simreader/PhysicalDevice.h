#pragma once

#include "autodetect/disk/DiskEnvironment.h"
#include "autodetect/simreader/ScsiTransport.h"
#include "platform/sync/AutoHandle.h"
#include "pluginmanager/contract/ConnectionInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A SIM-card reader shows itself as a removable disk without a medium. Whether such a disk is a reader
// is decided by one vendor SCSI command, which a reader answers with a three-letter tag. The same
// vendor command carries a small message transport to the reader.
class PhysicalDevice {
public:
    static constexpr size_t MaxDataLength = 512;

    // One vendor command of the transport and its data phase.
    struct DriverMessage {
        uint8_t command = 0;
        uint8_t subCommand = 0;
        uint32_t transferLength = 0;
        uint32_t timeoutSeconds = 0;
        std::array<uint8_t, MaxDataLength> data {};
    };

    // Bytes sent with a command, and the answer expected back (none when its length is 0).
    struct IOMessage {
        uint8_t command = 0;
        std::vector<uint8_t> bytes;
        uint8_t answerType = 0;
        size_t answerLength = 0;
    };

    explicit PhysicalDevice(Autodetect::IScsiTransport& transport = Autodetect::SystemScsiTransport());
    virtual ~PhysicalDevice() = default;
    PhysicalDevice(const PhysicalDevice&) = delete;
    PhysicalDevice& operator=(const PhysicalDevice&) = delete;

    // Opens the device and probes it: the open descriptor of a reader (the caller closes it), otherwise -1.
    static int SetupDevice(const std::u16string& path, Autodetect::IScsiTransport& transport = Autodetect::SystemScsiTransport());
    // True when the path leads to a reader; nothing stays open.
    static bool Detect(const std::u16string& path, Autodetect::IScsiTransport& transport = Autodetect::SystemScsiTransport());

    // Opens and keeps the reader at the path; false when one is already held or the path is no reader.
    bool Connect(const std::u16string& path);
    // A connection record for each disk without a medium that is a reader.
    std::vector<PluginManager::ConnectionInfo> GetDeviceNames(const Disk::Environment& environment = {}) const;

    // Sends one vendor command. False when the device refuses it or the length exceeds the data area;
    // throws PluginManager::BrokenConnect when the device is gone.
    bool WriteToDriver(DriverMessage& message, Autodetect::ScsiCommand::Direction direction);
    // Send refuses more than MaxDataLength bytes. Receive copies as many answer bytes as fit the output.
    bool SendToSIM(uint8_t command, uint8_t subCommand, size_t length, const uint8_t* bytes, uint32_t timeoutSeconds);
    bool RecieveFromSIM(uint8_t command, uint8_t subCommand, size_t length, uint8_t* bytes, uint32_t timeoutSeconds);
    bool SendToSIM(uint8_t command, const std::vector<uint8_t>& bytes);
    bool RecieveFromSIM(uint8_t command, std::vector<uint8_t>& bytes);

    // Sends the message's bytes and receives its answer into the answer buffer.
    bool ExecuteIOMessage(const IOMessage& message);
    // Sends the payload behind a header of its length and the answer length, and receives the answer.
    bool BuildAndExecuteIOMessage(const std::vector<uint8_t>& payload, uint16_t answerLength);
    // Writes one value byte to each address from the start address on; at most 255 values.
    bool BuildAndExecuteWriteMessage(uint16_t startAddress, const std::vector<uint8_t>& values);

    // Read the last answer: its error code, its status byte and its data from position 8 on. Each gives
    // 0 (or false) when the answer is too short to hold it.
    uint8_t GetError() const;
    uint8_t GetStatusByte() const;
    bool GetAnswerData(uint8_t* output, size_t length) const;

private:
    Autodetect::IScsiTransport& transport_;
    std::vector<uint8_t> answer_;
    AutoHandle handle_ { AutoHandle::InvalidHandle, AutoHandle::Unchecked {} };
};
