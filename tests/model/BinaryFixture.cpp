/*
 * Writes files into a case as a plug-in does, through callback tables, and reads the resulting
 * rows with its own SQL, so that tests can judge the stream without using it. SetUp opens an empty
 * case with a root folder, CreateBinary adds files there, and the user data of a file's table
 * leads back to its row. Expected digests are computed with Crypto++, apart from the loader
 * library that hashes the stored files.
 */
#include "tests/model/BinaryFixture.h"

#include "model/crypt/DatabaseCryptor.h"
#include "model/detect/DetectorWrapper.h"
#include "model/stream/ReadStreamData.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

// Must come before md5.h, which provides the Weak namespace used by Md5Hex only when this is
// defined.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <QSqlQuery>

#include <random>

void BinaryFixture::SetUp()
{
    CaseFixture::SetUp();
    // Hashes and chunks go through the loader library beside the executable.
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    database_ = OpenEmptyCase(CasePath());
    root_ = database_->CreateRootNode(QStringLiteral("Device"));
    // A borrowed pointer; it must not be used once root_ is reset.
    folder_ = root_->GetCallbacks().get();
}

void BinaryFixture::TearDown()
{
    // The root wrapper goes before the case it was created from.
    root_.reset();
    database_.reset();
    Model::DetectorWrapper::FreeInstance();
    CaseFixture::TearDown();
}

PluginManager::BinaryCallbacks* BinaryFixture::CreateBinary(const std::u16string& name)
{
    PluginManager::BinaryCallbacks* binary = nullptr;
    // A failure is recorded but does not stop the test, so the returned pointer may then be null.
    EXPECT_EQ(folder_->CreateBinary(folder_->Node.UserData, name.c_str(), &binary), 0);
    return binary;
}

PluginManager::INStream* BinaryFixture::Open(PluginManager::BinaryCallbacks* binary, int mode)
{
    return binary->OpenStream(binary->Node.UserData, mode);
}

void BinaryFixture::WriteFile(PluginManager::BinaryCallbacks* binary, const Bytes& bytes, size_t piece)
{
    PluginManager::INStream* stream = Open(binary, 2);
    // Ten bytes in pieces of 4 are written as 4, 4 and 2. With no bytes the piece stays 0, but the
    // loop does not run and the stream is only opened and closed.
    if (piece == 0)
        piece = bytes.size();
    for (size_t done = 0; done < bytes.size(); done += piece)
        stream->Write(Bytes(bytes.begin() + done, bytes.begin() + std::min(bytes.size(), done + piece)));
    stream->Close();
}

int BinaryFixture::BinaryIdOf(PluginManager::BinaryCallbacks* binary)
{
    // The cast is unchecked and relies on the user data pointing to an INodeWrapper.
    return static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
}

int BinaryFixture::ItemIdOf(PluginManager::BinaryCallbacks* binary)
{
    // A binary and its item have separate identifiers; properties are looked up by the item's.
    return Scalar(*database_, QStringLiteral("SELECT ID_KRITEM FROM BINARIES WHERE ID=?"), { BinaryIdOf(binary) }).toInt();
}

int BinaryFixture::IconOf(PluginManager::BinaryCallbacks* binary)
{
    int32_t type = -1;
    binary->Node.GetType(binary->Node.UserData, &type);
    return type;
}

std::vector<BinaryFixture::StoredChunk> BinaryFixture::Chunks(int binaryId)
{
    QSqlQuery query = Execute(
        *database_, QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID_BINARY=? ORDER BY SEQUENCE_NUMBER"), { binaryId });
    std::vector<StoredChunk> chunks;
    while (query.next()) {
        const int crypted = query.value(1).toInt();
        // Each row is deciphered by its own code, since the chunks of one file can differ in it.
        chunks.push_back({ Model::DatabaseCryptor::Decrypt(crypted, query.value(0).toByteArray()).size(), crypted });
    }
    return chunks;
}

QByteArray BinaryFixture::StoredContent(int binaryId)
{
    QSqlQuery query = Execute(
        *database_, QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID_BINARY=? ORDER BY SEQUENCE_NUMBER"), { binaryId });
    QByteArray content;
    while (query.next())
        content += Model::DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray());
    return content;
}

QVariant BinaryFixture::StoredHash(int binaryId)
{
    return Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM BINARIES WHERE ID=?"), { binaryId });
}

QHash<QString, QString> BinaryFixture::PropertiesOf(PluginManager::BinaryCallbacks* binary)
{
    // If a name occurs twice, the later value replaces the earlier.
    QHash<QString, QString> properties;
    for (const auto& property : database_->GetProperties(ItemIdOf(binary)))
        for (auto it = property.begin(); it != property.end(); ++it)
            properties.insert(it.key(), it.value());
    return properties;
}

BinaryFixture::Bytes BinaryFixture::RandomBytes(size_t size, unsigned seed)
{
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every run. A
    // shorter result with the same seed is a prefix of a longer one, so contents that must differ
    // need different seeds.
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(generator());
    return bytes;
}

QByteArray BinaryFixture::ToArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

QByteArray BinaryFixture::ReadWhole(PluginManager::INStream& stream)
{
    return Utils::ReadStreamData(stream, 64 * 1024 * 1024);
}

namespace {

template <typename Hash> QString HexDigest(const std::vector<unsigned char>& bytes)
{
    std::string text;
    Hash hash;
    // Passing true pumps all the input inside the constructor, so the text is complete when the
    // statement ends. The source owns the chained filters and deletes them, while hash and text
    // are only referred to and must outlive it. The false asks for lower-case digits.
    CryptoPP::StringSource(bytes.data(), bytes.size(), true,
        new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(text), false)));
    return QString::fromStdString(text);
}

} // namespace

QString BinaryFixture::Sha256Hex(const Bytes& bytes)
{
    return HexDigest<CryptoPP::SHA256>(bytes);
}

QString BinaryFixture::Md5Hex(const Bytes& bytes)
{
    return HexDigest<CryptoPP::Weak::MD5>(bytes);
}

QString BinaryFixture::Sha1Hex(const Bytes& bytes)
{
    return HexDigest<CryptoPP::SHA1>(bytes);
}
