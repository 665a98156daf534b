#pragma once

#include "pluginmanager/contract/ContractApi.h"

#include <cstddef>
#include <string>

namespace PluginManager {

// Texts in contract records live in fixed fields of this many UTF-16 code units, terminator included.
constexpr size_t TextFieldLength = 1024;

// Stores the text up to its first NUL, cut to capacity - 1 units (never splitting a surrogate pair),
// terminated, with the rest of the field zero-filled.
VKR_CONTRACT_API void StoreText(char16_t* field, size_t capacity, const std::u16string& text);
// The text of a field up to its first NUL, or the whole field when it holds none.
VKR_CONTRACT_API std::u16string ReadText(const char16_t* field, size_t capacity);

template <size_t N> void StoreText(char16_t (&field)[N], const std::u16string& text)
{
    StoreText(field, N, text);
}

template <size_t N> std::u16string ReadText(const char16_t (&field)[N])
{
    return ReadText(field, N);
}

} // namespace PluginManager
