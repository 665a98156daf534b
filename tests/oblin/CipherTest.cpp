/*
 * Tests the loader's two ciphers through LoaderWrapper: the block cipher, which keeps the length,
 * and the final-block cipher, which adds padding. Run calls either one through a member pointer
 * and turns its result into a byte vector. Expected values come from round trips and, for a known
 * key, from Crypto++ directly. The loader takes its key from the settings during initialisation,
 * so a test that changes the setting has to call Reinitialise before the change counts.
 */
#include "pluginmanager/LoaderWrapper.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <crypto++/aes.h>
#include <crypto++/filters.h>
#include <crypto++/modes.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The seed depends on the length alone, so the same length gives the same bytes in every run.
Bytes RandomBytes(size_t count)
{
    std::mt19937 generator(static_cast<unsigned>(count) + 17);
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(generator());
    return bytes;
}

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override { loader_.SetService(21, u""); }

    using Operation = int (LoaderWrapper::*)(const unsigned char*, int, int, unsigned char*, int, int);

    // Runs one cipher call with the output room the cell cryptor gives it; empty with ok false on failure.
    Bytes Run(Operation operation, const Bytes& in, bool* ok = nullptr)
    {
        // Padding can make the output longer than the input, so room for that growth is added in
        // advance.
        Bytes out(in.size() + Loader::FinalBlockGrowth);
        // The call returns the number of bytes written, or a negative value on failure, so a valid
        // result of 0 bytes still counts as success.
        const int written = (loader_.*operation)(in.data(), 0, static_cast<int>(in.size()), out.data(), 0, 0);
        if (ok)
            *ok = written >= 0;
        out.resize(written >= 0 ? static_cast<size_t>(written) : 0);
        return out;
    }

    // Makes the loader take the cipher key from the settings as they are now.
    void Reinitialise()
    {
        // An empty folder is enough here, as only the reading of the key matters and no plug-in is
        // needed.
        TempFolder plugins;
        loader_.InitializeLoader(1, 0, 0, 1, plugins.Path().toStdU16String().c_str(), 21);
    }

    LoaderWrapper loader_;
};

// Covers empty input, both sides of the 16-byte block boundary, and large buffers, one of them no
// multiple of 16.
const size_t RoundTripLengths[] = { 0, 1, 15, 16, 16384, 20000, 1048576 };

} // namespace

TEST_F(CipherTest, TheBlockCipherKeepsTheLengthAndRoundTrips)
{
    for (size_t length : RoundTripLengths) {
        SCOPED_TRACE(length);
        const Bytes plain = RandomBytes(length);
        const Bytes cipher = Run(&LoaderWrapper::EncryptBlock, plain);
        ASSERT_EQ(cipher.size(), length);
        if (length > 0) {
            EXPECT_NE(cipher, plain);
        }
        EXPECT_EQ(Run(&LoaderWrapper::DecryptBlock, cipher), plain);
    }
}

TEST_F(CipherTest, TheFinalBlockIsPaddedToWholeBlocksAndRoundTrips)
{
    for (size_t length : RoundTripLengths) {
        SCOPED_TRACE(length);
        const Bytes plain = RandomBytes(length);
        const Bytes cipher = Run(&LoaderWrapper::EncryptFinalBlock, plain);
        // At least one byte of padding is always added: 15 bytes become 16, while 16 become 32 and
        // empty input becomes 16.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        bool ok = false;
        EXPECT_EQ(Run(&LoaderWrapper::DecryptFinalBlock, cipher, &ok), plain);
        EXPECT_TRUE(ok);
    }
}

TEST_F(CipherTest, AFinalBlockOfAWrongLengthOrWithBadPaddingDoesNotDecrypt)
{
    // The last block of an encrypted 48-byte value holds only padding; without it, the decrypted
    // value's own last byte stands where the padding should be.
    auto withoutPaddingBlock = [&](uint8_t lastByte, uint8_t byteBefore) {
        // 32 bytes encrypt to 48. Cutting the result back to 32 leaves these two chosen bytes
        // where the decryption looks for its padding.
        Bytes plain(32, 0x41);
        plain[31] = lastByte;
        plain[30] = byteBefore;
        Bytes cipher = Run(&LoaderWrapper::EncryptFinalBlock, plain);
        cipher.resize(32);
        return cipher;
    };
    const Bytes valid = Run(&LoaderWrapper::EncryptFinalBlock, RandomBytes(40));
    // The 40-byte value encrypts to 48 bytes, so the cut versions have 47 and 17, neither a
    // multiple of 16. Valid padding bytes run from 1 to 16 and must all be equal, which rules out
    // 0, 17 and a 2 that follows a 3.
    const struct {
        const char* name;
        Bytes cipher;
    } cases[] = {
        { "empty", Bytes() },
        { "one byte short", Bytes(valid.begin(), valid.end() - 1) },
        { "17 bytes", Bytes(valid.begin(), valid.begin() + 17) },
        { "padding 0", withoutPaddingBlock(0x00, 0x00) },
        { "padding 17", withoutPaddingBlock(0x11, 0x11) },
        { "padding 2 over a different byte", withoutPaddingBlock(0x02, 0x03) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts as the opposite of the expected result, so the check passes only if Run really
        // reports a failure.
        bool ok = true;
        Run(&LoaderWrapper::DecryptFinalBlock, test.cipher, &ok);
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    // The counterpart to the cases above: two bytes of value 2 are valid padding, so the shortened
    // input decrypts to 32 - 2 = 30 bytes. This shows that those cases fail for their padding and
    // not for the cut.
    EXPECT_EQ(Run(&LoaderWrapper::DecryptFinalBlock, withoutPaddingBlock(0x02, 0x02), &ok).size(), 30u);
    EXPECT_TRUE(ok);
}

TEST_F(CipherTest, TheKeyComesFromTheSettingsAndIsAes256)
{
    const std::string keyText = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    QSettings().setValue("LOADER_CIPHER_KEY", QString::fromStdString(keyText));
    Reinitialise();
    const Bytes plain = RandomBytes(37);

    uint8_t key[32];
    // The same 32 bytes, 0 to 31, that the hexadecimal text spells out.
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<uint8_t>(i);
    const uint8_t zeroVector[16] = {};
    Bytes expectedBlock(plain.size());
    // The block cipher must equal AES in counter mode, which keeps all 37 bytes at 37. The final
    // block must equal CBC with PKCS padding, which makes them 48. Both start from a zero vector.
    CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption counterMode(key, sizeof(key), zeroVector);
    counterMode.ProcessData(expectedBlock.data(), plain.data(), plain.size());
    std::string expectedFinal;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption chainedMode(key, sizeof(key), zeroVector);
    CryptoPP::StringSource(plain.data(), plain.size(), true,
        new CryptoPP::StreamTransformationFilter(
            chainedMode, new CryptoPP::StringSink(expectedFinal), CryptoPP::StreamTransformationFilter::PKCS_PADDING));

    EXPECT_EQ(Run(&LoaderWrapper::EncryptBlock, plain), expectedBlock);
    EXPECT_EQ(Run(&LoaderWrapper::EncryptFinalBlock, plain), Bytes(expectedFinal.begin(), expectedFinal.end()));

    // A malformed key falls back to the built-in one, the same as no key at all.
    QSettings().setValue("LOADER_CIPHER_KEY", "not a key");
    Reinitialise();
    const Bytes withMalformedKey = Run(&LoaderWrapper::EncryptBlock, plain);
    QSettings().remove("LOADER_CIPHER_KEY");
    Reinitialise();
    EXPECT_EQ(Run(&LoaderWrapper::EncryptBlock, plain), withMalformedKey);
    // Shows that the first key was really in use, since otherwise all three results would be the
    // same.
    EXPECT_NE(withMalformedKey, expectedBlock);
}

TEST_F(CipherTest, ServicesDoNotChangeTheKey)
{
    const Bytes plain = RandomBytes(100);
    loader_.SetService(9, u"");
    // Encrypts under one service and decrypts under another, so a key that depended on the service
    // or its version would break both checks.
    const Bytes underService9 = Run(&LoaderWrapper::EncryptFinalBlock, plain);
    loader_.SetService(6, u"1.0.1.7");
    EXPECT_EQ(Run(&LoaderWrapper::EncryptFinalBlock, plain), underService9);
    EXPECT_EQ(Run(&LoaderWrapper::DecryptFinalBlock, underService9), plain);
}
