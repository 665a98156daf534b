#include "model/stream/FileDigests.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <QByteArray>

namespace Model {

namespace {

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
};

FileDigests::FileDigests() : state_(std::make_unique<State>()) { }

FileDigests::~FileDigests() = default;

void FileDigests::Update(const unsigned char* data, size_t length)
{
    state_->md5.Update(data, length);
    state_->sha1.Update(data, length);
}

void FileDigests::Reset()
{
    state_ = std::make_unique<State>();
}

QString FileDigests::Md5Hex() const
{
    return HexDigestOf(state_->md5);
}

QString FileDigests::Sha1Hex() const
{
    return HexDigestOf(state_->sha1);
}

} // namespace Model
