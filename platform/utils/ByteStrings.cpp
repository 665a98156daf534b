/*
 * Reads UTF-16LE units and zero-terminated strings out of raw byte ranges. The wide readers decode
 * the whole range through DeSerializeWString and then cut the result at its first 0 unit. The
 * overloads without a position pass a local one and drop it.
 */
#include "platform/utils/ByteStrings.h"

#include <algorithm>
#include <stdexcept>

std::u16string DeSerializeWString(const uint8_t* begin, const uint8_t* end, size_t count)
{
    const size_t available = static_cast<size_t>(end - begin);
    if (count == 0 || available < 2)
        return std::u16string();
    // A count of 5 takes 6 bytes, giving 3 units; a range of just 5 bytes then throws.
    const size_t even = count + count % 2;
    if (available < even)
        throw std::runtime_error("[DeSerializeWString]: The buffer is too small for the string");
    std::u16string text(even / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(begin[2 * i] | begin[2 * i + 1] << 8);
    return text;
}

namespace Utilities {
namespace Common {

    std::string ReadZeroTerminatedString(const uint8_t* begin, const uint8_t* end, const uint8_t*& position)
    {
        position = std::find(begin, end, 0);
        return std::string(begin, position);
    }

    std::string ReadZeroTerminatedString(const uint8_t* begin, const uint8_t* end)
    {
        const uint8_t* position = nullptr;
        return ReadZeroTerminatedString(begin, end, position);
    }

    std::u16string ReadZeroTerminatedWString(const uint8_t* begin, const uint8_t* end, const uint8_t*& position)
    {
        std::u16string text = DeSerializeWString(begin, end, static_cast<size_t>(end - begin));
        // Without a 0 unit find gives npos, so min keeps the full size.
        text.resize(std::min(text.size(), text.find(u'\0')));
        // This is the terminator itself, so a caller reading on has to skip its 2 bytes.
        position = begin + 2 * text.size();
        return text;
    }

    std::u16string ReadZeroTerminatedWString(const uint8_t* begin, const uint8_t* end)
    {
        const uint8_t* position = nullptr;
        return ReadZeroTerminatedWString(begin, end, position);
    }

} // namespace Common
} // namespace Utilities
