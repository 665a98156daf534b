#pragma once

#include <cstdint>
#include <string>

namespace Utilities {
namespace Common {

    // The number at the start of the text (classic locale); 0 for a text of blanks or nothing; what
    // follows the number is ignored. Throws std::runtime_error "Failed convertion" when no number starts it.
    double TextToDouble(const std::string& text);

    // A decimal, or "0x" hexadecimal, unsigned number made only of digits that fits into `width` bytes (at
    // most 8). False, with the value 0, for anything else.
    bool ParseUnsigned(const std::string& text, unsigned width, uint64_t& value);

    // Millionths of a degree as degrees, minutes and seconds without the sign: 55118972 gives 55°07'8.3''.
    // Empty for 0. Throws what TextToDouble throws, and the same for infinity or not-a-number.
    std::u16string MicrodegreesToText(const std::string& text);

} // namespace Common
} // namespace Utilities
