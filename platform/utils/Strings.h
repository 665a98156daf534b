#pragma once

#include <string>
#include <vector>

namespace Utilities {
namespace Common {

    // Copies in lower or upper case (narrow texts are UTF-8).
    std::string ToLower(const std::string& text);
    std::u16string ToLower(const std::u16string& text);
    std::string ToUpper(const std::string& text);
    std::u16string ToUpper(const std::u16string& text);

    // False when either text is empty.
    bool EndsWith(const std::u16string& text, const std::u16string& suffix);

    // The pieces between separators: an empty text gives one empty piece, a text ending with the separator
    // ends with an empty piece. An empty separator gives the whole text as the one piece.
    std::vector<std::string> Split(const std::string& text, const std::string& separator);
    std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator);

    // The text before the last occurrence of the character; empty when it does not occur.
    std::string TextBeforeLast(const std::string& text, char character);

} // namespace Common
} // namespace Utilities
