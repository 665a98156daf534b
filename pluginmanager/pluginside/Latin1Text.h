#pragma once

#include <string>

namespace PluginManager {

// Each byte of a narrow text taken as one Latin-1 character.
inline std::u16string Latin1ToUtf16(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) {
        wide.push_back(static_cast<unsigned char>(c));
    }
    return wide;
}

} // namespace PluginManager
