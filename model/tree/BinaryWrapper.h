#pragma once

#include "model/tree/INodeWrapper.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace Model {

class BinaryDataStream;

// The wrapper of a binary (a stored file) of the evidence tree. Through its binary table a plug-in opens
// a stream to write the file or read it back. When a stream opened for writing closes, the wrapper runs
// file-type detection, sets the item's node type from it and records the file's size, MD5 and SHA-1 as
// properties of the item.
class BinaryWrapper : public QObject, public INodeWrapper {
    Q_OBJECT

public:
    // For the host's own reads: no parent table.
    explicit BinaryWrapper(DatabaseModel* model);
    BinaryWrapper(DatabaseModel* model, std::shared_ptr<PluginManager::FolderCallbacks> parentTable);
    // Releases the stream without closing it.
    ~BinaryWrapper() override;

    // What a plug-in receives for this binary.
    PluginManager::BinaryCallbacks* GetCallbacks() const { return binaryTable_.get(); }

    // Opens a new stream over the file (mode 0 reads, 2 writes after erasing, other values write); a
    // stream opened before is dropped, with whatever it had not stored.
    PluginManager::INStream* OpenStream(int mode);
    // The bulk write in which the binary was created: the first stream that writes continues it.
    void SetCreation(uint64_t bulkWrite) { creation_ = bulkWrite; }

public slots:
    void slotStreamClosed();

private:
    void FillBinaryTable();
    static PluginManager::INStream* OnOpenStream(void* userData, int32_t mode);
    // Stores the three properties of a written file on the item.
    void StoreFileProperties(int64_t size, const QString& md5, const QString& sha1);

    std::shared_ptr<PluginManager::BinaryCallbacks> binaryTable_;
    // The open stream; after its Close it is kept, inert, until the next one replaces it.
    std::shared_ptr<BinaryDataStream> stream_;
    // The open stream writes and its closing has not been handled yet.
    bool writing_ = false;
    uint64_t creation_ = 0;
};

} // namespace Model
