/*
 * Checks how PhysicalDevice recognizes a SIM reader and exchanges commands with it, using a fake
 * SCSI transport that records opens and commands and returns prepared answers. Detect and Connect
 * send a probe and look for the tag HRU in the answer; messages then travel as shorter vendor
 * commands over the connected device. Framed messages build on these: one command writes the
 * frame, a second reads the answer, and the error, status and data getters work on that stored
 * answer. The tests read the recorded commands back byte by byte, so a changed layout shows up
 * here.
 */
#include "autodetect/simreader/PhysicalDevice.h"
#include "platform/text/Utf16.h"
#include "pluginmanager/contract/Exception.h"
#include "tests/autodetect/FakeScsiTransport.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

using Autodetect::ScsiCommand;

namespace {

// A 16-byte command block: the vendor opcode 0xFB, the command 0x10 and the tag. Ordinary messages
// use 12 bytes with the same opcode and tag.
const std::vector<uint8_t> ProbeCdb = { 0xFB, 0x10, 'H', 'R', 'U', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

TEST(PhysicalDeviceTest, AReaderAnswersTheProbeWithItsTag)
{
    FakeScsiTransport transport;
    transport.devices["/dev/sdc"] = FakeScsiTransport::Reader();
    // Taken before the call; the same count afterwards shows that the probe closed what it opened.
    const size_t descriptors = OpenDescriptorCount();

    EXPECT_TRUE(PhysicalDevice::Detect(u"/dev/sdc", transport));
    EXPECT_EQ(descriptors, OpenDescriptorCount());
    EXPECT_EQ(std::vector<std::string> { "/dev/sdc rw" }, transport.opens);
    ASSERT_EQ(1u, transport.received.size());
    const auto& probe = transport.received[0];
    EXPECT_EQ(ProbeCdb, probe.cdb);
    EXPECT_EQ(ScsiCommand::DataIn, probe.direction);
    EXPECT_EQ(512u, probe.dataLength);
    EXPECT_EQ(30u, probe.timeoutSeconds);
    EXPECT_EQ(212u, probe.senseLength);
}

TEST(PhysicalDeviceTest, WhatIsNoReader)
{
    TestLog log("PhysicalDeviceTest");
    FakeScsiTransport transport;
    FakeScsiTransport::Device flashDrive;
    // Differs from the reader's tag in the third byte, so comparing fewer than three bytes would
    // accept it.
    flashDrive.answer = { 'H', 'R', 'X' };
    transport.devices["/dev/flash"] = flashDrive;
    FakeScsiTransport::Device refusing = FakeScsiTransport::Reader();
    // The command itself fails here although the prepared answer is a proper reader's; a correct
    // answer must not count when the transport reports an error. EIO is the 5 in the log line
    // below.
    refusing.error = EIO;
    transport.devices["/dev/refusing"] = refusing;
    FakeScsiTransport::Device locked = FakeScsiTransport::Reader();
    locked.opensReadWrite = locked.opensReadOnly = false;
    transport.devices["/dev/locked"] = locked;
    const size_t descriptors = OpenDescriptorCount();

    for (const auto* path : { u"/dev/flash", u"/dev/refusing", u"/dev/locked", u"/dev/missing" })
        EXPECT_FALSE(PhysicalDevice::Detect(path, transport)) << Platform::Utf16ToUtf8(path);
    EXPECT_EQ(descriptors, OpenDescriptorCount());
    // The closed devices were tried once more, read-only; only the open ones were probed.
    EXPECT_EQ(6u, transport.opens.size());
    EXPECT_EQ(2u, transport.received.size());
    EXPECT_EQ(1u, log.Count("PhysicalDevice::SetupDevice DeviceIoControl failed with ERROR: 5"));
}

TEST(PhysicalDeviceTest, AReaderThatOpensOnlyForReadingIsFound)
{
    FakeScsiTransport transport;
    FakeScsiTransport::Device readOnly = FakeScsiTransport::Reader();
    // Read-write is tried first and read-only is the fallback, so the order of the two recorded
    // opens matters.
    readOnly.opensReadWrite = false;
    transport.devices["/dev/sdc"] = readOnly;

    EXPECT_TRUE(PhysicalDevice::Detect(u"/dev/sdc", transport));
    EXPECT_EQ((std::vector<std::string> { "/dev/sdc rw", "/dev/sdc ro" }), transport.opens);
}

TEST(PhysicalDeviceTest, AFailingTransportIsNoReaderAndIsLogged)
{
    // As a transport whose device vanished under it might fail.
    class ThrowingTransport : public FakeScsiTransport {
    public:
        // Detect is expected to turn the exception into a plain false and a log line, so that one
        // failing device does not end a search over several.
        int Open(const std::string&, bool) override { throw std::runtime_error("device vanished"); }
    };
    TestLog log("physical-device-throws");
    ThrowingTransport transport;
    EXPECT_FALSE(PhysicalDevice::Detect(u"/dev/sdc", transport));
    EXPECT_EQ(1u, log.CountLinesWith("PhysicalDevice::Detect /dev/sdc failed (device vanished)"));
}

TEST(PhysicalDeviceTest, SystemTransportFindsNoReaderInNonScsiFiles)
{
    TempFolder folder;
    // The file contains the very tag a reader answers with. It must still be rejected, because the
    // tag counts as the answer to a command and not as file content.
    std::ofstream(folder.FileUtf8("plain")) << "HRU";
    std::vector<std::string> paths = { "/dev/null", folder.FileUtf8("plain"), folder.FileUtf8("missing") };
    // A block device that is not SCSI, added where the system has one.
    if (std::filesystem::exists("/dev/loop0"))
        paths.push_back("/dev/loop0");
    const size_t descriptors = OpenDescriptorCount();
    for (const auto& path : paths)
        EXPECT_FALSE(PhysicalDevice::Detect(Platform::Utf8ToUtf16(path))) << path;
    EXPECT_EQ(descriptors, OpenDescriptorCount());
}

TEST(PhysicalDeviceTest, ConnectKeepsOneReader)
{
    FakeScsiTransport transport;
    transport.devices["/dev/sdc"] = FakeScsiTransport::Reader();
    transport.devices["/dev/sdd"] = FakeScsiTransport::Reader();
    PhysicalDevice device(transport);

    EXPECT_FALSE(device.Connect(u"/dev/missing"));
    EXPECT_TRUE(device.Connect(u"/dev/sdc"));
    // sdd would be a valid reader, yet the second Connect is refused while a connection exists.
    // The path recorded for the next command shows that sdc is still the one in use.
    EXPECT_FALSE(device.Connect(u"/dev/sdd"));
    ASSERT_TRUE(device.SendToSIM(0x21, { 1, 2 }));
    EXPECT_EQ("/dev/sdc", transport.received.back().path);
}

class ConnectedReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        transport_.devices["/dev/sdc"] = FakeScsiTransport::Reader();
        ASSERT_TRUE(device_.Connect(u"/dev/sdc"));
        // Connect has sent its probe by now. Clearing the record lets the tests count their own
        // commands from index 0.
        transport_.received.clear();
    }

    // Returns a reference into the transport's map, so a test can change the answer or the error
    // of the reader that is already connected.
    FakeScsiTransport::Device& Reader() { return transport_.devices["/dev/sdc"]; }

    // Declared before device_, which is constructed with it.
    FakeScsiTransport transport_;
    PhysicalDevice device_ { transport_ };
};

TEST_F(ConnectedReaderTest, MessagesTravelAsVendorCommands)
{
    PhysicalDevice::DriverMessage message;
    message.command = 0x42;
    message.subCommand = 0x09;
    message.transferLength = 4;
    message.timeoutSeconds = 17;
    // Five bytes are supplied but transferLength is 4, so the last one must not be sent.
    message.data = { 9, 8, 7, 6, 5 };
    EXPECT_TRUE(device_.WriteToDriver(message, ScsiCommand::DataOut));

    ASSERT_EQ(1u, transport_.received.size());
    const auto& sent = transport_.received[0];
    // The command goes to byte 1 and the subcommand to byte 5, after the three tag bytes.
    EXPECT_EQ((std::vector<uint8_t> { 0xFB, 0x42, 'H', 'R', 'U', 0x09, 0, 0, 0, 0, 0, 0 }), sent.cdb);
    EXPECT_EQ(ScsiCommand::DataOut, sent.direction);
    EXPECT_EQ(17u, sent.timeoutSeconds);
    EXPECT_EQ(14u, sent.senseLength);
    EXPECT_EQ((std::vector<uint8_t> { 9, 8, 7, 6 }), sent.sent);

    // One byte more than the 512-byte data area. The message is refused before it reaches the
    // transport, so the count of received commands stays at 1.
    message.transferLength = 513;
    EXPECT_FALSE(device_.WriteToDriver(message, ScsiCommand::DataOut));
    EXPECT_EQ(1u, transport_.received.size());
}

TEST_F(ConnectedReaderTest, AGoneReaderBreaksTheConnection)
{
    // Both codes mean that the device is gone. The second round uses the same device_, so the
    // first exception must leave it able to send again.
    for (const int error : { ENODEV, ENXIO }) {
        // Opened anew in each round, so that the counts of 1 below apply to one error code.
        TestLog log("ConnectedReaderTest");
        Reader().error = error;
        PhysicalDevice::DriverMessage message;
        EXPECT_THROW(device_.WriteToDriver(message, ScsiCommand::DataIn), PluginManager::BrokenConnect);
        EXPECT_EQ(1u, log.Count("PhysicalDevice::WriteToDriver DeviceioControl failed with ERROR: " + std::to_string(error)));
        EXPECT_EQ(1u, log.Count("PhysicalDevice::WriteToDriver ERROR_DEV_NOT_EXIST is returned"));
    }
}

TEST_F(ConnectedReaderTest, OtherFailuresAnswerFalse)
{
    TestLog log("ConnectedReaderTest");
    Reader().error = EIO;
    PhysicalDevice::DriverMessage message;
    EXPECT_FALSE(device_.WriteToDriver(message, ScsiCommand::DataIn));
    EXPECT_EQ(1u, log.Count("PhysicalDevice::WriteToDriver DeviceioControl failed with ERROR: 5"));
    EXPECT_EQ(0u, log.Count("PhysicalDevice::WriteToDriver ERROR_DEV_NOT_EXIST is returned"));
    // Without a connection nothing reaches a device.
    PhysicalDevice unconnected(transport_);
    EXPECT_FALSE(unconnected.SendToSIM(1, { 1 }));
}

TEST_F(ConnectedReaderTest, SendRefusesMoreThanTheDataArea)
{
    // Tests both sides of the limit: 513 bytes are refused without a command, 512 go out whole.
    EXPECT_FALSE(device_.SendToSIM(1, std::vector<uint8_t>(513, 0xAA)));
    EXPECT_TRUE(transport_.received.empty());
    EXPECT_TRUE(device_.SendToSIM(1, std::vector<uint8_t>(512, 0xAA)));
    ASSERT_EQ(1u, transport_.received.size());
    EXPECT_EQ(512u, transport_.received[0].sent.size());
    // Subcommand 6 marks data going to the SIM; receiving uses 7.
    EXPECT_EQ(6u, transport_.received[0].cdb[5]);
    EXPECT_EQ(255u, transport_.received[0].timeoutSeconds);
}

TEST_F(ConnectedReaderTest, ReceiveCopiesAsMuchAsTheOutputHolds)
{
    Reader().answer = { 0x10, 0x11, 0x12, 0x13 };
    // The size of the output decides how much is requested: three bytes are asked for and the
    // reader's fourth never arrives.
    std::vector<uint8_t> answer(3, 0);
    ASSERT_TRUE(device_.RecieveFromSIM(0x33, answer));
    EXPECT_EQ((std::vector<uint8_t> { 0x10, 0x11, 0x12 }), answer);
    EXPECT_EQ(7u, transport_.received[0].cdb[5]);
    EXPECT_EQ(0x33u, transport_.received[0].cdb[1]);
    EXPECT_EQ(3u, transport_.received[0].dataLength);

    std::vector<uint8_t> large(600, 0xEE);
    ASSERT_TRUE(device_.RecieveFromSIM(0x33, large));
    EXPECT_EQ(512u, transport_.received[1].dataLength);
    // The request is capped at 512 bytes, so index 512 is the first byte that must keep its old
    // value.
    EXPECT_EQ(0xEE, large[512]);
}

TEST_F(ConnectedReaderTest, FramedMessageSendsItsHeaderAndReadsTheAnswer)
{
    // Answer: the error code lies at 256 * answer[1] + answer[2] + 5 = 9.
    Reader().answer = { 0xA0, 0x00, 0x04, 3, 4, 5, 6, 7, 0x90, 0x6F, 0x55, 0x66 };
    ASSERT_TRUE(device_.BuildAndExecuteIOMessage({ 0xC1, 0xC2, 0xC3 }, 10));

    ASSERT_EQ(2u, transport_.received.size());
    EXPECT_EQ(1u, transport_.received[0].cdb[1]);
    // The six header bytes carry 3, the length of the message, and 10, the requested answer
    // length; the message itself follows.
    EXPECT_EQ((std::vector<uint8_t> { 0, 3, 0, 10, 0, 0, 0xC1, 0xC2, 0xC3 }), transport_.received[0].sent);
    EXPECT_EQ(2u, transport_.received[1].cdb[1]);
    // The read asks for more than the 10 bytes wanted: 7 are added for the header and 16 as extra
    // room, 33 in all.
    EXPECT_EQ(10u + 7u + 16u, transport_.received[1].dataLength);

    EXPECT_EQ(0x6F, device_.GetError());
    // The status byte lies at index 8, right after the header, and the answer data starts at that
    // same index. That is why 0x90 is also the first data byte below.
    EXPECT_EQ(0x90, device_.GetStatusByte());
    std::vector<uint8_t> data(3, 0);
    ASSERT_TRUE(device_.GetAnswerData(data.data(), data.size()));
    EXPECT_EQ((std::vector<uint8_t> { 0x90, 0x6F, 0x55 }), data);
}

TEST_F(ConnectedReaderTest, AnswerReadersStayInsideTheAnswer)
{
    // No message has been exchanged yet, so there is no stored answer: the byte getters return 0
    // and the copy is refused.
    EXPECT_EQ(0, device_.GetError());
    EXPECT_EQ(0, device_.GetStatusByte());
    uint8_t data[4] = {};
    EXPECT_FALSE(device_.GetAnswerData(data, 1));

    // An answer of 1 + 7 + 16 = 24 bytes whose error position points far past its end.
    Reader().answer = { 0xA0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x42 };
    ASSERT_TRUE(device_.BuildAndExecuteIOMessage({ 0x01 }, 1));
    // The position works out as 256 * 255 + 255 + 5 = 65540, far outside the 24 bytes, and 0 is
    // returned instead of reading there.
    EXPECT_EQ(0, device_.GetError());
    EXPECT_EQ(0x42, device_.GetStatusByte());
    EXPECT_TRUE(device_.GetAnswerData(data, 4));
    // Data starts at index 8, so 16 bytes would run to the very end of the 24 (8 + 16). Four bytes
    // are granted, this many are not.
    EXPECT_FALSE(device_.GetAnswerData(data, 16));
}

TEST_F(ConnectedReaderTest, MessagesWithoutBytesOrWithoutAnswer)
{
    EXPECT_FALSE(device_.ExecuteIOMessage(PhysicalDevice::IOMessage {}));
    EXPECT_TRUE(transport_.received.empty());

    ASSERT_TRUE(device_.BuildAndExecuteWriteMessage(0x01FF, { 0xAA, 0xBB }));
    ASSERT_EQ(1u, transport_.received.size());
    EXPECT_EQ(5u, transport_.received[0].cdb[1]);
    // The frame starts with the number of data bytes, then puts a two-byte address, high byte
    // first, before each of them. The address carries over from 0x01FF to 0x0200.
    EXPECT_EQ((std::vector<uint8_t> { 2, 0x01, 0xFF, 0xAA, 0x02, 0x00, 0xBB }), transport_.received[0].sent);
    // At three bytes per data byte plus the count, 256 bytes would need 1 + 3 * 256 = 769, more
    // than the data area holds. Nothing is sent.
    EXPECT_FALSE(device_.BuildAndExecuteWriteMessage(0, std::vector<uint8_t>(256, 0)));
    EXPECT_EQ(1u, transport_.received.size());
}

TEST(PhysicalDeviceNamesTest, ListsTheReadersAmongDisksWithoutMedium)
{
    TempFolder folder;
    SysfsFixture fixture(folder.Path().toStdString());
    // Neither disk gets a sector count, so both count as disks without a medium, the group in
    // which readers are searched for.
    FixtureDisk reader;
    reader.name = "sdc";
    reader.vendor = "HRU";
    reader.model = "SIM Reader";
    fixture.AddDisk(reader);
    FixtureDisk cardReader;
    cardReader.name = "sdd";
    cardReader.minor = 48;
    fixture.AddDisk(cardReader);
    FakeScsiTransport transport;
    transport.devices["/dev/sdc"] = FakeScsiTransport::Reader();
    // Present in the transport but without the reader's answer, so it must drop out of the result.
    transport.devices["/dev/sdd"] = FakeScsiTransport::Device();

    const auto readers = PhysicalDevice(transport).GetDeviceNames(fixture.Environment());
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ(PluginManager::ConnectionInfo(4, u"HRU SIM Reader", u"/dev/sdc"), readers[0]);
}

} // namespace
