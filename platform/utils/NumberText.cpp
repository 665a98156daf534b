/*
 * Turns text into numbers and map coordinates into readable text. ParseUnsigned is strict:
 * AreDigits vets the characters before strtoull converts them. TextToDouble is lenient about what
 * follows the number, and MicrodegreesToText builds on it. Streams use the classic locale, so the
 * decimal separator is a point whatever the process's locale.
 */
#include "platform/utils/NumberText.h"

#include "platform/text/Utf16.h"
#include "platform/utils/Strings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Utilities {
namespace Common {

    namespace {

        // The longest hexadecimal text with its "0x" that still fits 64 bits without leading zeros.
        constexpr size_t LongestHexText = 18;

        // Accepts lower-case hexadecimal letters only, so the caller lowers the text first. The
        // check keeps out the blanks, signs and second "0x" that strtoull would accept.
        bool AreDigits(const std::string& text, int base)
        {
            if (text.empty())
                return false;
            for (const char c : text) {
                const bool digit = c >= '0' && c <= '9';
                const bool hexLetter = c >= 'a' && c <= 'f';
                if (!digit && !(base == 16 && hexLetter))
                    return false;
            }
            return true;
        }

        bool ReadUnsigned(const std::string& text, int base, uint64_t& value)
        {
            if (!AreDigits(text, base))
                return false;
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would look like a failure.
            errno = 0;
            char* end = nullptr;
            const unsigned long long read = std::strtoull(text.c_str(), &end, base);
            if (errno == ERANGE || *end != '\0')
                return false;
            value = read;
            return true;
        }

    } // namespace

    double TextToDouble(const std::string& text)
    {
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        double value = 0;
        if (!stream.eof())
            stream >> value;
        // Blank text fails too, but at the end of the stream, and keeps the 0. Text such as "?1"
        // fails with input left and throws.
        if (stream.fail() && !stream.eof())
            throw std::runtime_error("Failed convertion");
        return value;
    }

    bool ParseUnsigned(const std::string& text, unsigned width, uint64_t& value)
    {
        value = 0;
        if (width > 8)
            width = 8;
        // Width 1 gives 255, so "300" is refused. Width 8 is a case of its own because shifting a
        // 64-bit value by 64 is undefined.
        const uint64_t maximum = width == 8 ? UINT64_MAX : (uint64_t { 1 } << (8 * width)) - 1;
        const std::string lower = ToLower(text);
        uint64_t read = 0;
        bool valid = false;
        if (lower.compare(0, 2, "0x") == 0)
            valid = ReadUnsigned(lower.substr(2), 16, read) && (lower.size() <= LongestHexText || read == 0);
        else
            valid = ReadUnsigned(lower, 10, read);
        if (!valid || read > maximum)
            return false;
        value = read;
        return true;
    }

    std::u16string MicrodegreesToText(const std::string& text)
    {
        const double value = TextToDouble(text);
        if (value == 0)
            return std::u16string();
        // "inf" and "nan" read as numbers, but no place lies there.
        if (!std::isfinite(value))
            throw std::runtime_error("Failed convertion");
        // For 55118972 this is 55.118972: 55 whole degrees, 0.118972 * 60 = 7.138 minutes, and
        // 0.13832 * 60 = 8.299 seconds, printed as 8.3. The seconds' width of 3 counts the point
        // and the decimal, so 8.3 gets no leading zero.
        const double degrees = std::fabs(value) / 1000000;
        const double wholeDegrees = std::floor(degrees);
        const double minutes = (degrees - wholeDegrees) * 60;
        const double wholeMinutes = std::floor(minutes);
        const double seconds = (minutes - wholeMinutes) * 60;
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // Whole degrees printed as they are: a value far outside the globe does not fit an integer.
        out << std::fixed << std::setprecision(0) << wholeDegrees << "\u00B0" << std::setw(2) << std::setfill('0')
            << static_cast<int>(wholeMinutes) << "'" << std::fixed << std::setprecision(1) << std::setw(3) << seconds << "''";
        return Platform::Utf8ToUtf16(out.str());
    }

} // namespace Common
} // namespace Utilities
