/*
 * XORs bytes with a repeating key, so a second pass from the same position restores them. Apply
 * steps through a local copy of the position; Crypt then moves the member by the full length.
 */
#include "platform/tracing/Cryptor.h"

namespace Tracer {

const ScramblerKey& DefaultScramblerKey()
{
    static const ScramblerKey key = { 0x5A, 0xC3, 0x17, 0x8E, 0x6B, 0xF0, 0x29, 0xD4, 0x93, 0x4C };
    return key;
}

void Cryptor::Apply(const uint8_t* input, uint8_t* output, size_t length) const
{
    uint32_t position = position_;
    for (size_t i = 0; i < length; ++i) {
        output[i] = input[i] ^ key_[position];
        position = position + 1 == key_.size() ? 0 : position + 1;
    }
}

void Cryptor::Crypt(const uint8_t* input, uint8_t* output, size_t length)
{
    Apply(input, output, length);
    Advance(length);
}

} // namespace Tracer
