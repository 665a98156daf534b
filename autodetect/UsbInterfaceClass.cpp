/*
 * Turns the kernel's textual USB properties into a class that can be compared. One strict number
 * parser serves both properties, and a failure in either gives no class at all, never a partly
 * filled one.
 */
#include "autodetect/UsbInterfaceClass.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Autodetect {

namespace {

    // The first `count` slash-separated numbers of `text` in `base`, each at most `limit`.
    std::optional<std::vector<unsigned long>> ParseNumbers(const std::string& text, int base, size_t count, unsigned long limit)
    {
        std::vector<unsigned long> numbers;
        const char* position = text.c_str();
        while (numbers.size() < count) {
            // strtoul would accept a sign or leading blanks, so these are refused first, as is an
            // empty field.
            if (*position == '\0' || *position == '/' || *position == '-' || *position == '+' || *position == ' ')
                return std::nullopt;
            char* end = nullptr;
            // strtoul sets errno on overflow but never clears it, so an old error would otherwise
            // count as this number's.
            errno = 0;
            const unsigned long number = std::strtoul(position, &end, base);
            if (errno != 0 || end == position || number > limit)
                return std::nullopt;
            numbers.push_back(number);
            if (numbers.size() < count) {
                if (*end != '/')
                    return std::nullopt;
                position = end + 1;
            } else if (*end != '\0' && *end != '/') {
                return std::nullopt;
            }
        }
        return numbers;
    }

} // namespace

std::optional<UsbInterfaceClass> ParseUsbInterfaceClass(const std::string& product, const std::string& interface)
{
    // "5ac/12a8/510" yields 0x5ac, and the fields after it are ignored. "255/254/2" yields 0xff,
    // 0xfe and 0x02. The limits keep the casts below from cutting off bits.
    const auto vendor = ParseNumbers(product, 16, 1, 0xFFFF);
    const auto kind = ParseNumbers(interface, 10, 3, 0xFF);
    if (!vendor || !kind)
        return std::nullopt;
    UsbInterfaceClass result;
    result.vendorId = static_cast<uint16_t>((*vendor)[0]);
    result.interfaceClass = static_cast<uint8_t>((*kind)[0]);
    result.interfaceSubClass = static_cast<uint8_t>((*kind)[1]);
    result.interfaceProtocol = static_cast<uint8_t>((*kind)[2]);
    return result;
}

} // namespace Autodetect
