/*
 * Finds SIM-card readers among the removable disks and exchanges messages with one of them, all
 * through one vendor SCSI operation. Detect opens, probes and closes a node, while Connect keeps
 * the descriptor in handle_, which the message methods use, so it has to come first. A message
 * passes from a Build method through ExecuteIOMessage and SendToSIM to WriteToDriver; its reply
 * comes back through RecieveFromSIM into answer_, which the three getters read. A refusal travels
 * up as false, a vanished device as an exception.
 */
#include "autodetect/simreader/PhysicalDevice.h"

#include "autodetect/disk/DiskFunctions.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

using Autodetect::ScsiCommand;

namespace {

constexpr uint8_t VendorOperation = 0xFB;
const uint8_t ReaderTag[] = { 'H', 'R', 'U' };
constexpr uint8_t ProbeCommand = 0x10;
constexpr size_t ProbeCdbLength = 16;
constexpr uint8_t ProbeSenseLength = 212;
constexpr uint32_t ProbeTimeoutSeconds = 30;
constexpr size_t MessageCdbLength = 12;
constexpr uint8_t MessageSenseLength = 14;
constexpr uint8_t SendSubCommand = 6;
constexpr uint8_t ReceiveSubCommand = 7;
constexpr uint32_t MessageTimeoutSeconds = 255;
constexpr uint8_t FramedCommand = 1;
constexpr uint8_t FramedAnswerType = 2;
// A framed answer carries more than the answer length: seven bytes of frame, and room for sixteen more.
constexpr size_t FramedAnswerOverhead = 7;
constexpr size_t FramedAnswerSlack = 16;
constexpr uint8_t WriteCommand = 5;
// Position of the status byte and the data in an answer.
constexpr size_t AnswerDataOffset = 8;

// The vendor command: its operation code, the command, the tag, the sub-command.
std::vector<uint8_t> VendorCdb(size_t length, uint8_t command, uint8_t subCommand)
{
    // The length must be at least 6, since bytes 0 to 5 are written below: operation, command,
    // three tag letters, sub-command. The remaining bytes stay zero.
    std::vector<uint8_t> cdb(length, 0);
    cdb[0] = VendorOperation;
    cdb[1] = command;
    std::copy(std::begin(ReaderTag), std::end(ReaderTag), cdb.begin() + 2);
    cdb[5] = subCommand;
    return cdb;
}

// The high byte goes first: 0x1234 is appended as 0x12, 0x34.
void AppendBigEndian16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

} // namespace

PhysicalDevice::PhysicalDevice(Autodetect::IScsiTransport& transport)
    : transport_(transport)
{
}

int PhysicalDevice::SetupDevice(const std::u16string& path, Autodetect::IScsiTransport& transport)
{
    TRACE_METHOD("PhysicalDevice::SetupDevice");
    const std::string node = Platform::Utf16ToUtf8(path);
    int handle = transport.Open(node, true);
    // A node that cannot be opened for writing gets a second try read-only before it counts as no
    // reader.
    if (handle == AutoHandle::InvalidHandle)
        handle = transport.Open(node, false);
    if (handle == AutoHandle::InvalidHandle)
        return AutoHandle::InvalidHandle;
    // From here on every early return closes the descriptor; only Release at the end hands it to
    // the caller.
    AutoHandle device(handle);

    std::array<uint8_t, MaxDataLength> data {};
    ScsiCommand probe;
    probe.cdb = VendorCdb(ProbeCdbLength, ProbeCommand, 0);
    probe.direction = ScsiCommand::DataIn;
    probe.data = data.data();
    probe.dataLength = static_cast<uint32_t>(data.size());
    probe.timeoutSeconds = ProbeTimeoutSeconds;
    probe.senseLength = ProbeSenseLength;
    const int error = transport.Execute(device.Get(), probe);
    if (error != 0) {
        Tracer::PrintLevel1("PhysicalDevice::SetupDevice DeviceIoControl failed with ERROR: %d", error);
        return AutoHandle::InvalidHandle;
    }
    // Execute also returns 0 when the device itself rejected the command, so success there proves
    // nothing. The buffer started as zeros, and a device that sent no data therefore fails this
    // comparison.
    if (!std::equal(std::begin(ReaderTag), std::end(ReaderTag), data.begin()))
        return AutoHandle::InvalidHandle;
    return device.Release();
}

bool PhysicalDevice::Detect(const std::u16string& path, Autodetect::IScsiTransport& transport)
{
    TRACE_METHOD("PhysicalDevice::Detect");
    int handle = AutoHandle::InvalidHandle;
    // A failure on one disk counts as no reader, so that a caller going through a list, such as
    // GetDeviceNames, carries on with the next disk.
    try {
        handle = SetupDevice(path, transport);
    } catch (const std::exception& error) {
        Tracer::PrintError("PhysicalDevice::Detect %s failed (%s)", Platform::Utf16ToUtf8(path).c_str(), error.what());
    } catch (...) {
        Tracer::PrintError("PhysicalDevice::Detect %s failed (unknown exception)", Platform::Utf16ToUtf8(path).c_str());
    }
    // Takes over the descriptor only to close it on return. It may be invalid here, hence the
    // unchecked form.
    const AutoHandle device(handle, AutoHandle::Unchecked {});
    return handle != AutoHandle::InvalidHandle;
}

bool PhysicalDevice::Connect(const std::u16string& path)
{
    // A held reader is left as it is. After a failed attempt handle_ stays invalid, so Connect can
    // be called again.
    if (handle_.Get() != AutoHandle::InvalidHandle)
        return false;
    handle_.Reset(SetupDevice(path, transport_));
    return handle_.Get() != AutoHandle::InvalidHandle;
}

std::vector<PluginManager::ConnectionInfo> PhysicalDevice::GetDeviceNames(const Disk::Environment& environment) const
{
    std::vector<PluginManager::ConnectionInfo> readers;
    for (const auto& disk : Disk::Functions::SearchRemovalDisks(Disk::Functions::DisksWithoutExtents, false, environment)) {
        // Detect has closed each reader again by the time it is listed; using one takes a Connect
        // with its interface path.
        if (Detect(disk.interfacePath, transport_))
            readers.emplace_back(PluginManager::ConnectionInfo::SimCardReader, disk.friendlyName, disk.interfacePath);
    }
    return readers;
}

bool PhysicalDevice::WriteToDriver(DriverMessage& message, ScsiCommand::Direction direction)
{
    // The transport gets a bare pointer and a length, so a length beyond the 512-byte array has to
    // be stopped here.
    if (message.transferLength > message.data.size())
        return false;
    ScsiCommand request;
    request.cdb = VendorCdb(MessageCdbLength, message.command, message.subCommand);
    request.direction = direction;
    request.data = message.data.data();
    request.dataLength = message.transferLength;
    request.timeoutSeconds = message.timeoutSeconds;
    request.senseLength = MessageSenseLength;
    const int error = transport_.Execute(handle_.Get(), request);
    if (error == 0)
        return true;
    Tracer::PrintLevel1("PhysicalDevice::WriteToDriver DeviceioControl failed with ERROR: %d", error);
    // These two codes mean that the device no longer exists, so the connection is reported as
    // broken instead of as a refused command. Any other error gives false and leaves the decision
    // to the caller.
    if (error == ENODEV || error == ENXIO) {
        Tracer::PrintLevel1("PhysicalDevice::WriteToDriver ERROR_DEV_NOT_EXIST is returned");
        throw PluginManager::BrokenConnect();
    }
    return false;
}

bool PhysicalDevice::SendToSIM(uint8_t command, uint8_t subCommand, size_t length, const uint8_t* bytes, uint32_t timeoutSeconds)
{
    if (length > MaxDataLength)
        return false;
    DriverMessage message;
    message.command = command;
    message.subCommand = subCommand;
    message.transferLength = static_cast<uint32_t>(length);
    message.timeoutSeconds = timeoutSeconds;
    std::copy(bytes, bytes + length, message.data.begin());
    Tracer::DumpRequest(message.data.data(), length);
    return WriteToDriver(message, ScsiCommand::DataOut);
}

bool PhysicalDevice::RecieveFromSIM(uint8_t command, uint8_t subCommand, size_t length, uint8_t* bytes, uint32_t timeoutSeconds)
{
    DriverMessage message;
    message.command = command;
    message.subCommand = subCommand;
    // A request above 512 bytes is cut to 512 and still succeeds; the rest of the caller's buffer
    // keeps its content. The buffer must hold the smaller of the two lengths.
    message.transferLength = static_cast<uint32_t>(std::min(length, MaxDataLength));
    message.timeoutSeconds = timeoutSeconds;
    if (!WriteToDriver(message, ScsiCommand::DataIn))
        return false;
    Tracer::DumpAnswer(message.data.data(), message.transferLength);
    std::copy(message.data.begin(), message.data.begin() + message.transferLength, bytes);
    return true;
}

bool PhysicalDevice::SendToSIM(uint8_t command, const std::vector<uint8_t>& bytes)
{
    return SendToSIM(command, SendSubCommand, bytes.size(), bytes.data(), MessageTimeoutSeconds);
}

bool PhysicalDevice::RecieveFromSIM(uint8_t command, std::vector<uint8_t>& bytes)
{
    return RecieveFromSIM(command, ReceiveSubCommand, bytes.size(), bytes.data(), MessageTimeoutSeconds);
}

bool PhysicalDevice::ExecuteIOMessage(const IOMessage& message)
{
    // A message without bytes is refused. When the send fails, or when no answer is expected,
    // answer_ is not touched and the getters go on reading the previous reply.
    if (message.bytes.empty() || !SendToSIM(message.command, message.bytes))
        return false;
    if (message.answerLength == 0)
        return true;
    // The buffer's size is also the number of bytes requested. For a framed message with an answer
    // length of 100, answerLength is 107 and the buffer gets 123 bytes. If the receive fails, it
    // stays all zeros.
    answer_.assign(message.answerLength + (message.answerType == FramedAnswerType ? FramedAnswerSlack : 0), 0);
    return RecieveFromSIM(message.answerType, answer_);
}

bool PhysicalDevice::BuildAndExecuteIOMessage(const std::vector<uint8_t>& payload, uint16_t answerLength)
{
    // The header has 16 bits for this length. SendToSIM sets the tighter bound: six header bytes
    // and the payload must fit in 512, which leaves 506.
    if (payload.size() > 0xFFFF)
        return false;
    IOMessage message;
    message.command = FramedCommand;
    // A payload of 3 bytes with an answer length of 16 gives the header 00 03 00 10 00 00,
    // followed by the payload.
    AppendBigEndian16(message.bytes, static_cast<uint16_t>(payload.size()));
    AppendBigEndian16(message.bytes, answerLength);
    message.bytes.insert(message.bytes.end(), { 0, 0 });
    message.bytes.insert(message.bytes.end(), payload.begin(), payload.end());
    message.answerType = FramedAnswerType;
    message.answerLength = size_t { answerLength } + FramedAnswerOverhead;
    return ExecuteIOMessage(message);
}

bool PhysicalDevice::BuildAndExecuteWriteMessage(uint16_t startAddress, const std::vector<uint8_t>& values)
{
    if (values.size() > 0xFF)
        return false;
    IOMessage message;
    message.command = WriteCommand;
    // The count takes one byte, then each value follows its own address. Values AA and BB from
    // address 0x0100 on are sent as 02 01 00 AA 01 01 BB.
    message.bytes.push_back(static_cast<uint8_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        AppendBigEndian16(message.bytes, static_cast<uint16_t>(startAddress + i));
        message.bytes.push_back(values[i]);
    }
    // answerLength is still 0, so the result only tells whether the send succeeded.
    return ExecuteIOMessage(message);
}

uint8_t PhysicalDevice::GetError() const
{
    if (answer_.size() <= AnswerDataOffset)
        return 0;
    // The answer names where its error code lies; an answer too short for that position holds none.
    const size_t index = 256u * answer_[1] + answer_[2] + 5;
    // With 0 and 16 in bytes 1 and 2, the code lies at position 21. A result of 0 can mean a code
    // of zero or an answer too short to hold one.
    return index < answer_.size() ? answer_[index] : 0;
}

uint8_t PhysicalDevice::GetStatusByte() const
{
    return answer_.size() <= AnswerDataOffset ? 0 : answer_[AnswerDataOffset];
}

bool PhysicalDevice::GetAnswerData(uint8_t* output, size_t length) const
{
    // The comparison asks for one byte beyond the data: a length of 100 needs an answer_ of at
    // least 109 bytes. A framed answer of that length has 123 because of its slack.
    if (answer_.size() <= length + AnswerDataOffset)
        return false;
    std::copy(answer_.begin() + AnswerDataOffset, answer_.begin() + AnswerDataOffset + length, output);
    return true;
}
