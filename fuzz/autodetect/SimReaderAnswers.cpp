// The SIM reader's answers: a transport whose every command gets the next piece of the input (0-separated) as the
// device's data, after one byte that chooses whether the command fails. Probing, one framed message with its
// answer read back, and a write message run over it.
#include "autodetect/simreader/PhysicalDevice.h"
#include "fuzz/support/FuzzInput.h"
#include "pluginmanager/contract/Exception.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>

namespace {

class FuzzTransport : public Autodetect::IScsiTransport {
public:
    explicit FuzzTransport(FuzzInput& input)
        : input_(input)
    {
    }

    int Open(const std::string&, bool) override { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

    int Execute(int, Autodetect::ScsiCommand& command) override
    {
        static const std::array<int, 4> Errors { 0, 0, EIO, ENODEV };
        const int error = Errors[input_.TakeByte() % Errors.size()];
        const std::string answer = input_.TakeUntil(0);
        // The kernel moves at most the data phase's length.
        if (error == 0 && command.direction == Autodetect::ScsiCommand::DataIn)
            std::copy_n(answer.begin(), std::min<size_t>(answer.size(), command.dataLength), command.data);
        return error;
    }

private:
    FuzzInput& input_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    FuzzTransport transport(input);
    PhysicalDevice::Detect(u"/dev/sg1", transport);
    PhysicalDevice device(transport);
    if (!device.Connect(u"/dev/sg1"))
        return 0;
    try {
        const uint16_t answerLength = input.TakeUint16();
        device.BuildAndExecuteIOMessage({ 0xA0, 0xA4, 0x00, 0x00, 0x02 }, answerLength);
        device.GetError();
        device.GetStatusByte();
        std::array<uint8_t, PhysicalDevice::MaxDataLength> answer {};
        device.GetAnswerData(answer.data(), std::min<size_t>(input.TakeByte() * 4u, answer.size()));
        device.BuildAndExecuteWriteMessage(0x6F07, { 1, 2, 3 });
        std::vector<uint8_t> received(input.TakeByte() * 3u);
        device.RecieveFromSIM(2, received);
    } catch (const PluginManager::BrokenConnect&) {
        // The documented answer to a device that has gone.
    }
    return 0;
}
