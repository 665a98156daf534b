/*
 * Tests and cleans phone numbers against one fixed character set. The symbol set is derived from
 * it by removing the digits, so a change to the character list reaches the tests and the stripping
 * alike.
 */
#include "platform/utils/PhoneNumbers.h"

#include <algorithm>

namespace Utilities {
namespace Common {

    const std::u16string& GetPhoneNumberChars()
    {
        static const std::u16string characters = u"*+#wpnWPN0123456789()- ";
        return characters;
    }

    const std::u16string& GetPhoneNumberSymbols()
    {
        // Built once, on first use; the returned reference stays valid between calls.
        static const std::u16string symbols = [] {
            std::u16string text = GetPhoneNumberChars();
            text.erase(
                std::remove_if(text.begin(), text.end(), [](char16_t unit) { return unit >= u'0' && unit <= u'9'; }), text.end());
            return text;
        }();
        return symbols;
    }

    bool IsPhoneNumberChar(char16_t unit)
    {
        return GetPhoneNumberChars().find(unit) != std::u16string::npos;
    }

    bool IsPhoneNumber(const std::u16string& text)
    {
        return std::all_of(text.begin(), text.end(), &IsPhoneNumberChar);
    }

    std::u16string& StripPhoneNumberSymbols(std::u16string& text)
    {
        // "+7 (912) 34-56" becomes "79123456". Characters outside the set, such as 'x', stay, so
        // stripping alone does not leave pure digits.
        const std::u16string& symbols = GetPhoneNumberSymbols();
        text.erase(std::remove_if(text.begin(), text.end(),
                       [&symbols](char16_t unit) { return symbols.find(unit) != std::u16string::npos; }),
            text.end());
        return text;
    }

} // namespace Common
} // namespace Utilities
