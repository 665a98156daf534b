/*
 * Computes the digest of an update archive and verifies its signature. The caller gets the key
 * from ReadUpdatePublicKey and hands it to VerifyUpdateSignature, which reads no settings itself;
 * the digest is independent of both.
 */
#include "mvc/update/UpdateChecks.h"

#include "platform/settings/HexKeySetting.h"

#include <QSettings>

// Must stand before the include of md5.h, which provides the name CryptoPP::Weak used below only
// when this is defined.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/xed25519.h>

const char* const UpdatePublicKeySettingName = "UPDATE_PUBLIC_KEY";

QString UpdateArchiveMd5(const QByteArray& archive)
{
    CryptoPP::Weak::MD5 md5;
    QByteArray digest(static_cast<int>(CryptoPP::Weak::MD5::DIGESTSIZE), Qt::Uninitialized);
    md5.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
        reinterpret_cast<const CryptoPP::byte*>(archive.constData()), archive.size());
    return QString::fromLatin1(digest.toHex()).toUpper();
}

std::optional<std::vector<uint8_t>> ReadUpdatePublicKey()
{
    return Platform::ParseHexKey(QSettings().value(UpdatePublicKeySettingName).toString(), UpdatePublicKeySize);
}

bool VerifyUpdateSignature(const QByteArray& archive, const QByteArray& signature, const std::vector<uint8_t>& publicKey)
{
    // Both lengths are checked first, because the verifier gets a bare pointer to the key and
    // reads the full key size from it.
    if (signature.size() != UpdateSignatureSize || publicKey.size() != UpdatePublicKeySize)
        return false;
    try {
        const CryptoPP::ed25519::Verifier verifier(publicKey.data());
        return verifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(archive.constData()), archive.size(),
            reinterpret_cast<const CryptoPP::byte*>(signature.constData()), signature.size());
    } catch (const CryptoPP::Exception&) {
        // A key that is no curve point verifies nothing.
        return false;
    }
}
