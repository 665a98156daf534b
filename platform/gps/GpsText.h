#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Utils {

// From `start` on, every run of non-zero bytes that a zero byte ends, in order; empty runs are skipped
// and bytes after the last zero byte are not returned.
std::vector<std::string> SplitZeroSeparated(const std::vector<uint8_t>& bytes, size_t start);

// The letter, then the number in at least three digits: 'A', 7 gives "A007".
std::string LetterAndNumberText(char letter, uint16_t number);

// Fixed notation with `precision` decimals, right-aligned in `width` characters.
std::string FixedText(float value, int width, int precision);
// Scientific notation with the stream's default precision (six decimals).
std::string ScientificText(float value);

// The C runtime's multibyte conversion under the current locale, as UTF-16; it stops at the first
// byte sequence the locale cannot convert or at a zero byte.
std::u16string NarrowToWide(const std::string& text);

} // namespace Utils
