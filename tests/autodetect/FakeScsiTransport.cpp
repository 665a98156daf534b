/*
 * Plays SCSI devices for tests: the test scripts them in `devices`, the code under test opens
 * paths and runs commands, and the test then reads `opens` and `received`. Open ties each handle
 * to its path, and Execute finds the device through that tie, so a handle that Open did not give
 * out fails with EBADF.
 */
#include "tests/autodetect/FakeScsiTransport.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

FakeScsiTransport::Device FakeScsiTransport::Reader()
{
    Device device;
    device.answer = { 'H', 'R', 'U', 1, 2, 3 };
    return device;
}

int FakeScsiTransport::Open(const std::string& path, bool readWrite)
{
    // Recorded before the checks, so refused attempts show up too, for example "/dev/sdb rw"
    // followed by "/dev/sdb ro".
    opens.push_back(path + (readWrite ? " rw" : " ro"));
    const auto device = devices.find(path);
    if (device == devices.end() || !(readWrite ? device->second.opensReadWrite : device->second.opensReadOnly)) {
        errno = device == devices.end() ? ENOENT : EACCES;
        return -1;
    }
    const int handle = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The system may reuse the number of a closed descriptor; the assignment then replaces the old
    // path.
    paths_[handle] = path;
    return handle;
}

int FakeScsiTransport::Execute(int handle, Autodetect::ScsiCommand& command)
{
    const auto path = paths_.find(handle);
    if (path == paths_.end())
        return EBADF;
    Received entry { path->second, command.cdb, command.direction, command.dataLength, command.timeoutSeconds,
        command.senseLength, {} };
    if (command.direction == Autodetect::ScsiCommand::DataOut)
        entry.sent.assign(command.data, command.data + command.dataLength);
    // Recorded before the scripted error is returned, so failing commands are seen as well.
    received.push_back(entry);
    const Device& device = devices.at(path->second);
    if (device.error != 0)
        return device.error;
    // Copies no more than the buffer holds: 6 answer bytes into a buffer of 4 give 4.
    if (command.direction == Autodetect::ScsiCommand::DataIn)
        std::copy_n(device.answer.begin(), std::min<size_t>(device.answer.size(), command.dataLength), command.data);
    return 0;
}

// The count includes the descriptor that reads this folder, so compare two counts instead of
// relying on one alone.
size_t OpenDescriptorCount()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<size_t>(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)));
}
