// A stored file whose chunks hold the fuzzer's bytes, read back through the stream: the first byte chooses the
// two chunks' cipher methods, then the pieces of the input (0-separated) are the stored chunks and the read
// lengths. A chunk that deciphers badly ends in the case-corrupted error; no read goes past a buffer.
#include "fuzz/model/SmallCase.h"
#include "fuzz/support/FuzzInput.h"
#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/stream/BinaryDataStream.h"

#include <QFile>
#include <QSqlQuery>

#include <array>
#include <memory>
#include <vector>

namespace {

// Made once per process: opening a case, preparing a statement and a stream's chunk buffer of 1 MiB (which the
// address sanitizer maps, fills and unmaps anew each time) would otherwise cost many times the reading itself.
struct OpenCase {
    std::unique_ptr<Model::DatabaseModel> database;
    std::vector<int> chunkIds;
    std::unique_ptr<QSqlQuery> update;
    std::unique_ptr<Model::BinaryDataStream> stream;
};

OpenCase& WorkingCase()
{
    static OpenCase open = [] {
        const SmallCase& sealed = SealedSmallCase();
        const QString path = sealed.path + QStringLiteral(".chunks.kr");
        QFile::remove(path);
        if (!QFile::copy(sealed.path, path))
            __builtin_trap();
        OpenCase made { std::make_unique<Model::DatabaseModel>(nullptr), {}, {}, {} };
        if (!made.database->Open(path, 9))
            __builtin_trap();
        QSqlQuery query = made.database->GetQuery();
        query.prepare(QStringLiteral("SELECT ID FROM DATAS WHERE ID_BINARY = ? ORDER BY SEQUENCE_NUMBER"));
        query.addBindValue(sealed.binaryId);
        if (!query.exec())
            __builtin_trap();
        while (query.next())
            made.chunkIds.push_back(query.value(0).toInt());
        made.update = std::make_unique<QSqlQuery>(made.database->GetQuery());
        made.update->prepare(QStringLiteral("UPDATE DATAS SET DATA = ?, CRYPTED = ? WHERE ID = ?"));
        // Inert until an input reopens it on the case.
        made.stream = std::make_unique<Model::BinaryDataStream>(nullptr, sealed.binaryId, Model::BinaryDataStream::ReadMode);
        return made;
    }();
    return open;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::array<int, 5> Methods { 0, 2, 4, 6, 8 };
    OpenCase& open = WorkingCase();
    FuzzInput input(data, size);
    const uint8_t methods = input.TakeByte();
    for (size_t index = 0; index < open.chunkIds.size(); ++index) {
        const std::string stored = input.TakeUntil(0);
        open.update->bindValue(0, QByteArray::fromStdString(stored));
        open.update->bindValue(1, Methods[(methods >> (4 * index)) % Methods.size()]);
        open.update->bindValue(2, open.chunkIds[index]);
        if (!open.update->exec())
            __builtin_trap();
    }
    Model::BinaryDataStream& stream = *open.stream;
    static std::vector<unsigned char> buffer(70000);
    try {
        // Reopening starts the stream over as a new one would, keeping only its buffer's memory.
        stream.Reopen(open.database.get(), SealedSmallCase().binaryId, Model::BinaryDataStream::ReadMode);
        const int64_t size = stream.GetSize();
        int64_t total = 0;
        for (int read = 0; read < 64; ++read) {
            const int32_t wanted = static_cast<int32_t>(input.TakeUint16() % buffer.size()) + 1;
            const int32_t got = stream.Read(buffer.data(), wanted);
            if (got < 0 || got > wanted)
                __builtin_trap();
            total += got;
            if (got == 0)
                break;
        }
        if (total > size)
            __builtin_trap();
        int64_t position = 0;
        stream.Seek(-static_cast<int64_t>(input.TakeByte()) * 1000, 2, &position);
        stream.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
    } catch (const Model::Utils::CaseCorruptedException&) {
        // The documented end of a chunk that does not decipher.
    }
    // Ends the read statement (and its transaction) before the next input's update, as closing would.
    stream.Reopen(nullptr, SealedSmallCase().binaryId, Model::BinaryDataStream::ReadMode);
    return 0;
}
