#pragma once

#include <cstring>
#include <string>

namespace Oblin {

// Copies text with its terminator into a buffer of the caller; false, with nothing written, when it
// does not fit.
inline bool CopyToBuffer(const std::string& text, char* out, int outSize)
{
    if (!out || outSize <= static_cast<int>(text.size()))
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

} // namespace Oblin
