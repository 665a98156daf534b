#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// `count` bytes (rounded up to even) from the start of the range as UTF-16LE units, zero units included;
// empty for a count of 0 or a range of fewer than 2 bytes. Throws std::runtime_error
// "[DeSerializeWString]: The buffer is too small for the string" when the range is shorter than the
// rounded count.
std::u16string DeSerializeWString(const uint8_t* begin, const uint8_t* end, size_t count);

namespace Utilities {
namespace Common {

    // The bytes up to the first zero byte or the end of the range; `position` is left at that zero byte
    // (or the end).
    std::string ReadZeroTerminatedString(const uint8_t* begin, const uint8_t* end, const uint8_t*& position);
    std::string ReadZeroTerminatedString(const uint8_t* begin, const uint8_t* end);
    // The UTF-16LE units of the whole range up to the first 0 unit; `position` is left at that unit.
    std::u16string ReadZeroTerminatedWString(const uint8_t* begin, const uint8_t* end, const uint8_t*& position);
    std::u16string ReadZeroTerminatedWString(const uint8_t* begin, const uint8_t* end);

} // namespace Common
} // namespace Utilities
