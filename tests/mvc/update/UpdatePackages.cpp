/*
 * Builds in memory the archives and detached signatures that the update tests serve. The small
 * helpers fill PackedEntry values, PackArchive turns a list of them into bytes through libarchive,
 * and UpdateSigner signs such bytes with a key pair of its own. A signature covers the exact bytes
 * of one archive, so the array that was signed must also be the one served. A libarchive error is
 * recorded as a test failure without stopping, so PackArchive still returns whatever was written.
 */
#include "tests/mvc/update/UpdatePackages.h"

#include <gtest/gtest.h>

#include <cryptopp/osrng.h>

#include <archive.h>
#include <archive_entry.h>

#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// libarchive's write callback: `buffer` is the QByteArray that PackArchive gave to
// archive_write_open. Returning the full length reports the whole piece as taken.
la_ssize_t Append(archive*, void* buffer, const void* bytes, size_t length)
{
    static_cast<QByteArray*>(buffer)->append(static_cast<const char*>(bytes), static_cast<int>(length));
    return static_cast<la_ssize_t>(length);
}

void SetKind(archive_entry* header, const PackedEntry& entry)
{
    // Held in a local so that the pointer passed to libarchive stays valid for the whole call.
    const QByteArray target = entry.linkTarget.toUtf8();
    switch (entry.kind) {
    case PackedEntry::Kind::File:
        archive_entry_set_filetype(header, AE_IFREG);
        // The size has to be known before the header is written, because tar stores it there and
        // libarchive accepts no more data than it announces.
        archive_entry_set_size(header, entry.content.size());
        break;
    case PackedEntry::Kind::Directory:
        archive_entry_set_filetype(header, AE_IFDIR);
        break;
    case PackedEntry::Kind::SymbolicLink:
        archive_entry_set_filetype(header, AE_IFLNK);
        archive_entry_set_symlink(header, target.constData());
        break;
    case PackedEntry::Kind::HardLink:
        // A hard link is a regular entry with a link target. It gets no size, and PackArchive
        // writes no data for it.
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_hardlink(header, target.constData());
        break;
    case PackedEntry::Kind::CharacterDevice:
        archive_entry_set_filetype(header, AE_IFCHR);
        archive_entry_set_rdev(header, makedev(1, 3));
        break;
    case PackedEntry::Kind::Fifo:
        archive_entry_set_filetype(header, AE_IFIFO);
        break;
    }
}

} // namespace

QByteArray PackArchive(const std::vector<PackedEntry>& entries, PackFormat format)
{
    QByteArray packed;
    archive* writer = archive_write_new();
    if (format == PackFormat::Zip) {
        archive_write_set_format_zip(writer);
    } else {
        // Restricted pax writes plain ustar headers and adds extended ones only for entries that
        // need them, such as long paths.
        archive_write_set_format_pax_restricted(writer);
        if (format == PackFormat::TarGzip)
            archive_write_add_filter_gzip(writer);
    }
    // Keeps libarchive from padding the last block with zeros up to the full block size.
    archive_write_set_bytes_in_last_block(writer, 1);
    if (archive_write_open(writer, &packed, nullptr, &Append, nullptr) != ARCHIVE_OK)
        ADD_FAILURE() << "archive_write_open: " << archive_error_string(writer);
    for (const PackedEntry& entry : entries) {
        archive_entry* header = archive_entry_new();
        archive_entry_set_pathname(header, entry.path.toUtf8().constData());
        archive_entry_set_perm(header, static_cast<mode_t>(entry.mode));
        SetKind(header, entry);
        if (archive_write_header(writer, header) != ARCHIVE_OK)
            ADD_FAILURE() << "archive_write_header " << entry.path.toStdString() << ": " << archive_error_string(writer);
        // archive_write_data returns the number of bytes it took, or a negative error, so anything
        // but the content's size is a failure.
        if (entry.kind == PackedEntry::Kind::File && !entry.content.isEmpty()
            && archive_write_data(writer, entry.content.constData(), size_t(entry.content.size())) != entry.content.size())
            ADD_FAILURE() << "archive_write_data " << entry.path.toStdString() << ": " << archive_error_string(writer);
        archive_entry_free(header);
    }
    // Closing writes the end of the archive and flushes the gzip filter through Append, so
    // `packed` is complete only after this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return packed;
}

PackedEntry PackedFile(const QString& path, const QByteArray& content, int mode)
{
    PackedEntry entry;
    entry.path = path;
    entry.content = content;
    entry.mode = mode;
    return entry;
}

// Raises the default mode 0644 to 0755, since a folder without execute bits cannot be entered.
PackedEntry PackedFolder(const QString& path)
{
    PackedEntry entry = PackedNode(path, PackedEntry::Kind::Directory);
    entry.mode = 0755;
    return entry;
}

PackedEntry PackedLink(const QString& path, const QString& target)
{
    PackedEntry entry = PackedNode(path, PackedEntry::Kind::SymbolicLink);
    entry.linkTarget = target;
    return entry;
}

PackedEntry PackedHardLink(const QString& path, const QString& target)
{
    PackedEntry entry = PackedNode(path, PackedEntry::Kind::HardLink);
    entry.linkTarget = target;
    return entry;
}

PackedEntry PackedNode(const QString& path, PackedEntry::Kind kind)
{
    PackedEntry entry;
    entry.path = path;
    entry.kind = kind;
    return entry;
}

// The marker path stands in single quotes in the script, so it may hold spaces but no single
// quote.
PackedEntry FakeUpdater(const QString& marker)
{
    return PackedFile(QStringLiteral("Run/VelmoraUpdater.exe"), "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n", 04755);
}

// Each signer makes a new random key pair, so a signature verifies only with the public key of the
// same object.
UpdateSigner::UpdateSigner()
{
    CryptoPP::AutoSeededRandomPool random;
    signer_.AccessPrivateKey().GenerateRandom(random);
}

QString UpdateSigner::PublicKeyHex() const
{
    const CryptoPP::ed25519::Verifier verifier(signer_);
    const auto& key = dynamic_cast<const CryptoPP::ed25519PublicKey&>(verifier.GetPublicKey());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(key.GetPublicKeyBytePtr()), CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH)
            .toHex());
}

// The buffer starts at the largest possible signature and is cut to the length SignMessage
// reports.
QByteArray UpdateSigner::Sign(const QByteArray& archive) const
{
    CryptoPP::AutoSeededRandomPool random;
    QByteArray signature(static_cast<int>(signer_.MaxSignatureLength()), Qt::Uninitialized);
    const size_t length = signer_.SignMessage(random, reinterpret_cast<const CryptoPP::byte*>(archive.constData()),
        size_t(archive.size()), reinterpret_cast<CryptoPP::byte*>(signature.data()));
    signature.resize(static_cast<int>(length));
    return signature;
}

// std::mt19937 yields the same sequence on every platform, and each output gives one byte from its
// low eight bits.
QByteArray NoiseBytes(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}
