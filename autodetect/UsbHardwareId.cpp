/*
 * Builds hardware identifiers from sysfs attributes and takes them apart again to compare devices.
 * The builder writes upper case and the parser raises its input to upper case, so identifiers from
 * other sources compare equal whatever their case.
 */
#include "autodetect/UsbHardwareId.h"

#include "platform/text/Utf16.h"
#include "platform/utils/Strings.h"

#include <cstdlib>
#include <stdexcept>

namespace Autodetect {

std::u16string UsbHardwareId(const SysfsReader& sysfs, const std::string& deviceFolder, const std::string& interfaceFolder)
{
    const auto vendor = sysfs.ReadAttribute(deviceFolder, "idVendor");
    const auto product = sysfs.ReadAttribute(deviceFolder, "idProduct");
    if (!vendor || !product || vendor->empty() || product->empty())
        return {};
    std::string id = "USB\\VID_" + *vendor + "&PID_" + *product;
    if (const auto revision = sysfs.ReadAttribute(deviceFolder, "bcdDevice"))
        id += "&REV_" + *revision;
    // Only the interfaces of a composite device are devices of their own, named with their number.
    if (!interfaceFolder.empty()) {
        const auto number = sysfs.ReadAttribute(interfaceFolder, "bInterfaceNumber");
        const auto interfaces = sysfs.ReadAttribute(deviceFolder, "bNumInterfaces");
        // The count is text: strtoul skips leading blanks and turns text without a number into 0,
        // which leaves the suffix off.
        if (number && interfaces && std::strtoul(interfaces->c_str(), nullptr, 10) > 1)
            id += "&MI_" + *number;
    }
    // Sysfs writes the hex numbers in lower case.
    return Platform::Utf8ToUtf16(Utilities::Common::ToUpper(id));
}

// The key itself is not converted, so it must be given in upper case. For "VID_" in
// "USB\VID_05AC&PID_12A8&REV_0510" the key is found at 4, the value starts at 8 and the '&' at 12
// ends it: "05AC".
std::u16string GetIdValue(const std::u16string& key, const std::u16string& hardwareId)
{
    const std::u16string id = Utilities::Common::ToUpper(hardwareId);
    const auto keyAt = id.find(key);
    if (keyAt == std::u16string::npos)
        throw std::runtime_error("ID not found!");
    const auto valueAt = keyAt + key.size();
    auto end = id.find(u'&', valueAt);
    if (end == std::u16string::npos)
        end = id.find(u'_', valueAt);
    if (end == std::u16string::npos)
        throw std::runtime_error("ID not found!");
    return id.substr(valueAt, end - valueAt);
}

// The products are looked at only when the vendors agree. An identifier lacking a part that is
// looked at throws.
bool HaveSameVidPid(const std::u16string& first, const std::u16string& second)
{
    return GetIdValue(u"VID_", first) == GetIdValue(u"VID_", second) && GetIdValue(u"PID_", first) == GetIdValue(u"PID_", second);
}

} // namespace Autodetect
