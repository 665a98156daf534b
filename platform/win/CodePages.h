#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Code pages by their Windows numbers. Narrow text that the system exchanges with Linux is UTF-8,
// so the ANSI and OEM code pages are UTF-8 here.
enum CodePage : uint32_t {
    CodePageAnsi = 0,
    CodePageOem = 1,
    CodePageUtf7 = 65000,
    CodePageUtf8 = 65001,
};

// Conversion flags: fail on input that cannot be converted instead of replacing it.
enum : uint32_t { MultiByteErrorOnInvalidChars = 0x08, WideCharErrorOnInvalidChars = 0x80 };

// The iconv name of a code page; empty for a code page this system does not know.
std::string CodePageToIconvName(uint32_t codePage);

// Narrow text of a code page to UTF-16. A source length of -1 takes the text up to and with its 0.
// A target length of 0 asks for the number of units needed. Returns the units written (or needed),
// 0 on failure: unknown code page, empty source, target too small, or invalid input with
// MultiByteErrorOnInvalidChars (otherwise invalid input becomes U+FFFD).
int MultiByteToWideChar(
    uint32_t codePage, uint32_t flags, const char* source, int sourceLength, char16_t* target, int targetLength);

// UTF-16 to narrow text of a code page, by the same rules. A character the code page lacks becomes the
// default character (or "?"; U+FFFD for the Unicode code pages) and sets the default-used flag.
int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* source, int sourceLength, char* target, int targetSize,
    const char* defaultChar, bool* usedDefaultChar);

} // namespace Platform
