#include "model/crypt/DatabaseCryptor.h"

#include "model/CaseCorruptedException.h"
#include "model/crypt/CellCipher.h"
#include "model/crypt/LoaderCellCipher.h"
#include "platform/tracing/Tracer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Model {

namespace {

    // Services the loader selects around the calls of methods 2 and 8.
    const int PreviousKeyService = 9;
    const int CurrentKeyService = 6;
    // The most that a cipher call adds to its input, and the block of the final-block cipher.
    const int CipherGrowth = 16;
    const int BlockSize = 16;

    [[noreturn]] void ThrowCannotDecrypt()
    {
        Tracer::PrintError("Cannot decrypt data");
        throw Utils::CaseCorruptedException();
    }

} // namespace

DatabaseCryptor::DatabaseCryptor()
    : cipher_(MakeLoaderCellCipher())
{
}

DatabaseCryptor& DatabaseCryptor::Instance()
{
    static DatabaseCryptor instance;
    return instance;
}

QByteArray DatabaseCryptor::Encrypt(int crypted, const void* data, int size)
{
    return Instance().Run(Direction::Encrypt, crypted, static_cast<const unsigned char*>(data), size);
}

QByteArray DatabaseCryptor::Decrypt(int crypted, const void* data, int size)
{
    return Instance().Run(Direction::Decrypt, crypted, static_cast<const unsigned char*>(data), size);
}

QByteArray DatabaseCryptor::DecryptFirst(int crypted, const QByteArray& first, qint64 storedBytes)
{
    // Unciphered bytes and the length-preserving cipher decipher byte for byte: the first bytes as the whole.
    if (storedBytes <= first.size() || SpanOf(Direction::Decrypt, crypted) != Span::Whole)
        return Decrypt(crypted, first);
    if (storedBytes % BlockSize != 0)
        ThrowCannotDecrypt();
    return Instance().DecryptWholeBlocks(crypted, first);
}

QByteArray DatabaseCryptor::DecryptPiece(
    int crypted, const QByteArray& piece, qint64 offset, qint64 storedBytes, const QByteArray& before)
{
    if (offset == 0)
        return DecryptFirst(crypted, piece, storedBytes);
    switch (SpanOf(Direction::Decrypt, crypted)) {
    case Span::None:
        return piece;
    case Span::Prefix:
        if (offset < PrefixSize)
            throw std::logic_error("A piece of a value inside its ciphered prefix");
        return piece;
    case Span::Whole:
        break;
    }
    if (offset % BlockSize != 0 || before.size() != BlockSize)
        throw std::logic_error("A piece of a value ciphered whole that does not follow a block");
    // The block before the piece deciphers to nothing of the value, and makes the piece's first block decipher.
    const QByteArray chained = before + piece;
    const QByteArray plain
        = offset + piece.size() >= storedBytes ? Decrypt(crypted, chained) : Instance().DecryptWholeBlocks(crypted, chained);
    return plain.mid(BlockSize);
}

QByteArray DatabaseCryptor::DecryptWholeBlocks(int crypted, const QByteArray& first)
{
    const int size = first.size() - first.size() % BlockSize;
    if (size <= 0)
        return {};
    // Each block of the final-block cipher deciphers from itself and the block before it, so the first blocks of a
    // value followed by the last two blocks of another value decipher as the first blocks and then that value's
    // padding: here the blocks of one block of zero bytes, enciphered with the same key.
    QByteArray input(size + 2 * BlockSize, Qt::Uninitialized);
    std::memcpy(input.data(), first.constData(), static_cast<size_t>(size));
    QByteArray output(input.size() + CipherGrowth, Qt::Uninitialized);
    auto* in = reinterpret_cast<unsigned char*>(input.data());
    const unsigned char zeros[BlockSize] = {};
    const bool switchService = crypted == Crypt_Service_Final;
    int padded = -1;
    int written = -1;
    {
        QMutexLocker guard(&lock_);
        CellCipher& cipher = Cipher();
        if (switchService)
            cipher.SetService(PreviousKeyService);
        padded = cipher.EncryptFinalBlock(zeros, BlockSize, in + size);
        if (padded == 2 * BlockSize)
            written = cipher.DecryptFinalBlock(in, input.size(), reinterpret_cast<unsigned char*>(output.data()));
        if (switchService)
            cipher.SetService(CurrentKeyService);
    }
    if (written != size + BlockSize)
        ThrowCannotDecrypt();
    output.resize(size);
    return output;
}

void DatabaseCryptor::SetCipher(std::shared_ptr<CellCipher> cipher)
{
    QMutexLocker guard(&lock_);
    cipher_ = std::move(cipher);
}

CellCipher& DatabaseCryptor::Cipher()
{
    if (!cipher_)
        throw std::runtime_error("No cell cipher");
    return *cipher_;
}

DatabaseCryptor::Span DatabaseCryptor::SpanOf(Direction direction, int crypted)
{
    switch (crypted) {
    case Crypt_Service_Final:
    case Crypt_Final:
        return Span::Whole;
    case Crypt_Block_4K:
        return Span::Prefix;
    case Crypt_Service_Block_4K:
        // Only read: values of the older key are never written again.
        return direction == Direction::Decrypt ? Span::Prefix : Span::None;
    default:
        return Span::None;
    }
}

QByteArray DatabaseCryptor::Run(Direction direction, int crypted, const unsigned char* data, int size)
{
    if (size <= 0)
        return {};
    const Span span = SpanOf(direction, crypted);
    if (span == Span::None)
        return QByteArray(reinterpret_cast<const char*>(data), size);

    const int cipherSize = span == Span::Prefix ? std::min(PrefixSize, size) : size;
    const int rest = size - cipherSize;
    QByteArray output(size + CipherGrowth, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const bool switchService = crypted == Crypt_Service_Final || crypted == Crypt_Service_Block_4K;
    int written = -1;
    {
        QMutexLocker guard(&lock_);
        CellCipher& cipher = Cipher();
        if (switchService)
            cipher.SetService(PreviousKeyService);
        if (direction == Direction::Encrypt)
            written = span == Span::Whole ? cipher.EncryptFinalBlock(data, cipherSize, out)
                                          : cipher.EncryptBlock(data, cipherSize, out);
        else
            written = span == Span::Whole ? cipher.DecryptFinalBlock(data, cipherSize, out)
                                          : cipher.DecryptBlock(data, cipherSize, out);
        if (switchService)
            cipher.SetService(CurrentKeyService);
    }
    // The block cipher keeps the length; anything else would leave no room for the unciphered rest.
    if (written < 0 || written > cipherSize + CipherGrowth || (span == Span::Prefix && written != cipherSize)) {
        if (direction == Direction::Decrypt)
            ThrowCannotDecrypt();
        // Storing an empty value in place of the evidence would lose it without a word.
        Tracer::PrintError("Cannot encrypt data");
        throw std::runtime_error("Cannot encrypt data");
    }
    if (rest > 0)
        std::memcpy(out + written, data + cipherSize, static_cast<size_t>(rest));
    output.resize(written + rest);
    return output;
}

} // namespace Model
