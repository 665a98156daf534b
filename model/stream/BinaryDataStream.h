#pragma once

#include "model/stream/FileDigests.h"
#include "pluginmanager/contract/INStream.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

class QIODevice;

namespace Model {

class DatabaseModel;

// The byte stream over one stored file (a binary of the evidence tree). The file lives in the case as
// an ordered run of enciphered chunks of at most ChunkSize bytes. Writing fills a chunk buffer and
// stores each full chunk, keeping MD5, SHA-1 and the loader's running signature of the bytes stored;
// Close stores the last chunk and then the signature as the binary's hash. Reading walks the chunks
// and can seek anywhere within the stored size. One thread uses a stream at a time.
// A stream that writes runs in one bulk write from its opening (or first write) to Close: the thread's
// file group in which the binary was created when it still runs (Close then leaves the commit to the
// group, see FileWriteGroup), otherwise one of its own, which Close commits. The erasing, the chunks, the
// hash and what the owner stores on closing commit together. Other writes on the thread in between
// commit what is stored so far, and the stream goes on in a new bulk write. A writing stream that its
// writer leaves open is closed by the host (FilesLeftOpen).
class BinaryDataStream : public QObject, public PluginManager::INStream {
    Q_OBJECT

public:
    static constexpr int32_t ChunkSize = 1024 * 1024;
    // Mode 0 prepares reading; any other mode writing, and 2 first erases a completely stored file.
    static constexpr int ReadMode = 0;
    static constexpr int EraseMode = 2;

    // model may be null: the stream is then inert until reopened. creation names the bulk write in which
    // the binary was just created, when the caller knows it: a writer continues it while it still runs,
    // so that the file commits once, with its item, and nothing needs erasing or measuring.
    BinaryDataStream(DatabaseModel* model, int binaryId, int mode, uint64_t creation = 0);

    // The statements of a reading stream, for a reader of many files in one read transaction of its thread:
    // prepared once in it (PrepareReadStatements) and given to the one stream that it reads them with, which
    // runs them instead of preparing its own and reads each file's first chunk once. They belong to that
    // transaction and go before it ends.
    struct ReadStatements {
        QSqlQuery chunks;
        QSqlQuery count;
        QSqlQuery lastChunk;
    };
    // Prepares them inside the calling thread's running bulk read (CaseTransactions::BeginBulkRead).
    static ReadStatements PrepareReadStatements(DatabaseModel& model);
    // A stream that reads with the statements, on their thread; Initialize for reading keeps them.
    BinaryDataStream(DatabaseModel* model, int binaryId, ReadStatements& statements);
    ~BinaryDataStream() override;

    // Starts over on a binary, so that one stream can walk many. Only reading keeps the given statements.
    void Initialize(int binaryId, int mode, uint64_t creation = 0);
    // Starts over on a binary of the model, with statements of its own.
    void Reopen(DatabaseModel* model, int binaryId, int mode);

    // Whether the binary had no stored chunk when the stream was opened.
    bool IsEmpty() const { return empty_; }
    // Digests of the bytes this stream has stored, as lower-case hexadecimal text.
    QString GetSha1Hex() const { return digests_.Sha1Hex(); }
    QString GetMd5Hex() const { return digests_.Md5Hex(); }
    // The first chunk this stream stored (what file-type detection looks at), handed over once.
    std::vector<unsigned char> TakeHead() { return std::move(head_); }

    using INStream::Read;
    int32_t Read(unsigned char* buffer, int32_t count) override;
    // Origins: 0 the start, 2 the end (only a negative offset moves back from it), 1 or any other value
    // the current position. The position stays between 0 and the size.
    void Seek(int64_t offset, int32_t origin, int64_t* newPosition) override;
    // Refused with std::runtime_error when the binary already had content: a file is written whole. Once the
    // thread's run is asked to stop (ScopedWriteStop), throws the contract's AbortException before the next
    // chunk is stored; what was handed over is stored when the stream closes.
    void Write(const std::vector<unsigned char>& data) override;
    int64_t GetSize() override { return size_; }
    // Stores what is buffered and the hash, then emits signalStreamClosed. Afterwards the stream holds
    // no statement and no buffer; only a new Initialize makes it usable again.
    void Close() override;

    // Copies the file from the current position to the device; false when the device is not
    // writable or refuses a write, or when the cancel flag is set before a block.
    virtual bool WriteToDevice(QIODevice* device, const std::atomic_bool* cancel = nullptr);

signals:
    void signalStreamClosed();

private:
    // Stores one chunk; the last one is followed by the binary's hash.
    void WriteToDatabase(const unsigned char* data, int32_t length, bool last);
    // Runs the read statement from the chunk at index firstChunk.
    void PrepareReadQuery(int32_t firstChunk);
    // Runs one of the read statements: the given one when the stream has them, else the text prepared afresh.
    QSqlQuery RunReadStatement(QSqlQuery ReadStatements::*given, const char* text, std::initializer_list<QVariant> values);
    void MeasureStoredSize();
    // Makes the chunk at index the one in the buffer; false when there is no such chunk.
    bool GoToChunk(int32_t index);
    // Deciphers the statement's current row into the buffer.
    void LoadCurrentRow();
    // Throws std::runtime_error once the stream is closed.
    void EnsureOpen() const;
    // Makes the stream a writer whose bulk write runs, beginning a new one when the last has ended.
    void EnsureBulkWrite();
    // Drops whatever this stream fed into the thread's running signature.
    void DiscardSignature() noexcept;

    DatabaseModel* model_;
    int binaryId_ = 0;
    std::vector<unsigned char> buffer_;
    // Writing a file of many chunks: the chunk stored last, hashed from while buffer_ fills.
    std::vector<unsigned char> spare_;
    // Writing: bytes waiting in the buffer. Reading: deciphered length of the chunk in it.
    int32_t buffered_ = 0;
    int64_t position_ = 0;
    int64_t size_ = 0;
    int32_t currentChunk_ = -1;
    std::unique_ptr<QSqlQuery> readQuery_;
    // A reader's statements, when it gave them; null otherwise.
    ReadStatements* statements_ = nullptr;
    bool empty_ = true;
    int readCalls_ = 0;
    int writeCalls_ = 0;
    // The running signature holds bytes of this stream that no hash took yet.
    bool signatureOpen_ = false;
    std::thread::id signatureThread_;
    // A chunk could not be stored: the file is incomplete and takes no more bytes.
    bool failed_ = false;
    bool closed_ = false;
    // The stream writes: its statements run in its bulk write, which Close ends.
    bool writer_ = false;
    uint64_t bulkWrite_ = 0;
    FileDigests digests_;
    std::vector<unsigned char> head_;
};

} // namespace Model
