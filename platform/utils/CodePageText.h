#pragma once

#include <cstdint>
#include <string>

namespace Utilities {
namespace Common {

    // Text of a code page (Platform::CodePage numbers) to UTF-16 and back, up to the first 0 of the input.
    // Empty when the text is empty or the conversion cannot be made.
    std::u16string MultiByteToWide(const std::string& text, uint32_t codePage);
    std::string WideToMultiByte(const std::u16string& text, uint32_t codePage);
    std::u16string Utf8ToWide(const std::string& text);
    std::string WideToUtf8(const std::u16string& text);
    std::u16string Utf7ToWide(const std::string& text);
    std::string WideToUtf7(const std::u16string& text);

    // The characters of the range up to its first 0, converted to UTF-16 by the C runtime in the named
    // locale; the process's locale is set back before returning. The locale is process-wide: no other
    // thread may depend on it meanwhile. A locale that cannot be set leaves the current one in use; empty
    // when the text is not valid in the locale.
    std::u16string MultiByteToWideInLocale(const char* begin, const char* end, const std::string& localeName);

} // namespace Common
} // namespace Utilities
