/*
 * Serves content either from bytes held in memory, for media and pictures, or from bytes computed
 * from seed and offset. The constructor picks the source, and Read tells them apart by whether
 * bytes_ is null. Each Read goes on where the last one ended and returns 0 at the end.
 */
#include "plugins/scenario/ContentReader.h"

#include "plugins/scenario/DrawnPicture.h"
#include "plugins/scenario/Media.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Scenario {

IContentSource::~IContentSource() = default;

ContentReader::ContentReader(const Content& content)
    : bytes_(content.kind == Content::Kind::Media ? Media::Find(content.media) : nullptr)
    , size_(content.size)
    , seed_(content.seed)
{
    if (content.kind == Content::Kind::File)
        throw std::logic_error("a file's content is read by FileContent");
    if (content.kind == Content::Kind::Picture) {
        picture_ = DrawPicture(content.width, content.height, content.seed);
        bytes_ = &picture_;
    } else if (content.kind == Content::Kind::Media && !bytes_) {
        throw std::runtime_error("unknown media '" + content.media + "'");
    }
    // Held bytes set the size, whatever the content record says.
    if (bytes_)
        size_ = bytes_->size();
}

uint64_t ContentReader::SplitMix64(uint64_t value)
{
    uint64_t z = value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint8_t ContentReader::PatternByte(uint64_t offset) const
{
    // Offset 10 falls in block 1 at byte 2, a shift of 16 bits; depending on the offset alone, the
    // bytes are the same for any piece size.
    const uint64_t block = SplitMix64((static_cast<uint64_t>(seed_) << 40) + (offset >> 3));
    return static_cast<uint8_t>(block >> (8 * (offset & 7)));
}

size_t ContentReader::Read(uint8_t* out, size_t capacity)
{
    // The count is capped at what remains, so position_ never passes size_ and the subtraction
    // cannot wrap.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(capacity, size_ - position_));
    if (bytes_) {
        std::memcpy(out, bytes_->data() + position_, count);
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = PatternByte(position_ + i);
    }
    position_ += count;
    return count;
}

} // namespace Scenario
