/*
 * Changes case in place for UTF-16 and UTF-8 buffers. The four public functions choose a mapping
 * and a walker. The UTF-8 walker takes one character at a time, converts it to UTF-16, has the
 * wide walker map it and writes it back, so the surrogate handling exists only once. Neither
 * walker changes a buffer's length.
 */
#include "platform/win/CharCase.h"

#include "platform/text/Utf16.h"

#include <QChar>
#include <string>

namespace Platform {

namespace {

    using Mapping = uint (*)(uint);

    uint Lower(uint codePoint)
    {
        return QChar::toLower(codePoint);
    }

    uint Upper(uint codePoint)
    {
        return QChar::toUpper(codePoint);
    }

    bool IsHighSurrogate(char16_t unit)
    {
        return unit >= 0xD800 && unit <= 0xDBFF;
    }
    bool IsLowSurrogate(char16_t unit)
    {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }

    uint32_t MapWide(char16_t* buffer, uint32_t length, Mapping map)
    {
        for (uint32_t i = 0; i < length; ++i) {
            if (IsHighSurrogate(buffer[i]) && i + 1 < length && IsLowSurrogate(buffer[i + 1])) {
                const uint mapped = map(QChar::surrogateToUcs4(buffer[i], buffer[i + 1]));
                // A pair is replaced only by another pair, as a result of one unit would shorten
                // the text.
                if (QChar::requiresSurrogates(mapped)) {
                    buffer[i] = QChar::highSurrogate(mapped);
                    buffer[i + 1] = QChar::lowSurrogate(mapped);
                }
                ++i;
            } else if (!IsHighSurrogate(buffer[i]) && !IsLowSurrogate(buffer[i])) {
                const uint mapped = map(buffer[i]);
                if (!QChar::requiresSurrogates(mapped))
                    buffer[i] = static_cast<char16_t>(mapped);
            }
        }
        return length;
    }

    size_t Utf8SequenceLength(unsigned char lead)
    {
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 0xE,
        // so 3. Continuation bytes and other invalid leads count as 1.
        return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    }

    uint32_t MapNarrow(char* buffer, uint32_t length, Mapping map)
    {
        for (uint32_t i = 0; i < length;) {
            // The limit keeps a sequence cut off at the buffer's end from being read past it.
            const size_t sequence = std::min<size_t>(Utf8SequenceLength(static_cast<unsigned char>(buffer[i])), length - i);
            const std::string original(buffer + i, sequence);
            std::u16string character = Utf8ToUtf16(original);
            // A malformed sequence does not survive the round trip; its first byte is left alone.
            if (Utf16ToUtf8(character) != original) {
                ++i;
                continue;
            }
            MapWide(character.data(), static_cast<uint32_t>(character.size()), map);
            const std::string mapped = Utf16ToUtf8(character);
            // The dotless i (U+0131) takes two bytes but its upper case "I" only one, so it stays
            // unchanged here, although the wide version maps it.
            if (mapped.size() == sequence)
                mapped.copy(buffer + i, sequence);
            i += static_cast<uint32_t>(sequence);
        }
        return length;
    }

} // namespace

uint32_t CharLowerBuffA(char* buffer, uint32_t length)
{
    return MapNarrow(buffer, length, &Lower);
}

uint32_t CharLowerBuffW(char16_t* buffer, uint32_t length)
{
    return MapWide(buffer, length, &Lower);
}

uint32_t CharUpperBuffA(char* buffer, uint32_t length)
{
    return MapNarrow(buffer, length, &Upper);
}

uint32_t CharUpperBuffW(char16_t* buffer, uint32_t length)
{
    return MapWide(buffer, length, &Upper);
}

} // namespace Platform
