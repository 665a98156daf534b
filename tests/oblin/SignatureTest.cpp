/*
 * Checks the running SHA-256 signature of LoaderWrapper: Update feeds pieces, while Finalize adds
 * the last one, writes the digest as text and starts over. UpdateVerify and VerifyData work the
 * same way against an expected text, in a state apart from the signing one. The running signature
 * belongs to the calling thread and lasts between calls, so bytes left in it would enter the next
 * digest.
 */
#include "pluginmanager/LoaderWrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string EmptySignature = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string AbcSignature = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The real loader library beside the test program.
class SignatureTest : public ::testing::Test {
protected:
    // Loads the library through an operation that loads, as the program does at start-up.
    void SetUp() override { loader_.SetService(21, u""); }

    std::string Finalize(const void* data = nullptr, int size = 0)
    {
        // The digest takes 64 characters and a terminator; the conversion to std::string relies on
        // that terminator.
        char out[1024];
        loader_.Finalize(data, size, out, sizeof(out));
        return out;
    }

    std::string SignatureOf(const std::vector<uint8_t>& bytes, size_t pieceSize)
    {
        size_t offset = 0;
        // The strict comparison keeps the last piece, full or partial, for Finalize: 1000 bytes in
        // pieces of 1 make 999 updates and one final byte. When the piece is as large as the data,
        // no update happens.
        for (; bytes.size() - offset > pieceSize; offset += pieceSize)
            loader_.Update(bytes.data() + offset, static_cast<int>(pieceSize));
        return Finalize(bytes.data() + offset, static_cast<int>(bytes.size() - offset));
    }

    LoaderWrapper loader_;
};

std::vector<uint8_t> RandomBytes(size_t count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(20261214);
    std::vector<uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(generator());
    return bytes;
}

} // namespace

TEST_F(SignatureTest, IsSha256AsLowerCaseHexadecimal)
{
    EXPECT_EQ(Finalize(), EmptySignature);
    EXPECT_EQ(Finalize("abc", 3), AbcSignature);
    loader_.Update("a", 1);
    loader_.Update(nullptr, 0);
    loader_.Update("bc", 2);
    EXPECT_EQ(Finalize(), AbcSignature);
}

TEST_F(SignatureTest, TheSameBytesGiveTheSameSignatureHoweverTheyAreSplit)
{
    // No piece size below divides 3 MiB and 5 bytes, so each split ends in a short piece.
    const auto bytes = RandomBytes(3 * 1048576 + 5);
    const std::string whole = SignatureOf(bytes, bytes.size());
    for (size_t pieceSize : { size_t(1) << 20, size_t(16384), size_t(4093), size_t(64) })
        EXPECT_EQ(SignatureOf(bytes, pieceSize), whole) << pieceSize;
    const std::vector<uint8_t> small(bytes.begin(), bytes.begin() + 1000);
    EXPECT_EQ(SignatureOf(small, 1), SignatureOf(small, small.size()));
}

TEST_F(SignatureTest, EachThreadHasItsOwnRunningSignature)
{
    loader_.Update("a", 1);
    std::string otherThread;
    // The other thread starts and ends while "a" is pending here. With a shared state it would
    // hash "axyz", and this thread would be left with "bc" alone.
    std::thread([&] {
        loader_.Update("xyz", 3);
        otherThread = Finalize("", 0);
    }).join();
    EXPECT_EQ(otherThread, "3608bca1e44ea6c4d268eb6db02260269892c0b42b86bbf1e77a6fa16c3c9282");
    EXPECT_EQ(Finalize("bc", 2), AbcSignature);
}

TEST_F(SignatureTest, AResetDropsWhatAnInterruptedComputationLeft)
{
    std::thread([&] {
        loader_.Update("left over from an aborted grid", 30);
        loader_.ResetSignature();
        loader_.Update("ab", 2);
        EXPECT_EQ(Finalize("c", 1), AbcSignature);
    }).join();
}

TEST_F(SignatureTest, AFinalizeWithoutRoomForTheTextStillStartsOver)
{
    loader_.Update("left over", 9);
    // One byte short: 64 holds the digits but not the terminator.
    char tooSmall[64];
    EXPECT_THROW(loader_.Finalize(nullptr, 0, tooSmall, sizeof(tooSmall)), std::runtime_error);
    EXPECT_EQ(Finalize("abc", 3), AbcSignature);
}

TEST_F(SignatureTest, VerificationMatchesTheWholeFedDataAgainstTheText)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* expected;
        int verdict;
    };
    const std::string upperCase = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const Case cases[] = {
        { "split", { "a", "b", "c" }, AbcSignature.c_str(), 1 },
        { "last piece only", { "abc" }, AbcSignature.c_str(), 1 },
        { "other data", { "ab", "d" }, AbcSignature.c_str(), 0 },
        { "empty expected text", { "abc" }, "", 0 },
        { "nothing fed", { "" }, EmptySignature.c_str(), 1 },
        { "upper case", { "abc" }, upperCase.c_str(), 0 },
        { "cut text", { "abc" }, "ba7816bf", 0 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // For "a", "b", "c" the loop feeds two pieces and VerifyData the third; with a single
        // piece the loop does not run.
        for (size_t i = 0; i + 1 < test.pieces.size(); ++i)
            loader_.UpdateVerify(test.pieces[i].data(), static_cast<int>(test.pieces[i].size()), test.expected,
                static_cast<int>(std::strlen(test.expected)));
        const std::string& last = test.pieces.back();
        EXPECT_EQ(loader_.VerifyData(last.data(), static_cast<int>(last.size()), test.expected), test.verdict);
    }
}

TEST_F(SignatureTest, TheDummyVerificationEndsAnInterruptedOne)
{
    loader_.UpdateVerify("left over", 9, AbcSignature.c_str(), 64);
    // Two characters cannot match a digest of 64, so the verdict is 0, yet the call clears the
    // pending bytes. Otherwise the next check would hash "left overabc".
    EXPECT_EQ(loader_.VerifyData(nullptr, 0, "AB"), 0);
    loader_.UpdateVerify("ab", 2, AbcSignature.c_str(), 64);
    EXPECT_EQ(loader_.VerifyData("c", 1, AbcSignature.c_str()), 1);
}

TEST_F(SignatureTest, SigningAndVerifyingDoNotDisturbEachOther)
{
    loader_.Update("a", 1);
    loader_.UpdateVerify("ab", 2, AbcSignature.c_str(), 64);
    // Signing holds "a" and verifying "ab", so each needs a different rest to reach "abc"; one
    // common state would spoil the result.
    EXPECT_EQ(Finalize("bc", 2), AbcSignature);
    EXPECT_EQ(loader_.VerifyData("c", 1, AbcSignature.c_str()), 1);
}
