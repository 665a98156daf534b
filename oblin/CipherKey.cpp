/*
 * Supplies the block cipher's 32-byte key, taken from the settings with a built-in fallback, and
 * caches it behind a mutex. The first CurrentCipherKey call fills the cache and ReloadCipherKey
 * replaces it.
 */
#include "oblin/CipherKey.h"

#include "platform/settings/HexKeySetting.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace Oblin {

namespace {

    std::mutex keyLock;
    std::optional<CipherKey> loadedKey;

    CipherKey KeyFromSettings()
    {
        const CipherKey& fallback = DefaultCipherKey();
        const std::vector<uint8_t> bytes
            = Platform::ReadHexKeySetting(CipherKeySettingName, std::vector<uint8_t>(fallback.begin(), fallback.end()));
        CipherKey key {};
        // Takes exactly 32 bytes without looking at the vector's length, so the setting reader
        // must never return fewer.
        std::copy_n(bytes.begin(), key.size(), key.begin());
        return key;
    }

} // namespace

const CipherKey& DefaultCipherKey()
{
    static const CipherKey key { 0x5a, 0x1f, 0xc3, 0x8e, 0x47, 0xb2, 0x09, 0xd6, 0x71, 0x3c, 0xe8, 0x24, 0x9b, 0x50, 0xaf, 0x16,
        0x62, 0xd9, 0x0e, 0x85, 0x3a, 0xf7, 0x4c, 0xb1, 0x28, 0x93, 0x6e, 0xc5, 0x17, 0xea, 0x5d, 0x80 };
    return key;
}

CipherKey CurrentCipherKey()
{
    std::lock_guard<std::mutex> guard(keyLock);
    if (!loadedKey)
        loadedKey = KeyFromSettings();
    return *loadedKey;
}

void ReloadCipherKey()
{
    // The settings are read before locking: other threads keep getting the old key meanwhile, and
    // it stays in place if reading throws.
    const CipherKey key = KeyFromSettings();
    std::lock_guard<std::mutex> guard(keyLock);
    loadedKey = key;
}

} // namespace Oblin
