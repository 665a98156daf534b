#pragma once

#include <QByteArray>
#include <QMutex>

#include <memory>

namespace Model {

class CellCipher;

// The one place where values stored in DATAS are enciphered and deciphered, by the method that their
// CRYPTED column records. Results are owned copies, so callers may keep them as long as they like.
class DatabaseCryptor {
public:
    // Stored CRYPTED methods.
    enum Method {
        NotCrypted = 0,
        // The whole value through the final-block cipher, with service 9 selected for the call.
        Crypt_Service_Final = 2,
        // The first PrefixSize bytes through the block cipher, the rest as it is.
        Crypt_Block_4K = 4,
        // The whole value through the final-block cipher.
        Crypt_Final = 6,
        // Method 4 under an older key: deciphered like 4 with service 9 selected; never written.
        Crypt_Service_Block_4K = 8
    };
    static constexpr int PrefixSize = 16384;

    static DatabaseCryptor& Instance();

    // Size 0 or less gives an empty result without a cipher call. Methods without a cipher give a copy of
    // the input. A failed encryption logs "Cannot encrypt data" and throws std::runtime_error; a failed
    // decryption logs "Cannot decrypt data" and throws Utils::CaseCorruptedException.
    static QByteArray Encrypt(int crypted, const void* data, int size);
    static QByteArray Decrypt(int crypted, const void* data, int size);
    static QByteArray Decrypt(int crypted, const QByteArray& data) { return Decrypt(crypted, data.constData(), data.size()); }
    // The first bytes of a value deciphered from its first stored bytes, `first` of its storedBytes: as Decrypt
    // deciphers them when they are all. Of a value ciphered whole, the whole blocks of `first` are deciphered, and
    // its padding, which the bytes not read hold, is not checked; a value whose stored length no such cipher gives
    // is damage, as Decrypt finds it.
    static QByteArray DecryptFirst(int crypted, const QByteArray& first, qint64 storedBytes);
    // The plain bytes of a value from its stored byte `offset` on, deciphered from `piece`, its stored bytes from there
    // (to the value's end when offset + piece.size() reaches storedBytes), so that a value of any length deciphers a
    // piece at a time. From offset 0 as DecryptFirst. Past the start, a value ciphered whole deciphers each block from
    // itself and the block before it: offset is a multiple of 16, `before` holds the 16 stored bytes before it, and a
    // piece that does not end the value is whole blocks; of a value whose first PrefixSize bytes are ciphered, offset
    // is at least PrefixSize. Failures as DecryptFirst's; std::logic_error for a piece placed otherwise.
    static QByteArray DecryptPiece(
        int crypted, const QByteArray& piece, qint64 offset, qint64 storedBytes, const QByteArray& before = QByteArray());

    // The cipher that the following calls use; the loader library's unless another is set.
    void SetCipher(std::shared_ptr<CellCipher> cipher);

private:
    enum class Direction { Encrypt, Decrypt };
    enum class Span { None, Whole, Prefix };

    DatabaseCryptor();
    static Span SpanOf(Direction direction, int crypted);
    QByteArray Run(Direction direction, int crypted, const unsigned char* data, int size);
    QByteArray DecryptWholeBlocks(int crypted, const QByteArray& first);
    CellCipher& Cipher();

    // Held for every cipher call, so that a service switch stays together with its call.
    QMutex lock_;
    std::shared_ptr<CellCipher> cipher_;
};

} // namespace Model
