/*
 * Moves text between narrow strings, UTF-16 strings and byte vectors, and decodes Base64. The
 * narrow and wide conversions work unit by unit without any character set, so widening and then
 * narrowing returns the same bytes, while narrowing loses the high byte of a unit.
 */
#include "platform/utils/TextConversion.h"

#include <crypto++/base64.h>
#include <crypto++/filters.h>

namespace Utilities {
namespace Common {

    std::string NarrowString(const std::u16string& text)
    {
        std::string narrow(text.size(), '\0');
        for (size_t i = 0; i < text.size(); ++i)
            narrow[i] = static_cast<char>(text[i] & 0xFF);
        return narrow;
    }

    std::u16string WidenString(const std::string& text)
    {
        std::u16string wide(text.size(), u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            wide[i] = static_cast<unsigned char>(text[i]);
        return wide;
    }

    Bytes WStringToBytes(const std::u16string& text)
    {
        Bytes bytes;
        bytes.reserve(text.size() * 2);
        for (const char16_t unit : text) {
            // The low byte goes first whatever the host's byte order: 0x1234 gives 34 12.
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        return bytes;
    }

    std::u16string BytesToWString(const Bytes& bytes)
    {
        return std::u16string(bytes.begin(), bytes.end());
    }

    std::string BytesToString(const Bytes& bytes)
    {
        return std::string(bytes.begin(), bytes.end());
    }

    Bytes SwapBytePairs(const uint8_t* begin, const uint8_t* end)
    {
        Bytes swapped;
        const size_t pairs = static_cast<size_t>(end - begin) / 2;
        swapped.reserve(pairs * 2);
        for (size_t i = 0; i < pairs; ++i) {
            swapped.push_back(begin[2 * i + 1]);
            swapped.push_back(begin[2 * i]);
        }
        return swapped;
    }

    Bytes SwapBytePairs(const Bytes& bytes)
    {
        return SwapBytePairs(bytes.data(), bytes.data() + bytes.size());
    }

    std::u16string SwapByteOrder(const std::u16string& text)
    {
        std::u16string swapped;
        for (const char16_t unit : text) {
            if (unit == 0)
                break;
            // The shift works on an int, and the cast drops what passes 16 bits: 0x1234 gives
            // 0x123412, cut to 0x3412.
            swapped.push_back(static_cast<char16_t>((unit << 8) | (unit >> 8)));
        }
        return swapped;
    }

    Bytes Base64Decode(const std::string& text)
    {
        std::string decoded;
        // The true makes the source pump the whole text within its constructor, so the result is
        // complete on the next line. Each filter owns the one attached to it, hence no delete.
        CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(decoded)));
        return Bytes(decoded.begin(), decoded.end());
    }

} // namespace Common
} // namespace Utilities
