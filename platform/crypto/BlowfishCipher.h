#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The settings key that may hold the map-data key as 32 hexadecimal digits.
inline const char* const BlowfishKeySettingName = "MAP_DATA_CIPHER_KEY";

// Blowfish in ECB mode with PKCS #5 padding over the program's 16-byte map-data key: the key stored
// under BlowfishKeySettingName, or the built-in one. Failures are the cipher library's exceptions
// (CryptoPP::Exception, a std::exception): input that is no multiple of 8 bytes or whose last block
// holds no valid padding.
class BlowfishCipher {
public:
    BlowfishCipher();

    // Empty input still passes through the cipher, which refuses it for lacking its padding block.
    void Decrypt(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) const;
    // Empty input gives empty output without touching the cipher.
    std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& bytes) const;
    // For preparing map data: the output is the input rounded up to the next multiple of 8, plus 8 when
    // the input is already one. Empty input gives empty output.
    std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& bytes) const;

    // The key used when the settings hold none.
    static const std::vector<uint8_t>& DefaultKey();

private:
    std::vector<uint8_t> key_;
};
