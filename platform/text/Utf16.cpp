/*
 * Converts text one code point at a time: each direction decodes a sequence from its input, checks
 * it and passes the result to the matching append helper. Malformed input raises no error; the
 * scan resumes at the next unit or byte, so a damaged sequence doesn't swallow the valid text
 * after it. The append helpers check nothing themselves and rely on the loops for valid code
 * points.
 */
#include "platform/text/Utf16.h"

namespace Platform {

namespace {

    constexpr char32_t Replacement = 0xFFFD;

    void AppendUtf8(std::string& out, char32_t codePoint)
    {
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }

    void AppendUtf16(std::u16string& out, char32_t codePoint)
    {
        if (codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(codePoint));
        } else {
            // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600,
            // which gives 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
    }

    bool IsHighSurrogate(char32_t unit)
    {
        return unit >= 0xD800 && unit <= 0xDBFF;
    }
    bool IsLowSurrogate(char32_t unit)
    {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }

} // namespace

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = Replacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    // Enough for the whole result: a sequence of one to three bytes gives one unit, four bytes
    // give two, and a rejected byte gives one.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a sequence: a stray continuation byte or 0xF8
        // and above.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            AppendUtf16(out, Replacement);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach.
        static const char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (!valid || codePoint < smallest[length] || codePoint > 0x10FFFF || IsHighSurrogate(codePoint)
            || IsLowSurrogate(codePoint)) {
            AppendUtf16(out, Replacement);
            // Skips only the lead byte, so E2 82 41 gives two replacements and then the intact
            // letter A.
            ++i;
            continue;
        }
        AppendUtf16(out, codePoint);
        i += length;
    }
    return out;
}

} // namespace Platform
