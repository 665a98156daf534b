/*
 * Serves reads, seeks and appends from one byte vector and one shared position. Read and Seek move
 * the position; Write does not.
 */
#include "pluginmanager/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace PluginManager {

MemoryStream::MemoryStream(std::vector<unsigned char> bytes)
    : bytes_(std::move(bytes))
{
}

int32_t MemoryStream::Read(unsigned char* buffer, int32_t count)
{
    const int64_t available = GetSize() - position_;
    // With 10 bytes, position 8 and count 5, n is 2; at the end or for a negative count it is 0.
    const auto n = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, available)));
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

void MemoryStream::Seek(int64_t offset, int32_t origin, int64_t* newPosition)
{
    const int64_t base = origin == FromBegin ? 0 : origin == FromEnd ? GetSize() : position_;
    // Offsets far beyond the bytes must not overflow on their way to the clamp.
    const int64_t bounded = std::clamp<int64_t>(offset, -GetSize(), GetSize());
    // From the end of 10 bytes, offset -3 gives 7 and offset 5 stays at 10.
    position_ = std::clamp<int64_t>(base + bounded, 0, GetSize());
    if (newPosition)
        *newPosition = position_;
}

void MemoryStream::Write(const std::vector<unsigned char>& data)
{
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

int64_t MemoryStream::GetSize()
{
    return static_cast<int64_t>(bytes_.size());
}

} // namespace PluginManager
