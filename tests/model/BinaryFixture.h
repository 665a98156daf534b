#pragma once

#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "tests/model/CaseFixture.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

// An open case written through the real loader library (its cipher and running signature) with a root
// folder under which a test writes files as a plug-in does, through the folder and binary tables.
class BinaryFixture : public CaseFixture {
protected:
    using Bytes = std::vector<unsigned char>;

    struct StoredChunk {
        int length; // deciphered
        int crypted;
        bool operator==(const StoredChunk& other) const { return length == other.length && crypted == other.crypted; }
    };

    void SetUp() override;
    void TearDown() override;

    PluginManager::BinaryCallbacks* CreateBinary(const std::u16string& name = u"file.bin");
    static PluginManager::INStream* Open(PluginManager::BinaryCallbacks* binary, int mode);
    // Opens with mode 2, writes the bytes in pieces of the given size (all at once for 0) and closes.
    static void WriteFile(PluginManager::BinaryCallbacks* binary, const Bytes& bytes, size_t piece = 0);
    static int BinaryIdOf(PluginManager::BinaryCallbacks* binary);
    int ItemIdOf(PluginManager::BinaryCallbacks* binary);
    static int IconOf(PluginManager::BinaryCallbacks* binary);

    // What the case holds for a binary, read without the stream.
    std::vector<StoredChunk> Chunks(int binaryId);
    QByteArray StoredContent(int binaryId);
    QVariant StoredHash(int binaryId);
    // The item's properties as name -> value.
    QHash<QString, QString> PropertiesOf(PluginManager::BinaryCallbacks* binary);

    static Bytes RandomBytes(size_t size, unsigned seed = 7);
    static QByteArray ToArray(const Bytes& bytes);
    // A stored file of a test, up to 64 MiB, read whole through its stream.
    static QByteArray ReadWhole(PluginManager::INStream& stream);
    static QString Sha256Hex(const Bytes& bytes);
    static QString Md5Hex(const Bytes& bytes);
    static QString Sha1Hex(const Bytes& bytes);

    std::unique_ptr<Model::DatabaseModel> database_;
    std::shared_ptr<Model::FolderWrapper> root_;
    PluginManager::FolderCallbacks* folder_ = nullptr;
};
