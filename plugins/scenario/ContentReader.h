#pragma once

#include "plugins/scenario/IContentSource.h"
#include "plugins/scenario/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Scenario {

// Reads a binary's content from its start, in pieces of any size. Pattern content is computed, never
// held: byte i of seed s is byte (i mod 8), little-endian, of splitmix64(s * 2^40 + floor(i / 8)). A picture
// is drawn and encoded whole when the reader is made.
class ContentReader : public IContentSource {
public:
    explicit ContentReader(const Content& content);

    uint64_t Size() const override { return size_; }
    uint64_t Position() const { return position_; }
    size_t Read(uint8_t* out, size_t capacity) override;

    static uint64_t SplitMix64(uint64_t value);

private:
    uint8_t PatternByte(uint64_t offset) const;

    std::vector<uint8_t> picture_;
    // The bytes of media or a picture; null for pattern content.
    const std::vector<uint8_t>* bytes_;
    uint64_t size_;
    uint32_t seed_;
    uint64_t position_ = 0;
};

} // namespace Scenario
