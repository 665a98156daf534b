#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Utilities {
namespace Common {

    using Bytes = std::vector<uint8_t>;

    // Each UTF-16 unit cut to its low byte.
    std::string NarrowString(const std::u16string& text);
    // Each byte taken as a Latin-1 character.
    std::u16string WidenString(const std::string& text);
    // The UTF-16LE bytes of the text, without a terminator.
    Bytes WStringToBytes(const std::u16string& text);
    // Each byte taken as a Latin-1 character.
    std::u16string BytesToWString(const Bytes& bytes);
    std::string BytesToString(const Bytes& bytes);
    // Each pair of bytes in turned order; an odd last byte is dropped.
    Bytes SwapBytePairs(const uint8_t* begin, const uint8_t* end);
    Bytes SwapBytePairs(const Bytes& bytes);
    // Every unit with its two bytes exchanged, up to (without) the first 0 unit.
    std::u16string SwapByteOrder(const std::u16string& text);
    // Standard Base64 with padding; characters outside the alphabet are skipped.
    Bytes Base64Decode(const std::string& text);

} // namespace Common
} // namespace Utilities
