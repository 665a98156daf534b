#pragma once

#include <string>

namespace Platform {

// UTF-16 to UTF-8 and back; a lone surrogate or a malformed byte sequence becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

} // namespace Platform
