#pragma once

#include <string>

namespace Utilities {
namespace Common {

    // "*+#wpnWPN0123456789()- ": dial symbols, pause and wait letters, digits, brackets, hyphen and blank.
    const std::u16string& GetPhoneNumberChars();
    // The same without the digits.
    const std::u16string& GetPhoneNumberSymbols();
    bool IsPhoneNumberChar(char16_t unit);
    // True when every unit is a phone-number character (so for an empty text too).
    bool IsPhoneNumber(const std::u16string& text);
    // Removes the phone-number symbols from the text, keeping the order of the rest.
    std::u16string& StripPhoneNumberSymbols(std::u16string& text);

} // namespace Common
} // namespace Utilities
