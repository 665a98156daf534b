/*
 * Builds and splits small texts: zero-separated byte lists, padded numbers and locale-dependent
 * conversion to UTF-16. The functions are independent of each other, and each number formatter
 * uses a stream of its own, so no formatting flags carry over between calls.
 */
#include "platform/gps/GpsText.h"

#include <cuchar>
#include <cwchar>
#include <iomanip>
#include <sstream>

namespace Utils {

std::vector<std::string> SplitZeroSeparated(const std::vector<uint8_t>& bytes, size_t start)
{
    std::vector<std::string> texts;
    std::string current;
    // A start at or past the end skips the loop and gives an empty list.
    for (size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            current.push_back(static_cast<char>(bytes[i]));
            continue;
        }
        if (!current.empty())
            texts.push_back(current);
        current.clear();
    }
    return texts;
}

std::string LetterAndNumberText(char letter, uint16_t number)
{
    std::ostringstream text;
    // setw holds for the next output only, so it must follow the letter; 1234 is wider than three
    // digits and is written whole.
    text << letter << std::setw(3) << std::setfill('0') << number;
    return text.str();
}

std::string FixedText(float value, int width, int precision)
{
    std::ostringstream text;
    // The width is a minimum: 3.14159 with width 8 and precision 2 gives four blanks and 3.14,
    // while longer numbers are not cut.
    text << std::fixed << std::setprecision(precision) << std::setw(width) << value;
    return text.str();
}

std::string ScientificText(float value)
{
    std::ostringstream text;
    text << std::scientific << value;
    return text.str();
}

std::u16string NarrowToWide(const std::string& text)
{
    std::u16string wide;
    std::mbstate_t state {};
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    // A character beyond 16 bits leaves its second surrogate in the state, to be taken without input.
    while (next < end || !std::mbsinit(&state)) {
        char16_t unit = 0;
        const size_t used = std::mbrtoc16(&unit, next, static_cast<size_t>(end - next), &state);
        if (used == static_cast<size_t>(-3)) { // the second half of a surrogate pair, no input used
            wide.push_back(unit);
            continue;
        }
        // Zero byte, invalid sequence and incomplete sequence all end the loop here; what was
        // converted before is still returned.
        if (used == 0 || used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2))
            break;
        wide.push_back(unit);
        next += used;
    }
    return wide;
}

} // namespace Utils
