#pragma once

#include <array>
#include <cstdint>

namespace Oblin {

// The AES-256 key of the block cipher.
using CipherKey = std::array<uint8_t, 32>;

// The settings key that holds the cipher key as 64 hexadecimal digits.
inline const char* const CipherKeySettingName = "LOADER_CIPHER_KEY";

const CipherKey& DefaultCipherKey();

// The key in use: read from the settings on first use and again whenever the loader is initialised;
// a missing or malformed setting gives the built-in key.
CipherKey CurrentCipherKey();
void ReloadCipherKey();

} // namespace Oblin
