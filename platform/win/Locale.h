#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// Sets the C runtime locale of the category (LC_ALL, ...) and returns its new name; a null name only
// asks. Empty when the locale is refused.
std::string SetLocale(int category, const char* localeName);

// Converts multibyte text of the current C locale to UTF-16, at most `maximum` units, and returns the
// units written without the terminating 0, which is written when there is room. With a null target,
// returns the units the whole text needs. (size_t)-1 for an invalid multibyte sequence.
size_t MbsToWcs(char16_t* target, const char* source, size_t maximum);

} // namespace Platform
