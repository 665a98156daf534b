/*
 * Encrypts and decrypts byte arrays with Blowfish through Crypto++. The constructor reads the key
 * once, and each operation builds its own mode object from it and hands it to Transform, which
 * serves both directions.
 */
#include "platform/crypto/BlowfishCipher.h"

#include "platform/settings/HexKeySetting.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace {

template <typename Mode> std::vector<uint8_t> Transform(Mode& mode, const uint8_t* bytes, size_t length)
{
    std::vector<uint8_t> out;
    // With no sink attached, the output stays inside the filter until Get collects it.
    CryptoPP::StreamTransformationFilter filter(mode);
    filter.Put(bytes, length);
    // Adds the padding when encrypting, and checks and removes it when decrypting, so the size is
    // known only afterwards: 5 bytes encrypt to 8, and 8 to 16.
    filter.MessageEnd();
    out.resize(static_cast<size_t>(filter.MaxRetrievable()));
    filter.Get(out.data(), out.size());
    return out;
}

} // namespace

BlowfishCipher::BlowfishCipher()
    : key_(Platform::ReadHexKeySetting(BlowfishKeySettingName, DefaultKey()))
{
}

const std::vector<uint8_t>& BlowfishCipher::DefaultKey()
{
    static const std::vector<uint8_t> key
        = { 0x5a, 0x13, 0xc7, 0x8e, 0x41, 0xf2, 0x09, 0xb6, 0x3d, 0x94, 0x7e, 0x28, 0xe5, 0x60, 0xab, 0x1f };
    return key;
}

void BlowfishCipher::Decrypt(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) const
{
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Decryption mode(key_.data(), key_.size());
    // Assigned only after Transform succeeds, so an exception leaves the earlier contents of out.
    out = Transform(mode, bytes, length);
}

std::vector<uint8_t> BlowfishCipher::Decrypt(const std::vector<uint8_t>& bytes) const
{
    std::vector<uint8_t> out;
    if (!bytes.empty())
        Decrypt(bytes.data(), bytes.size(), out);
    return out;
}

std::vector<uint8_t> BlowfishCipher::Encrypt(const std::vector<uint8_t>& bytes) const
{
    if (bytes.empty())
        return {};
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption mode(key_.data(), key_.size());
    return Transform(mode, bytes.data(), bytes.size());
}
