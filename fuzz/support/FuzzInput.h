#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Splits a fuzz input into the pieces a harness feeds to a reader: single bytes for choices, lines for short
// texts, and the rest for the document itself. An exhausted input gives zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }

    uint8_t TakeByte();
    // Two bytes, the first the high one.
    uint16_t TakeUint16();
    // Up to (without) the next `end` byte, which is consumed.
    std::string TakeUntil(uint8_t end);
    std::string TakeLine() { return TakeUntil('\n'); }
    std::string TakeRest();
    bool Empty() const { return position_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};
