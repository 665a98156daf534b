#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Autodetect {

// The class of a USB interface as the device announces it: the device's vendor and the interface's
// class, subclass and protocol. Interface arrivals name the class; the USB enumerator compares it.
struct UsbInterfaceClass {
    uint16_t vendorId = 0;
    uint8_t interfaceClass = 0;
    uint8_t interfaceSubClass = 0;
    uint8_t interfaceProtocol = 0;

    bool operator==(const UsbInterfaceClass& other) const
    {
        return vendorId == other.vendorId && interfaceClass == other.interfaceClass
            && interfaceSubClass == other.interfaceSubClass && interfaceProtocol == other.interfaceProtocol;
    }
    bool operator!=(const UsbInterfaceClass& other) const { return !(*this == other); }
};

// From the kernel's event properties of a USB interface: PRODUCT "vendor/product/release" in hex,
// INTERFACE "class/subclass/protocol" in decimal. Nothing when either is malformed.
std::optional<UsbInterfaceClass> ParseUsbInterfaceClass(const std::string& product, const std::string& interface);

} // namespace Autodetect
