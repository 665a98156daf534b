#pragma once

#include <QByteArray>
#include <QString>

#include <cryptopp/xed25519.h>

#include <vector>

// What an update server publishes, made at test time: archives written with libarchive and their Ed25519
// signatures.

struct PackedEntry {
    enum class Kind { File, Directory, SymbolicLink, HardLink, CharacterDevice, Fifo };
    QString path;
    Kind kind = Kind::File;
    QByteArray content;
    QString linkTarget;
    int mode = 0644;
};

PackedEntry PackedFile(const QString& path, const QByteArray& content, int mode = 0644);
PackedEntry PackedFolder(const QString& path);
PackedEntry PackedLink(const QString& path, const QString& target);
PackedEntry PackedHardLink(const QString& path, const QString& target);
PackedEntry PackedNode(const QString& path, PackedEntry::Kind kind);

enum class PackFormat { TarGzip, Tar, Zip };

QByteArray PackArchive(const std::vector<PackedEntry>& entries, PackFormat format = PackFormat::TarGzip);

// A shell script that leaves a file at `marker` when it is run, set-user-id in the archive.
PackedEntry FakeUpdater(const QString& marker);

class UpdateSigner {
public:
    UpdateSigner();
    // The setting's text: 64 hexadecimal digits.
    QString PublicKeyHex() const;
    QByteArray Sign(const QByteArray& archive) const;

private:
    CryptoPP::ed25519::Signer signer_;
};

// Pseudo-random bytes (incompressible), the same for the same seed.
QByteArray NoiseBytes(int size, unsigned seed);
