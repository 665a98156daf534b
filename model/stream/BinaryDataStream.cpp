#include "model/stream/BinaryDataStream.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/JoinedBulkWrite.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/stream/FilesLeftOpen.h"
#include "model/threads/WriteStop.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QIODevice>
#include <QSqlQuery>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace Model {

namespace {

    // DATAS.TYPE of a chunk of a stored file.
    constexpr int ChunkValueType = 4;
    // The signature text is 64 characters; the loader asks for room to spare.
    constexpr int HashBufferSize = 1024;

    const char* const ReadStatement
        = "SELECT DATA, CRYPTED FROM DATAS WHERE ID_BINARY = ? ORDER BY SEQUENCE_NUMBER OFFSET ? ROWS";
    const char* const CountStatement = "SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = ?";
    const char* const LastChunkStatement
        = "SELECT FIRST 1 DATA, CRYPTED FROM DATAS WHERE ID_BINARY = ? ORDER BY ID_BINARY DESC, SEQUENCE_NUMBER DESC";
    const char* const StoreHashStatement = "UPDATE BINARIES SET \"HASH\" = ? WHERE ID = ?";
    const char* const ReadContext = "BinaryDataStream::PrepareReadQuery";

    // Reads report a failed statement without the full-disk case of writes.
    [[noreturn]] void ReportReadError(const QSqlQuery& query)
    {
        LogQueryError(query.lastError(), ReadContext);
        throw std::runtime_error(QueryFailedText);
    }

    void Prepare(QSqlQuery& query, const char* statement)
    {
        query.setForwardOnly(true);
        if (!query.prepare(QString::fromLatin1(statement)))
            ReportReadError(query);
    }

    void Execute(QSqlQuery& query, std::initializer_list<QVariant> values)
    {
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            ReportReadError(query);
    }

    // A stored chunk deciphered; longer than a chunk only in a damaged case.
    QByteArray DecipheredChunk(const QSqlQuery& query)
    {
        const QByteArray plain = DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray());
        if (plain.size() > BinaryDataStream::ChunkSize) {
            Tracer::PrintError("BinaryDataStream: a stored chunk of %d bytes is longer than a chunk.", plain.size());
            throw Utils::CaseCorruptedException();
        }
        return plain;
    }

    // position + offset, kept inside 0 ... limit even where the sum would overflow.
    int64_t MovedPosition(int64_t position, int64_t offset, int64_t limit)
    {
        int64_t moved = 0;
        if (__builtin_add_overflow(position, offset, &moved))
            moved = offset > 0 ? limit : 0;
        return std::clamp<int64_t>(moved, 0, limit);
    }

} // namespace

BinaryDataStream::BinaryDataStream(DatabaseModel* model, int binaryId, int mode, uint64_t creation)
    : model_(model)
{
    TRACE_METHOD("Model::BinaryDataStream::BinaryDataStream");
    Initialize(binaryId, mode, creation);
}

BinaryDataStream::BinaryDataStream(DatabaseModel* model, int binaryId, ReadStatements& statements)
    : model_(model)
    , statements_(&statements)
{
    TRACE_METHOD("Model::BinaryDataStream::BinaryDataStream");
    Initialize(binaryId, ReadMode);
}

BinaryDataStream::ReadStatements BinaryDataStream::PrepareReadStatements(DatabaseModel& model)
{
    Platform::AutoCriticalSection guard(model.GetLock());
    ReadStatements statements { model.Transactions().GetKeptTransactionQuery(), model.Transactions().GetKeptTransactionQuery(),
        model.Transactions().GetKeptTransactionQuery() };
    Prepare(statements.chunks, ReadStatement);
    Prepare(statements.count, CountStatement);
    Prepare(statements.lastChunk, LastChunkStatement);
    return statements;
}

BinaryDataStream::~BinaryDataStream()
{
    TRACE_METHOD("Model::BinaryDataStream::~BinaryDataStream");
    // Bytes still buffered are lost; a file left half-written leaves nothing in the signature.
    FilesLeftOpen::Remove(*this);
    DiscardSignature();
    digests_.Settle();
}

void BinaryDataStream::Reopen(DatabaseModel* model, int binaryId, int mode)
{
    model_ = model;
    statements_ = nullptr;
    Initialize(binaryId, mode);
}

void BinaryDataStream::Initialize(int binaryId, int mode, uint64_t creation)
{
    // The buffers may still be hashed from.
    digests_.Settle();
    FilesLeftOpen::Remove(*this);
    DiscardSignature();
    readQuery_.reset();
    writer_ = false;
    if (mode != ReadMode)
        statements_ = nullptr;
    std::optional<JoinedBulkWrite> joined;
    // A binary whose creation has not committed yet holds no chunk: nobody else could have written one.
    bool created = false;
    if (mode != ReadMode && model_) {
        writer_ = true;
        created = creation != 0 && model_->Transactions().IsBulkWriteRunning(creation);
        // Otherwise a file's write starts afresh, committing whatever ran before on this thread.
        bulkWrite_ = created ? creation : model_->Transactions().BeginBulkWrite();
        joined.emplace(*model_, bulkWrite_);
    }
    if (mode == EraseMode && model_ && !created)
        model_->CleanBinary(binaryId);
    binaryId_ = binaryId;
    currentChunk_ = -1;
    buffered_ = 0;
    readCalls_ = 0;
    writeCalls_ = 0;
    position_ = 0;
    size_ = 0;
    empty_ = true;
    failed_ = false;
    closed_ = false;
    buffer_.resize(ChunkSize);
    if (!created)
        MeasureStoredSize();
    digests_.Reset();
    head_.clear();
    if (writer_)
        FilesLeftOpen::Add(*this);
}

void BinaryDataStream::PrepareReadQuery(int32_t firstChunk)
{
    readQuery_ = std::make_unique<QSqlQuery>(RunReadStatement(&ReadStatements::chunks, ReadStatement, { binaryId_, firstChunk }));
}

QSqlQuery BinaryDataStream::RunReadStatement(
    QSqlQuery ReadStatements::*given, const char* text, std::initializer_list<QVariant> values)
{
    QSqlQuery query = statements_ ? statements_->*given : model_->GetQuery();
    if (!statements_)
        Prepare(query, text);
    Execute(query, values);
    return query;
}

void BinaryDataStream::MeasureStoredSize()
{
    if (!model_)
        return;
    Platform::AutoCriticalSection guard(model_->GetLock());
    PrepareReadQuery(0);
    if (!readQuery_->next()) {
        // An open statement would keep its transaction open while the file is written.
        readQuery_.reset();
        return;
    }
    empty_ = false;
    LoadCurrentRow();
    currentChunk_ = 0;
    const int64_t firstLength = buffered_;

    QSqlQuery count = RunReadStatement(&ReadStatements::count, CountStatement, { binaryId_ });
    const int64_t chunks = count.next() ? count.value(0).toLongLong() : 1;
    if (chunks <= 1) {
        size_ = firstLength;
        return;
    }
    // Every chunk but the last is as long as the first; the last is looked up directly.
    QSqlQuery last = RunReadStatement(&ReadStatements::lastChunk, LastChunkStatement, { binaryId_ });
    size_ = (chunks - 1) * firstLength + (last.next() ? DecipheredChunk(last).size() : 0);
}

void BinaryDataStream::LoadCurrentRow()
{
    const QByteArray plain = DecipheredChunk(*readQuery_);
    digests_.Settle();
    std::memcpy(buffer_.data(), plain.constData(), static_cast<size_t>(plain.size()));
    buffered_ = plain.size();
}

bool BinaryDataStream::GoToChunk(int32_t index)
{
    if (index == currentChunk_)
        return true;
    Platform::AutoCriticalSection guard(model_->GetLock());
    // The next chunk is the statement's next row; any other is reached by running it from there.
    const bool following = readQuery_ && currentChunk_ >= 0 && index == currentChunk_ + 1;
    if (!following)
        PrepareReadQuery(index);
    if (!readQuery_->next())
        return false;
    LoadCurrentRow();
    currentChunk_ = index;
    return true;
}

int32_t BinaryDataStream::Read(unsigned char* buffer, int32_t count)
{
    TRACE_METHOD("Model::BinaryDataStream::Read");
    EnsureOpen();
    if (writeCalls_ > 0 && buffered_ > 0 && currentChunk_ < 0)
        throw std::runtime_error("Stored file is being written.");
    if (readCalls_++ == 0 && !statements_) {
        // The first read runs the statement afresh, on the reading thread's connection. A reader's statements
        // are on its thread: the chunk that the size was measured with is read on from.
        readQuery_.reset();
        currentChunk_ = -1;
    }
    if (count <= 0 || !model_)
        return 0;
    int32_t done = 0;
    while (done < count && position_ < size_) {
        if (!GoToChunk(static_cast<int32_t>(position_ / ChunkSize)))
            break;
        const auto offset = static_cast<int32_t>(position_ % ChunkSize);
        if (offset >= buffered_)
            break;
        const int32_t n = std::min(buffered_ - offset, count - done);
        std::memcpy(buffer + done, buffer_.data() + offset, static_cast<size_t>(n));
        done += n;
        position_ += n;
    }
    return done;
}

void BinaryDataStream::Seek(int64_t offset, int32_t origin, int64_t* newPosition)
{
    TRACE_METHOD("Model::BinaryDataStream::Seek");
    if (origin == FromEnd)
        position_ = MovedPosition(size_, std::min<int64_t>(offset, 0), size_);
    else
        position_ = MovedPosition(origin == FromBegin ? 0 : position_, offset, size_);
    if (newPosition)
        *newPosition = position_;
}

void BinaryDataStream::Write(const std::vector<unsigned char>& data)
{
    EnsureOpen();
    if (!model_)
        return;
    if (!empty_) {
        // A hash must cover the whole stored file, so a file is written in one go or not at all.
        Tracer::PrintError("BinaryDataStream::Write: the stored file already has content and is not appended to.");
        throw std::runtime_error("Stored file already has content.");
    }
    if (failed_)
        throw std::runtime_error("Stored file is incomplete: a chunk could not be stored.");
    ThrowWhenWritesStopped();
    ++writeCalls_;
    // The buffer now holds bytes to store, no chunk read back.
    currentChunk_ = -1;
    readCalls_ = 0;
    readQuery_.reset();
    const unsigned char* next = data.data();
    size_t remaining = data.size();
    while (remaining > 0) {
        // A full buffer waits for more bytes, so that the last chunk stored is never empty.
        if (buffered_ == ChunkSize) {
            // A plug-in may hand a whole file over in one piece: the run's stop is heeded at every chunk.
            ThrowWhenWritesStopped();
            WriteToDatabase(buffer_.data(), ChunkSize, false);
            buffered_ = 0;
            // The stored chunk is hashed from while the next one fills the other buffer.
            spare_.resize(ChunkSize);
            buffer_.swap(spare_);
        }
        const auto take = std::min<size_t>(remaining, static_cast<size_t>(ChunkSize - buffered_));
        std::memcpy(buffer_.data() + buffered_, next, take);
        buffered_ += static_cast<int32_t>(take);
        next += take;
        remaining -= take;
    }
}

void BinaryDataStream::WriteToDatabase(const unsigned char* data, int32_t length, bool last)
{
    TRACE_METHOD("Model::BinaryDataStream::WriteToDatabase");
    const int crypted = length < DatabaseCryptor::PrefixSize ? DatabaseCryptor::Crypt_Final : DatabaseCryptor::Crypt_Block_4K;
    try {
        EnsureBulkWrite();
        JoinedBulkWrite joined(*model_, bulkWrite_);
        model_->AddDatasItem(&binaryId_, ChunkValueType, crypted, data, length);
        if (size_ == 0)
            head_.assign(data, data + length);
        size_ += length;
        // Only stored bytes are hashed, so that the hash never covers less or more than the file.
        digests_.Update(data, static_cast<size_t>(length));
        LoaderWrapper& loader = *Loader::Instance();
        if (!signatureOpen_) {
            // Whatever an earlier computation left in this thread's signature stays out of this one.
            loader.ResetSignature();
            signatureOpen_ = true;
            signatureThread_ = std::this_thread::get_id();
        }
        if (!last) {
            loader.Update(data, length);
            return;
        }
        char hash[HashBufferSize] = {};
        loader.Finalize(data, length, hash, HashBufferSize);
        signatureOpen_ = false;
        const char* const context = "Model::BinaryDataStream::WriteToDatabase";
        Platform::AutoCriticalSection guard(model_->GetLock());
        QSqlQuery query = model_->PrepareStatement(QString::fromLatin1(StoreHashStatement), context);
        Statement::Run(query, { QString::fromLatin1(hash), binaryId_ }, context);
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void BinaryDataStream::Close()
{
    TRACE_METHOD("Model::BinaryDataStream::Close");
    if (closed_)
        return;
    {
        // What the owner stores for a written file on closing commits with the file.
        std::optional<JoinedBulkWrite> joined;
        if (writer_) {
            EnsureBulkWrite();
            joined.emplace(*model_, bulkWrite_);
        }
        if (failed_)
            DiscardSignature();
        else if (writeCalls_ > 0 && buffered_ > 0) {
            WriteToDatabase(buffer_.data(), buffered_, true);
            // The buffer now holds the last chunk as stored, so that the owner reading it back while it
            // finishes the file needs no statement.
            currentChunk_ = static_cast<int32_t>((size_ - 1) / ChunkSize);
            readCalls_ = 1;
        }
        emit signalStreamClosed();
    }
    // The owner may keep the closed stream for a while; it should not keep a statement or a chunk.
    closed_ = true;
    FilesLeftOpen::Remove(*this);
    readQuery_.reset();
    digests_.Settle();
    std::vector<unsigned char>().swap(buffer_);
    std::vector<unsigned char>().swap(spare_);
    if (writer_)
        model_->Transactions().EndFileWrite(bulkWrite_, size_);
}

bool BinaryDataStream::WriteToDevice(QIODevice* device, const std::atomic_bool* cancel)
{
    if (!device || !device->isWritable())
        return false;
    std::vector<unsigned char> piece(ChunkSize);
    int64_t copied = 0;
    while (copied < size_) {
        if (cancel && *cancel)
            return false;
        const int32_t n = Read(piece.data(), ChunkSize);
        if (n == 0)
            break;
        copied += n;
        if (device->write(reinterpret_cast<const char*>(piece.data()), n) != n)
            return false;
    }
    return true;
}

void BinaryDataStream::EnsureOpen() const
{
    if (closed_)
        throw std::runtime_error("Stored file stream is closed.");
}

void BinaryDataStream::EnsureBulkWrite()
{
    writer_ = true;
    if (!model_->Transactions().IsBulkWriteRunning(bulkWrite_))
        bulkWrite_ = model_->Transactions().BeginBulkWrite();
}

void BinaryDataStream::DiscardSignature() noexcept
{
    // The running signature belongs to the thread that fed it.
    if (!signatureOpen_ || signatureThread_ != std::this_thread::get_id())
        return;
    signatureOpen_ = false;
    try {
        Loader::Instance()->ResetSignature();
    } catch (...) {
        Tracer::PrintError("BinaryDataStream: the running signature could not be reset.");
    }
}

} // namespace Model
