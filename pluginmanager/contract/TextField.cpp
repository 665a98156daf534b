/*
 * Moves text between strings and fixed zero-padded fields; the array templates in the header
 * supply the capacity.
 */
#include "pluginmanager/contract/TextField.h"

#include <algorithm>

namespace PluginManager {

namespace {

    bool IsHighSurrogate(char16_t unit)
    {
        return unit >= 0xD800 && unit <= 0xDBFF;
    }

} // namespace

void StoreText(char16_t* field, size_t capacity, const std::u16string& text)
{
    // Without this, capacity - 1 below would wrap round to a huge value.
    if (capacity == 0) {
        return;
    }
    size_t length = std::min(text.find(u'\0'), text.size());
    if (length > capacity - 1) {
        // Capacity 4 cuts "abcde" to "abc" and a NUL; were the third unit a high surrogate, two
        // units would stay.
        length = capacity - 1;
        // A cut between the halves of a surrogate pair would leave half a character.
        if (IsHighSurrogate(text[length - 1])) {
            --length;
        }
    }
    std::copy(text.begin(), text.begin() + length, field);
    std::fill(field + length, field + capacity, u'\0');
}

std::u16string ReadText(const char16_t* field, size_t capacity)
{
    const char16_t* end = std::find(field, field + capacity, u'\0');
    return std::u16string(field, end);
}

} // namespace PluginManager
