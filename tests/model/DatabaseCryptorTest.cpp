/*
 * Checks which cipher calls DatabaseCryptor makes for each method number, and what it does with
 * empty, damaged or refused input. The fixture puts a fake cipher in place that records its calls
 * in order, and opens a log of its own for the test. A test clears the recorded calls just before
 * the step it examines, then compares them through CallNames. Failures are judged both by the
 * exception and by the number of log lines.
 */
#include "model/crypt/DatabaseCryptor.h"
#include "model/CaseCorruptedException.h"
#include "platform/tracing/Tracer.h"
#include "tests/model/FakeCellCipher.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using Model::DatabaseCryptor;

namespace {

// A repeatable pattern that wraps at 256: index 36 gives 255 and index 37 gives 6. A byte depends
// on its index alone, so a shorter value is a prefix of a longer one.
QByteArray Bytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int index = 0; index < size; ++index)
        bytes[index] = static_cast<char>(index * 7 + 3);
    return bytes;
}

// What the final-block cipher makes of a value of that size.
QByteArray FinalBlockOf(int size)
{
    const QByteArray plain = Bytes(size);
    // Padding makes the result longer than the input, by up to one 16-byte block; 40 bytes come
    // out as 48. The resize then cuts the buffer to the length that the cipher reports.
    QByteArray ciphered(size + 16, Qt::Uninitialized);
    // A cipher of its own, so that preparing input adds nothing to the calls recorded by the
    // fixture's cipher.
    FakeCellCipher cipher;
    ciphered.resize(cipher.EncryptFinalBlock(
        reinterpret_cast<const unsigned char*>(plain.constData()), size, reinterpret_cast<unsigned char*>(ciphered.data())));
    return ciphered;
}

// For SetService the number in brackets is the service, for the other calls it is the byte count.
std::vector<std::string> CallNames(const FakeCellCipher& cipher)
{
    std::vector<std::string> names;
    for (const auto& call : cipher.calls)
        names.push_back(call.name + "(" + std::to_string(call.size) + ")");
    return names;
}

class DatabaseCryptorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logName_ = UniqueName("CryptorTest");
        Tracer::Initialize(logName_.c_str(), 5, Tracer::TextLog);
    }
    void TearDown() override
    {
        Tracer::Uninitialize(Tracer::TextLog);
        std::remove(Tracer::GetLogFilePath(logName_ + ".log").c_str());
    }
    // Counts the lines that contain the text, not its occurrences, and reads the log while the
    // tracer is still running.
    int LogCount(const std::string& text) const
    {
        const auto lines = SplitLines(ReadDescrambledLog(Tracer::GetLogFilePath(logName_ + ".log")));
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    ScopedFakeCipher cipher_;
    std::string logName_;
};

struct MethodCase {
    int method;
    bool encrypt;
    // Length of the input handed to the cryptor. For a final-block decryption that is the ciphered
    // length, so it must be a multiple of 16.
    int size;
    std::vector<std::string> calls;
};

TEST_F(DatabaseCryptorTest, EachMethodCallsItsCipherWithItsServices)
{
    // An empty call list means that the bytes pass through unchanged. Method 8 is lopsided: it
    // stores its input as it is, yet deciphers under service 9. The rows of 20000 bytes show the
    // block calls stopping at 16384.
    const std::vector<MethodCase> cases = {
        { 0, true, 40, {} },
        { 0, false, 40, {} },
        { 3, true, 40, {} },
        { 8, true, 40, {} },
        { 2, true, 40, { "SetService(9)", "EncryptFinalBlock(40)", "SetService(6)" } },
        { 2, false, 48, { "SetService(9)", "DecryptFinalBlock(48)", "SetService(6)" } },
        { 4, true, 100, { "EncryptBlock(100)" } },
        { 4, false, 100, { "DecryptBlock(100)" } },
        { 4, true, 20000, { "EncryptBlock(16384)" } },
        { 6, true, 40, { "EncryptFinalBlock(40)" } },
        { 6, false, 48, { "DecryptFinalBlock(48)" } },
        { 8, false, 20000, { "SetService(9)", "DecryptBlock(16384)", "SetService(6)" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE("method " + std::to_string(test.method) + (test.encrypt ? " encrypt" : " decrypt"));
        cipher_->calls.clear();
        const bool finalBlock = test.method == 2 || test.method == 6;
        // Final-block decryption needs input that was really ciphered: for 48, a plain value of 40
        // bytes is padded by 8. The block methods take any bytes.
        const QByteArray input = !test.encrypt && finalBlock ? FinalBlockOf(test.size - 8) : Bytes(test.size);
        const QByteArray output = test.encrypt ? DatabaseCryptor::Encrypt(test.method, input.constData(), input.size())
                                               : DatabaseCryptor::Decrypt(test.method, input);
        EXPECT_EQ(CallNames(*cipher_), test.calls);
        if (test.calls.empty()) {
            EXPECT_EQ(output, input);
        } else {
            EXPECT_NE(output, input);
        }
    }
}

TEST_F(DatabaseCryptorTest, MethodFourCiphersTheFirst16384BytesAndCopiesTheRest)
{
    const QByteArray input = Bytes(20000);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Block_4K, input.constData(), input.size());
    // The block call adds no padding, so the length stays: 16384 ciphered bytes and 3616 copied
    // ones.
    ASSERT_EQ(stored.size(), 20000);
    EXPECT_NE(stored.left(16384), input.left(16384));
    EXPECT_EQ(stored.mid(16384), input.mid(16384));
    EXPECT_EQ(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Block_4K, stored), input);
}

TEST_F(DatabaseCryptorTest, EveryCipheredMethodRoundTripsLargeAndSmallValues)
{
    for (int method : { 2, 4, 6 }) {
        // The small sizes lie on both sides of the 16-byte block; 16384 is exactly method 4's
        // limit and 3 MiB is far beyond it.
        for (int size : { 1, 15, 16, 17, 16384, 3 * 1024 * 1024 }) {
            SCOPED_TRACE("method " + std::to_string(method) + " size " + std::to_string(size));
            const QByteArray input = Bytes(size);
            const QByteArray stored = DatabaseCryptor::Encrypt(method, input.constData(), input.size());
            EXPECT_EQ(DatabaseCryptor::Decrypt(method, stored), input);
        }
    }
}

TEST_F(DatabaseCryptorTest, MethodTwoLeavesServiceSixSelectedForTheNextCall)
{
    // Starts from a service other than 6, so that the 6 found below can only come from the
    // method-2 call.
    cipher_->SetService(3);
    const QByteArray input = Bytes(32);
    DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Service_Final, input.constData(), input.size());
    cipher_->calls.clear();
    DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, input.constData(), input.size());
    // A single call means that method 6 selected no service itself and ran under the one left
    // behind.
    ASSERT_EQ(cipher_->calls.size(), 1u);
    EXPECT_EQ(cipher_->calls[0].service, 6);
}

TEST_F(DatabaseCryptorTest, EmptyInputGivesEmptyResultWithoutCipherCall)
{
    for (int method : { 0, 2, 4, 6, 8 }) {
        EXPECT_TRUE(DatabaseCryptor::Encrypt(method, nullptr, 0).isEmpty());
        // A negative length counts as empty too, even with a pointer to real bytes.
        EXPECT_TRUE(DatabaseCryptor::Decrypt(method, "abc", -3).isEmpty());
    }
    EXPECT_TRUE(cipher_->calls.empty());
}

TEST_F(DatabaseCryptorTest, FailedDecryptionReportsACorruptedCaseAndReleasesTheLock)
{
    const QByteArray input = Bytes(64);
    cipher_->FailCiphers(true);
    EXPECT_THROW(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Final, input), Model::Utils::CaseCorruptedException);
    // Counted before the next failing call, so that the one line belongs to this failure.
    EXPECT_EQ(LogCount("Cannot decrypt data"), 1);
    // The service switch after a method-2 call happens whatever the cipher answered.
    cipher_->calls.clear();
    EXPECT_THROW(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Service_Final, input), Model::Utils::CaseCorruptedException);
    EXPECT_EQ(CallNames(*cipher_), (std::vector<std::string> { "SetService(9)", "DecryptFinalBlock(64)", "SetService(6)" }));
    cipher_->FailCiphers(false);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, input.constData(), input.size());
    EXPECT_EQ(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Final, stored), input);
}

TEST_F(DatabaseCryptorTest, FailedEncryptionIsAnErrorNotAnEmptyValue)
{
    const QByteArray input = Bytes(64);
    cipher_->FailCiphers(true);
    for (int method : { 2, 4, 6 }) {
        try {
            DatabaseCryptor::Encrypt(method, input.constData(), input.size());
            // Reached only when Encrypt returned normally. It does not end the test, so the
            // remaining methods are still tried.
            ADD_FAILURE() << "method " << method << " stored nothing without an error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Cannot encrypt data");
        }
    }
    EXPECT_EQ(LogCount("Cannot encrypt data"), 3);
}

TEST_F(DatabaseCryptorTest, FinalBlockValueCutToAnOddLengthIsACorruptedCase)
{
    const QByteArray input = Bytes(100);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, input.constData(), input.size());
    ASSERT_EQ(stored.size() % 16, 0);
    // The 100 bytes are stored as 112; cut by 5 they are 107, which is no whole number of blocks.
    EXPECT_THROW(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Final, stored.left(stored.size() - 5)),
        Model::Utils::CaseCorruptedException);
}

// Of a value ciphered whole, the first blocks decipher followed by a padding pair that the cipher makes, under the
// value's service; a stored length that the cipher never gives is damage, as the whole value's read finds it.
TEST_F(DatabaseCryptorTest, TheFirstBlocksOfAValueCipheredWholeDecipherWithoutItsEnd)
{
    const QByteArray stored = FinalBlockOf(100);
    for (int method : { 2, 6 }) {
        SCOPED_TRACE("method " + std::to_string(method));
        cipher_->calls.clear();
        // Of the 40 bytes given only two whole blocks count, so 32 plain bytes come back.
        EXPECT_EQ(DatabaseCryptor::DecryptFirst(method, stored.left(40), stored.size()), Bytes(100).left(32));
        // Ciphering 16 bytes gives a block and its padding block, 32 bytes in all; put after the
        // 32 bytes of the value they make the 64 deciphered here.
        const std::vector<std::string> calls { "EncryptFinalBlock(16)", "DecryptFinalBlock(64)" };
        const std::vector<std::string> withService { "SetService(9)", calls[0], calls[1], "SetService(6)" };
        EXPECT_EQ(CallNames(*cipher_), method == 2 ? withService : calls);
    }
    // The same 40 bytes as before: only the stated full length, 107 in place of 112, makes this
    // one fail.
    EXPECT_THROW(DatabaseCryptor::DecryptFirst(DatabaseCryptor::Crypt_Final, stored.left(40), stored.size() - 5),
        Model::Utils::CaseCorruptedException);
    EXPECT_EQ(LogCount("Cannot decrypt data"), 1);
}

} // namespace
