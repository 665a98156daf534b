/*
 * Converts text between code pages and UTF-16. The UTF-8 and UTF-7 helpers just pick a code page
 * for the two general converters, which call the platform function twice: once to measure, once to
 * fill a buffer. The locale variant instead switches the C runtime's locale, converts and switches
 * back. Failures come back as empty text, so a caller cannot tell them from empty input.
 */
#include "platform/utils/CodePageText.h"

#include "platform/utils/ScopedAction.h"
#include "platform/win/CodePages.h"
#include "platform/win/Locale.h"

#include <clocale>
#include <vector>

namespace Utilities {
namespace Common {

    std::u16string MultiByteToWide(const std::string& text, uint32_t codePage)
    {
        if (text.empty())
            return std::u16string();
        // The length -1 means zero-terminated input, and the size returned counts the terminator:
        // "abc" needs 4 units.
        const int needed = Platform::MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
        if (needed <= 0)
            return std::u16string();
        std::vector<char16_t> buffer(static_cast<size_t>(needed) + 2, u'\0');
        if (Platform::MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), needed) == 0)
            return std::u16string();
        // Building from the pointer stops at the first 0, which leaves out the terminator and the
        // spare units.
        return std::u16string(buffer.data());
    }

    std::string WideToMultiByte(const std::u16string& text, uint32_t codePage)
    {
        if (text.empty())
            return std::string();
        const int needed = Platform::WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            return std::string();
        std::vector<char> buffer(static_cast<size_t>(needed) + 1, '\0');
        if (Platform::WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), needed, nullptr, nullptr) == 0)
            return std::string();
        return std::string(buffer.data());
    }

    std::u16string Utf8ToWide(const std::string& text)
    {
        return MultiByteToWide(text, Platform::CodePageUtf8);
    }

    std::string WideToUtf8(const std::u16string& text)
    {
        return WideToMultiByte(text, Platform::CodePageUtf8);
    }

    std::u16string Utf7ToWide(const std::string& text)
    {
        return MultiByteToWide(text, Platform::CodePageUtf7);
    }

    std::string WideToUtf7(const std::u16string& text)
    {
        return WideToMultiByte(text, Platform::CodePageUtf7);
    }

    std::u16string MultiByteToWideInLocale(const char* begin, const char* end, const std::string& localeName)
    {
        if (begin == end)
            return std::u16string();
        const std::string saved = Platform::SetLocale(LC_ALL, nullptr);
        // Declared after the saved name, so it runs while that name still exists, on the early
        // return below too.
        ScopedAction restore([&saved] { Platform::SetLocale(LC_ALL, saved.c_str()); });
        Platform::SetLocale(LC_ALL, localeName.c_str());
        // The range need not end with a 0 of its own.
        const std::string characters(begin, end);
        const size_t length = characters.size();
        // The conversion may write as many units as there are bytes and then adds no terminator;
        // the extra zeroed unit ends the text in that case.
        std::vector<char16_t> buffer(length + 1, u'\0');
        if (Platform::MbsToWcs(buffer.data(), characters.c_str(), length) == static_cast<size_t>(-1))
            return std::u16string();
        return std::u16string(buffer.data());
    }

} // namespace Common
} // namespace Utilities
