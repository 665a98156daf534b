#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Platform {

// Exactly `size` bytes written as 2 × size hexadecimal digits (blanks around them allowed); anything
// else gives nothing.
std::optional<std::vector<uint8_t>> ParseHexKey(const QString& text, size_t size);

// The key stored under `name` in the program's settings store, or `fallback` when the key is absent or
// malformed: a bad value must never lock the program out of what it has already written.
std::vector<uint8_t> ReadHexKeySetting(const char* name, const std::vector<uint8_t>& fallback);

} // namespace Platform
