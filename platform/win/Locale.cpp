/*
 * Gives access to the C runtime's locale and converts multibyte text by its rules. The two
 * functions are linked through that process-wide locale: what SetLocale selects for LC_CTYPE
 * decides how MbsToWcs reads its bytes.
 */
#include "platform/win/Locale.h"

#include <clocale>
#include <cstring>
#include <cuchar>
#include <cwchar>

namespace Platform {

std::string SetLocale(int category, const char* localeName)
{
    const char* name = std::setlocale(category, localeName);
    return name == nullptr ? std::string() : std::string(name);
}

size_t MbsToWcs(char16_t* target, const char* source, size_t maximum)
{
    constexpr size_t Invalid = static_cast<size_t>(-1);
    constexpr size_t Incomplete = static_cast<size_t>(-2);
    constexpr size_t PendingSurrogate = static_cast<size_t>(-3);
    std::mbstate_t state {};
    size_t units = 0;
    const char* at = source;
    const char* const end = source + std::strlen(source);
    while (target == nullptr || units < maximum) {
        char16_t unit = 0;
        // The low surrogate of a character outside the BMP comes from a call that reads no byte.
        const size_t used = ::mbrtoc16(&unit, at, static_cast<size_t>(end - at) + 1, &state);
        if (used == Invalid || used == Incomplete)
            return Invalid;
        if (used == 0 && unit == 0)
            break;
        if (target != nullptr)
            target[units] = unit;
        ++units;
        // In a UTF-8 locale U+1F600 takes two rounds: the first returns 4 and yields D83D, the
        // second returns the pending code and yields DE00. Only the first may move the pointer.
        if (used != PendingSurrogate)
            at += used;
    }
    if (target != nullptr && units < maximum)
        target[units] = 0;
    return units;
}

} // namespace Platform
