/*
 * Encrypts and decrypts buffers with AES, in counter mode for plain blocks and in CBC mode with
 * padding for a final one. Each call builds its own cipher from the key and FixedVector, so no
 * state passes between calls, and data must be decrypted in the same pieces in which it was
 * encrypted. The result is the number of bytes produced, or -1 on failure.
 */
#include "oblin/BlockCipher.h"

#include <crypto++/aes.h>
#include <crypto++/modes.h>

#include <cstring>
#include <limits>

namespace Oblin::BlockCipher {

namespace {

    constexpr int BlockSize = CryptoPP::AES::BLOCKSIZE;
    const CryptoPP::byte FixedVector[BlockSize] = {};

    // Null pointers are accepted only together with a size of zero.
    bool ValidArguments(const unsigned char* in, int inSize, const unsigned char* out)
    {
        return inSize >= 0 && (inSize == 0 || (in && out));
    }

    // CTR mode is its own inverse.
    int ApplyCounterMode(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out)
    {
        if (!ValidArguments(in, inSize, out))
            return -1;
        if (inSize > 0) {
            CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption cipher(key.data(), key.size(), FixedVector);
            cipher.ProcessData(out, in, static_cast<size_t>(inSize));
        }
        return inSize;
    }

} // namespace

int EncryptBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out)
{
    return ApplyCounterMode(key, in, inSize, out);
}

int DecryptBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out)
{
    return ApplyCounterMode(key, in, inSize, out);
}

// The output needs room for up to 16 bytes more than the input. 20 bytes give 16 whole, 4 left
// over and 12 bytes of value 12, 32 in all; 16 bytes also give 32, with a full block of padding.
int EncryptFinalBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out)
{
    // An output is required even for empty input, which still yields one padding block. The upper
    // limit keeps the returned sum within int.
    if (!ValidArguments(in, inSize, out) || !out || inSize > std::numeric_limits<int>::max() - BlockSize)
        return -1;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cipher(key.data(), key.size(), FixedVector);
    const int whole = inSize - inSize % BlockSize;
    if (whole > 0)
        cipher.ProcessData(out, in, static_cast<size_t>(whole));
    const int rest = inSize - whole;
    const auto padding = static_cast<CryptoPP::byte>(BlockSize - rest);
    CryptoPP::byte last[BlockSize];
    if (rest > 0)
        std::memcpy(last, in + whole, static_cast<size_t>(rest));
    std::memset(last + rest, padding, padding);
    // The same cipher object goes on, so this block is chained to the whole blocks before it.
    cipher.ProcessData(out + whole, last, BlockSize);
    return whole + BlockSize;
}

int DecryptFinalBlock(const CipherKey& key, const unsigned char* in, int inSize, unsigned char* out)
{
    if (!in || !out || inSize <= 0 || inSize % BlockSize != 0)
        return -1;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher(key.data(), key.size(), FixedVector);
    // All inSize bytes are written, padding included, so the output needs that much room and has
    // changed even when -1 follows.
    cipher.ProcessData(out, in, static_cast<size_t>(inSize));
    const int padding = out[inSize - 1];
    if (padding < 1 || padding > BlockSize)
        return -1;
    // Every padding byte must repeat the count: 32 bytes that end in twelve bytes of value 12 give
    // 20.
    for (int i = inSize - padding; i < inSize; ++i)
        if (out[i] != padding)
            return -1;
    return inSize - padding;
}

} // namespace Oblin::BlockCipher
