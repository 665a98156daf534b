#pragma once

#include <string>

namespace Autodetect {

// Finds the path of a present device by its description or class text; empty when none matches.
class IDevicePathEnumerator {
public:
    IDevicePathEnumerator() = default;
    IDevicePathEnumerator(const IDevicePathEnumerator&) = delete;
    IDevicePathEnumerator& operator=(const IDevicePathEnumerator&) = delete;
    virtual std::u16string GetDevicePath(const std::u16string& description, const std::u16string& classGuid) = 0;
    virtual ~IDevicePathEnumerator() = default;
};

} // namespace Autodetect
