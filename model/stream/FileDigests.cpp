#include "model/stream/FileDigests.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <QByteArray>

#include <future>

namespace Model {

namespace {

    // Below this, starting a worker costs more than hashing the piece.
    constexpr size_t BackgroundPieceSize = 64 * 1024;

    // Digests of copies, so that the running hashes go on.
    template <typename Hash> QString HexDigestOf(const Hash& running)
    {
        Hash copy(running);
        QByteArray digest(static_cast<int>(Hash::DIGESTSIZE), Qt::Uninitialized);
        copy.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
        return QString::fromLatin1(digest.toHex());
    }

} // namespace

struct FileDigests::State {
    CryptoPP::Weak::MD5 md5;
    CryptoPP::SHA1 sha1;
    // The worker hashing the caller's last piece.
    std::future<void> hashing;

    // Hashing never fails, so neither does waiting for it.
    void Hash(const unsigned char* data, size_t length) noexcept
    {
        md5.Update(data, length);
        sha1.Update(data, length);
    }
};

FileDigests::FileDigests()
    : state_(std::make_unique<State>())
{
}

FileDigests::~FileDigests()
{
    Settle();
}

void FileDigests::Update(const unsigned char* data, size_t length)
{
    Settle();
    if (length < BackgroundPieceSize) {
        state_->Hash(data, length);
        return;
    }
    State& state = *state_;
    // Without a thread to spare, the piece is hashed when the digests are asked for.
    state.hashing = std::async(std::launch::async | std::launch::deferred, [&state, data, length] { state.Hash(data, length); });
}

void FileDigests::Settle() const noexcept
{
    if (state_->hashing.valid())
        state_->hashing.get();
}

void FileDigests::Reset()
{
    Settle();
    state_ = std::make_unique<State>();
}

QString FileDigests::Md5Hex() const
{
    Settle();
    return HexDigestOf(state_->md5);
}

QString FileDigests::Sha1Hex() const
{
    Settle();
    return HexDigestOf(state_->sha1);
}

} // namespace Model
