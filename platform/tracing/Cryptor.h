#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tracer {

using ScramblerKey = std::array<uint8_t, 10>;

// The key every log uses unless the examiner's settings name another; plug-ins always use it.
const ScramblerKey& DefaultScramblerKey();

// Repeating-key XOR scrambler: byte i of a file is XORed with key byte (i mod 10).
class Cryptor {
public:
    explicit Cryptor(const ScramblerKey& key = DefaultScramblerKey())
        : key_(key)
    {
    }
    virtual ~Cryptor() = default;

    // Scrambles from the current position and advances by the length. Input and output may be the same.
    void Crypt(const uint8_t* input, uint8_t* output, size_t length);
    // Scrambles from the current position without advancing: the caller advances by what reached the file.
    void Apply(const uint8_t* input, uint8_t* output, size_t length) const;
    void Advance(size_t count) { position_ = static_cast<uint32_t>((position_ + count) % key_.size()); }
    void Reset() { position_ = 0; }
    uint32_t Position() const { return position_; }

private:
    ScramblerKey key_;
    uint32_t position_ = 0;
};

} // namespace Tracer
