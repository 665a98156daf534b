#include "platform/crypto/BlowfishCipher.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cryptopp/cryptlib.h>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

class BlowfishCipherTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().remove(BlowfishKeySettingName); }
    void TearDown() override { QSettings().remove(BlowfishKeySettingName); }
};

} // namespace

TEST_F(BlowfishCipherTest, RoundTripsPadToTheNextBlock)
{
    const BlowfishCipher cipher;
    const struct {
        size_t plain;
        size_t enciphered;
    } cases[] = { { 1, 8 }, { 5, 8 }, { 7, 8 }, { 8, 16 }, { 9, 16 }, { 16, 24 }, { 1000, 1008 } };
    for (const auto& sizes : cases) {
        std::vector<uint8_t> plain(sizes.plain);
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(i * 37 + 11);
        const auto enciphered = cipher.Encrypt(plain);
        EXPECT_EQ(enciphered.size(), sizes.enciphered) << sizes.plain;
        EXPECT_NE(std::vector<uint8_t>(enciphered.begin(), enciphered.begin() + 8),
            std::vector<uint8_t>(plain.begin(), plain.begin() + std::min<size_t>(8, plain.size())));
        EXPECT_EQ(cipher.Decrypt(enciphered), plain) << sizes.plain;
        std::vector<uint8_t> out { 1, 2, 3 };
        cipher.Decrypt(enciphered.data(), enciphered.size(), out);
        EXPECT_EQ(out, plain) << sizes.plain;
    }
}

TEST_F(BlowfishCipherTest, EmptyInputGivesEmptyOutputOnlyInTheVectorForms)
{
    const BlowfishCipher cipher;
    EXPECT_TRUE(cipher.Encrypt({}).empty());
    EXPECT_TRUE(cipher.Decrypt(std::vector<uint8_t>()).empty());
    // The pointer form hands the empty message to the cipher, which misses the padding block.
    std::vector<uint8_t> out { 7 };
    const uint8_t none = 0;
    EXPECT_THROW(cipher.Decrypt(&none, 0, out), CryptoPP::Exception);
    EXPECT_EQ(out, std::vector<uint8_t> { 7 });
}

TEST_F(BlowfishCipherTest, RefusesPartialBlocksAndBadPadding)
{
    const BlowfishCipher cipher;
    EXPECT_THROW(cipher.Decrypt(std::vector<uint8_t>(7, 0x41)), CryptoPP::Exception);
    EXPECT_THROW(cipher.Decrypt(std::vector<uint8_t>(15, 0x41)), CryptoPP::Exception);

    // ECB enciphers each block alone, so the first block of a padded message is a message of its own
    // whose last byte is its padding: 0 and 9 are never valid padding, 1 strips one byte.
    const auto endsInZero = cipher.Encrypt(Bytes({ 1, 2, 3, 4, 5, 6, 7, 0 }));
    EXPECT_THROW(cipher.Decrypt(std::vector<uint8_t>(endsInZero.begin(), endsInZero.begin() + 8)), CryptoPP::Exception);
    const auto endsInNine = cipher.Encrypt(Bytes({ 1, 2, 3, 4, 5, 6, 7, 9 }));
    EXPECT_THROW(cipher.Decrypt(std::vector<uint8_t>(endsInNine.begin(), endsInNine.begin() + 8)), CryptoPP::Exception);
    const auto endsInOne = cipher.Encrypt(Bytes({ 1, 2, 3, 4, 5, 6, 7, 1 }));
    EXPECT_EQ(cipher.Decrypt(std::vector<uint8_t>(endsInOne.begin(), endsInOne.begin() + 8)), Bytes({ 1, 2, 3, 4, 5, 6, 7 }));
}

TEST_F(BlowfishCipherTest, KeyComesFromTheSettingsWithTheBuiltInKeyAsDefault)
{
    const auto plain = Bytes({ 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10 });
    const auto withDefault = BlowfishCipher().Encrypt(plain);

    // A published Blowfish vector for a 16-byte key proves the cipher and the key setting together.
    QSettings().setValue(BlowfishKeySettingName, "F0E1D2C3B4A5968778695A4B3C2D1E0F");
    const BlowfishCipher configured;
    const auto enciphered = configured.Encrypt(plain);
    EXPECT_EQ(std::vector<uint8_t>(enciphered.begin(), enciphered.begin() + 8),
        Bytes({ 0x93, 0x14, 0x28, 0x87, 0xee, 0x3b, 0xe1, 0x5c }));
    EXPECT_NE(enciphered, withDefault);

    // A malformed key falls back to the built-in one, so data prepared with it stays readable.
    QSettings().setValue(BlowfishKeySettingName, "not a key");
    EXPECT_EQ(BlowfishCipher().Decrypt(withDefault), plain);
    EXPECT_EQ(BlowfishCipher::DefaultKey().size(), 16u);
}
