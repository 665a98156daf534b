/*
 * Checks the stream that carries a file's bytes into a case and back: cut into chunks of one
 * mebibyte, enciphered, hashed and read by position. Most tests write through the fixture's binary
 * callbacks and compare the stored rows with the bytes written, not only with what the stream
 * returns. Mode 0 opens for reading, mode 1 leaves stored content in place, and mode 2 removes it
 * on opening. A last partial chunk and the hash are stored by Close, so a file is complete only
 * after it.
 */
#include "model/stream/BinaryDataStream.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/model/BinaryFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <atomic>
#include <stdexcept>

namespace {

constexpr size_t MiB = 1024 * 1024;

// Raises the cancel flag as the first block arrives.
class CancellingBuffer : public QBuffer {
public:
    explicit CancellingBuffer(std::atomic_bool& cancel)
        : cancel_(cancel)
    {
    }

protected:
    // The block is still stored and its length returned, so the copy ends because of the flag and
    // not because of a failed write.
    qint64 writeData(const char* data, qint64 length) override
    {
        cancel_ = true;
        return QBuffer::writeData(data, length);
    }

private:
    // The caller's own flag, which it also passes to WriteToDevice; it must outlive this buffer.
    std::atomic_bool& cancel_;
};

class BinaryDataStreamTest : public BinaryFixture {
protected:
    // A stored file of the given bytes and the stream over it, opened for reading.
    std::unique_ptr<Model::BinaryDataStream> StoredStream(const Bytes& bytes)
    {
        PluginManager::BinaryCallbacks* binary = CreateBinary();
        WriteFile(binary, bytes);
        // WriteFile has closed its stream by now, so the last chunk and the hash are stored before
        // this one opens.
        return std::make_unique<Model::BinaryDataStream>(database_.get(), BinaryIdOf(binary), 0);
    }

    // Returns only the bytes that Read reports, so a request past the end gives a shorter array. A
    // count of 0 just moves the position.
    static QByteArray ReadAt(Model::BinaryDataStream& stream, int64_t position, int32_t count)
    {
        int64_t moved = 0;
        stream.Seek(position, PluginManager::INStream::FromBegin, &moved);
        QByteArray data(count, '\0');
        data.resize(stream.Read(reinterpret_cast<unsigned char*>(data.data()), count));
        return data;
    }
};

} // namespace

TEST_F(BinaryDataStreamTest, FilesAreStoredInChunksOfOneMebibyte)
{
    // The second number of a chunk is its cipher code: 4 from 16,384 bytes up, 6 below. It is
    // chosen per chunk, so 1 MiB and a byte gives a full chunk with 4 and a one-byte chunk with 6.
    // In the odd pieces, the fourth one covers bytes 999,999 to 1,333,331 and so crosses the first
    // chunk boundary at 1,048,576.
    const struct {
        const char* name;
        size_t size;
        size_t piece; // 0: one Write
        std::vector<StoredChunk> chunks;
    } cases[] = {
        { "2.5 MiB in one write", 5 * MiB / 2, 0, { { 1048576, 4 }, { 1048576, 4 }, { 524288, 4 } } },
        { "2.5 MiB in odd pieces", 5 * MiB / 2, 333333, { { 1048576, 4 }, { 1048576, 4 }, { 524288, 4 } } },
        { "exactly 1 MiB", MiB, 0, { { 1048576, 4 } } },
        { "1 MiB and a byte", MiB + 1, 4096, { { 1048576, 4 }, { 1, 6 } } },
        { "10,000 bytes", 10000, 0, { { 10000, 6 } } },
        { "16,384 bytes", 16384, 0, { { 16384, 4 } } },
        { "16,383 bytes", 16383, 0, { { 16383, 6 } } },
    };
    unsigned seed = 1;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new seed for each case, so that content left from an earlier one cannot pass for this
        // one's.
        const Bytes bytes = RandomBytes(test.size, seed++);
        PluginManager::BinaryCallbacks* binary = CreateBinary();
        WriteFile(binary, bytes, test.piece);
        const int binaryId = BinaryIdOf(binary);
        EXPECT_EQ(Chunks(binaryId), test.chunks);
        EXPECT_EQ(StoredContent(binaryId), ToArray(bytes));
        EXPECT_EQ(StoredHash(binaryId).toString(), Sha256Hex(bytes));

        Model::BinaryDataStream stream(database_.get(), binaryId, 0);
        EXPECT_EQ(stream.GetSize(), static_cast<int64_t>(test.size));
        EXPECT_FALSE(stream.IsEmpty());
        EXPECT_EQ(ReadWhole(stream), ToArray(bytes));
    }
}

TEST_F(BinaryDataStreamTest, TheHashStartsFromACleanSignature)
{
    // Bytes an interrupted computation left in this thread's signature stay out of the file's hash.
    char scratch[1024];
    Loader::Instance()->Update("left over", 9);
    const Bytes bytes = RandomBytes(3 * MiB / 2);
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    WriteFile(binary, bytes);
    EXPECT_EQ(StoredHash(BinaryIdOf(binary)).toString(), Sha256Hex(bytes));

    // A stream dropped after feeding a chunk leaves nothing in the signature either.
    {
        // One full chunk and 10 bytes more, with no Close to finish the hash before the stream is
        // destroyed.
        Model::BinaryDataStream dropped(database_.get(), BinaryIdOf(CreateBinary()), 2);
        dropped.Write(RandomBytes(MiB + 10));
    }
    // Finalizing without new bytes gives the digest of whatever was still in the signature, here
    // expected to be that of no bytes at all.
    Loader::Instance()->Finalize(nullptr, 0, scratch, sizeof(scratch));
    EXPECT_STREQ(scratch, Sha256Hex({}).toLatin1().constData());
}

TEST_F(BinaryDataStreamTest, CloseWithoutWritingStoresNothing)
{
    PluginManager::BinaryCallbacks* fresh = CreateBinary();
    Open(fresh, 2)->Close();
    EXPECT_TRUE(Chunks(BinaryIdOf(fresh)).empty());
    // A null hash, not the digest of empty input, marks a file that was not written.
    EXPECT_TRUE(StoredHash(BinaryIdOf(fresh)).isNull());

    PluginManager::BinaryCallbacks* written = CreateBinary();
    const Bytes bytes = RandomBytes(5000);
    WriteFile(written, bytes);
    // If this Close stored a hash, it would overwrite the right one with the digest of no bytes.
    Open(written, 1)->Close();
    EXPECT_EQ(StoredContent(BinaryIdOf(written)), ToArray(bytes));
    EXPECT_EQ(StoredHash(BinaryIdOf(written)).toString(), Sha256Hex(bytes));
}

TEST_F(BinaryDataStreamTest, AStreamOverNoChunksIsEmpty)
{
    Model::BinaryDataStream stream(database_.get(), BinaryIdOf(CreateBinary()), 0);
    EXPECT_TRUE(stream.IsEmpty());
    EXPECT_EQ(stream.GetSize(), 0);
    unsigned char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_TRUE(ReadWhole(stream).isEmpty());
}

TEST_F(BinaryDataStreamTest, SeekStaysWithinTheFile)
{
    auto stream = StoredStream(RandomBytes(100));
    // The steps share one stream of 100 bytes, and each starts where the last one ended, so their
    // order matters: 30, then 20 on gives 50, then 20 on gives 70, then 500 back stops at 0.
    // Origin 0 is the start, 1 the current position and 2 the end. Results are held within 0 to
    // 100, the end itself included.
    const struct {
        int64_t offset;
        int32_t origin;
        int64_t position;
    } steps[] = {
        { -10, 2, 90 },
        { 50, 2, 100 },
        { 200, 0, 100 },
        { 30, 0, 30 },
        { 20, 1, 50 },
        { 20, 7, 70 }, // an unknown origin moves from the current position
        { -500, 1, 0 },
        { -5, 0, 0 },
        { INT64_MAX, 1, 100 },
        { INT64_MIN, 2, 0 },
    };
    for (const auto& step : steps) {
        // No step can end at -1, so a Seek that does not report its position fails the check.
        int64_t position = -1;
        stream->Seek(step.offset, step.origin, &position);
        EXPECT_EQ(position, step.position) << step.offset << " from " << step.origin;
    }
}

TEST_F(BinaryDataStreamTest, ReadsAcrossChunksAndBack)
{
    const Bytes bytes = RandomBytes(2 * MiB + 100);
    const QByteArray content = ToArray(bytes);
    auto stream = StoredStream(bytes);

    // Six bytes come from the end of the first chunk and four from the start of the second.
    const QByteArray acrossBoundary = ReadAt(*stream, 1048570, 10);
    EXPECT_EQ(acrossBoundary, content.mid(1048570, 10));
    EXPECT_EQ(ReadAt(*stream, 2 * MiB + 95, 10), content.mid(2 * MiB + 95, 5));
    EXPECT_EQ(ReadAt(*stream, 2 * MiB + 100, 10), QByteArray());
    // Back into the first chunk after the third was read.
    EXPECT_EQ(ReadAt(*stream, 1048570, 10), acrossBoundary);
    EXPECT_EQ(ReadAt(*stream, 0, 3 * MiB), content);

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    // Rewinds the stream, which the read above left at its end.
    ReadAt(*stream, 0, 0);
    EXPECT_TRUE(stream->WriteToDevice(&device));
    EXPECT_EQ(device.data(), content);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(stream->WriteToDevice(&readOnly));

    // A cancel raised while the first block is written stops the copy before the next block.
    std::atomic_bool cancel { false };
    CancellingBuffer cancelled(cancel);
    cancelled.open(QIODevice::WriteOnly);
    ReadAt(*stream, 0, 0);
    EXPECT_FALSE(stream->WriteToDevice(&cancelled, &cancel));
    // One block of 1 MiB arrived; the other 1 MiB and 100 bytes of the file did not.
    EXPECT_EQ(cancelled.data(), content.left(MiB));
}

TEST_F(BinaryDataStreamTest, EraseModeRemovesTheStoredFileFirst)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    WriteFile(binary, RandomBytes(3 * MiB / 2, 1));

    const Bytes replacement = RandomBytes(20000, 2);
    // Opening alone removes both old chunks, before any Write. The replacement fits in one chunk,
    // so a second chunk left behind would show in the content.
    PluginManager::INStream* stream = Open(binary, 2);
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_TRUE(Chunks(BinaryIdOf(binary)).empty());
    stream->Write(replacement);
    stream->Close();
    EXPECT_EQ(StoredContent(BinaryIdOf(binary)), ToArray(replacement));
    EXPECT_EQ(StoredHash(BinaryIdOf(binary)).toString(), Sha256Hex(replacement));
}

TEST_F(BinaryDataStreamTest, AFileWithContentIsNotAppendedTo)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    const Bytes bytes = RandomBytes(30000);
    WriteFile(binary, bytes);

    PluginManager::INStream* stream = Open(binary, 1);
    EXPECT_EQ(stream->GetSize(), 30000);
    EXPECT_THROW(stream->Write(RandomBytes(10)), std::runtime_error);
    // Closing after the refused write must not throw, and must leave the stored chunk and hash as
    // they were.
    stream->Close();
    EXPECT_EQ(StoredContent(BinaryIdOf(binary)), ToArray(bytes));
    EXPECT_EQ(StoredHash(BinaryIdOf(binary)).toString(), Sha256Hex(bytes));
    EXPECT_TRUE(LogHas("already has content"));
}

TEST_F(BinaryDataStreamTest, TheHashIsStoredOnlyAfterTheLastChunk)
{
    // The engine refuses the third chunk of any file.
    Execute(*database_, QStringLiteral("CREATE EXCEPTION CHUNK_REFUSED 'chunk refused'"));
    // Sequence numbers start at 0, so 2 is the third chunk.
    database_->GetQuery().exec(QStringLiteral("CREATE TRIGGER REFUSE_THIRD_CHUNK FOR DATAS BEFORE INSERT AS BEGIN "
                                              "IF (NEW.SEQUENCE_NUMBER = 2) THEN EXCEPTION CHUNK_REFUSED; END"));

    PluginManager::BinaryCallbacks* binary = CreateBinary();
    PluginManager::INStream* stream = Open(binary, 2);
    stream->Write(RandomBytes(5 * MiB / 2));
    // Write has stored two full chunks without error. The remaining half mebibyte waits for Close,
    // so the refusal surfaces here and the hash stays unset.
    EXPECT_THROW(stream->Close(), std::runtime_error);
    EXPECT_EQ(Chunks(BinaryIdOf(binary)).size(), 2u);
    EXPECT_TRUE(StoredHash(BinaryIdOf(binary)).isNull());
    // The incomplete file takes no more bytes.
    EXPECT_THROW(stream->Write(RandomBytes(10)), std::runtime_error);
}

TEST_F(BinaryDataStreamTest, AClosedStreamRefusesReadsAndWrites)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    PluginManager::INStream* stream = Open(binary, 2);
    stream->Write(RandomBytes(100));
    unsigned char byte = 0;
    // Bytes waiting to be stored are not read back over.
    EXPECT_THROW(stream->Read(&byte, 1), std::runtime_error);
    stream->Close();
    EXPECT_THROW(stream->Read(&byte, 1), std::runtime_error);
    EXPECT_THROW(stream->Write(RandomBytes(1)), std::runtime_error);
    // The size can still be asked after Close, though the content cannot.
    EXPECT_EQ(stream->GetSize(), 100);
}

TEST_F(BinaryDataStreamTest, AFailedReadStatementIsLoggedAndThrown)
{
    const int binaryId = BinaryIdOf(CreateBinary());
    // The root wrapper came from this case, so it is released before the case closes.
    root_.reset();
    database_->Close();
    try {
        // The constructor already runs the read statement, so a closed case shows here and not at
        // the first Read.
        Model::BinaryDataStream stream(database_.get(), binaryId, 0);
        FAIL() << "the stream was opened on a closed case";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Error executing Query.");
    }
    EXPECT_TRUE(LogHas("BinaryDataStream::PrepareReadQuery ERROR = "));
    EXPECT_TRUE(LogHas("BinaryDataStream::PrepareReadQuery ERROR Code= "));
}

TEST_F(BinaryDataStreamTest, OneStreamWalksManyFiles)
{
    const Bytes first = RandomBytes(3 * MiB / 2, 1);
    const Bytes second = RandomBytes(777, 2);
    PluginManager::BinaryCallbacks* firstBinary = CreateBinary();
    PluginManager::BinaryCallbacks* secondBinary = CreateBinary();
    WriteFile(firstBinary, first);
    WriteFile(secondBinary, second);

    Model::BinaryDataStream stream(database_.get(), BinaryIdOf(firstBinary), 0);
    EXPECT_EQ(ReadWhole(stream), ToArray(first));
    // Moves the same object from a file of two chunks to one of 777 bytes, where a size, position
    // or chunk kept from the first would show. Initialize stays with the current case; Reopen also
    // takes the case.
    stream.Initialize(BinaryIdOf(secondBinary), 0);
    EXPECT_EQ(ReadWhole(stream), ToArray(second));
    stream.Reopen(database_.get(), BinaryIdOf(firstBinary), 0);
    EXPECT_EQ(ReadAt(stream, MiB - 1, 2), ToArray(first).mid(MiB - 1, 2));

    // Without a case the stream is inert.
    stream.Reopen(nullptr, BinaryIdOf(firstBinary), 0);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_TRUE(stream.IsEmpty());
    EXPECT_EQ(ReadAt(stream, 0, 10), QByteArray());
}
