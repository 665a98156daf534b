#include "model/CaseCorruptedException.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <stdexcept>
#include <string>

using Model::DatabaseCryptor;

namespace {

QByteArray Bytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int index = 0; index < size; ++index)
        bytes[index] = static_cast<char>(index * 13 + 1);
    return bytes;
}

// The cryptor over the loader library beside the executable, as the program runs it.
class LoaderCipherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Case tests of the same process may have loaded the stand-in loader.
        Loader::Instance()->DeinitializeLoader();
        Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    }
};

TEST_F(LoaderCipherTest, StoredMethodsRoundTripThroughTheLoader)
{
    for (int method : { 2, 4, 6 }) {
        for (int size : { 1, 16, 100, 20000 }) {
            SCOPED_TRACE("method " + std::to_string(method) + " size " + std::to_string(size));
            const QByteArray plain = Bytes(size);
            const QByteArray stored = DatabaseCryptor::Encrypt(method, plain.constData(), plain.size());
            EXPECT_NE(stored, plain);
            EXPECT_EQ(DatabaseCryptor::Decrypt(method, stored), plain);
        }
    }
}

TEST_F(LoaderCipherTest, MethodFourKeepsTheLengthAndTheTailBeyond16384Bytes)
{
    const QByteArray plain = Bytes(20000);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Block_4K, plain.constData(), plain.size());
    ASSERT_EQ(stored.size(), 20000);
    EXPECT_NE(stored.left(16384), plain.left(16384));
    EXPECT_EQ(stored.mid(16384), plain.mid(16384));
}

TEST_F(LoaderCipherTest, FinalBlockValueCutToAnOddLengthIsACorruptedCase)
{
    const QByteArray plain = Bytes(100);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, plain.constData(), plain.size());
    ASSERT_EQ(stored.size() % 16, 0);
    EXPECT_THROW(DatabaseCryptor::Decrypt(DatabaseCryptor::Crypt_Final, stored.left(stored.size() - 3)),
        Model::Utils::CaseCorruptedException);
}

// The first bytes of a stored value decipher to the value's first bytes, whatever its method: of a value ciphered
// whole, the whole blocks among them (its padding, in its last block, is never among them).
TEST_F(LoaderCipherTest, TheFirstBytesOfAStoredValueDecipherToItsFirstBytes)
{
    for (int method : { 0, 2, 4, 6 }) {
        for (int size : { 40, 20000, 70000 }) {
            const QByteArray plain = Bytes(size);
            const QByteArray stored = DatabaseCryptor::Encrypt(method, plain.constData(), plain.size());
            const bool wholeBlocks = method == 2 || method == 6;
            for (int first : { 0, 1, 15, 16, 17, 16383, 16384, 16400, 32768, stored.size() - 1, stored.size() }) {
                if (first < 0 || first > stored.size())
                    continue;
                SCOPED_TRACE(
                    "method " + std::to_string(method) + " size " + std::to_string(size) + " first " + std::to_string(first));
                const int expected = first == stored.size() ? size : wholeBlocks ? first - first % 16 : first;
                EXPECT_EQ(DatabaseCryptor::DecryptFirst(method, stored.left(first), stored.size()), plain.left(expected));
            }
        }
    }
}

// A value of any length deciphers a piece at a time: each piece from its stored bytes, and of a value ciphered whole
// the 16 stored bytes before it, which the piece's first block deciphers from. A piece placed where it cannot decipher
// on its own is a caller's error.
TEST_F(LoaderCipherTest, AStoredValueDeciphersAPieceAtATime)
{
    for (int method : { 0, 2, 4, 6 }) {
        for (int size : { 16384, 40000, 49152 }) {
            SCOPED_TRACE("method " + std::to_string(method) + " size " + std::to_string(size));
            const QByteArray plain = Bytes(size);
            const QByteArray stored = DatabaseCryptor::Encrypt(method, plain.constData(), plain.size());
            QByteArray pieces;
            for (int offset = 0; offset < stored.size(); offset += DatabaseCryptor::PrefixSize)
                pieces += DatabaseCryptor::DecryptPiece(method, stored.mid(offset, DatabaseCryptor::PrefixSize), offset,
                    stored.size(), offset > 0 ? stored.mid(offset - 16, 16) : QByteArray());
            EXPECT_EQ(pieces, plain);
        }
    }
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, Bytes(40000).constData(), 40000);
    EXPECT_THROW(DatabaseCryptor::DecryptPiece(
                     DatabaseCryptor::Crypt_Final, stored.mid(20008, 32), 20008, stored.size(), stored.mid(19992, 16)),
        std::logic_error);
    EXPECT_THROW(DatabaseCryptor::DecryptPiece(DatabaseCryptor::Crypt_Final, stored.mid(20000, 32), 20000, stored.size()),
        std::logic_error);
    EXPECT_THROW(DatabaseCryptor::DecryptPiece(DatabaseCryptor::Crypt_Block_4K, stored.mid(8192, 32), 8192, stored.size()),
        std::logic_error);
}

} // namespace
