/*
 * Reads one stored value front to back, each call of Next running the prepared statement for the
 * bytes at the current offset and deciphering them. The offset and the last ciphered block carry
 * over between calls, so pieces come strictly in order until AtEnd. The statement is held by
 * reference and must outlive the object.
 */
#include "model/grid/StoredValuePieces.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>

namespace Model {

namespace {

    const char* const Context = "Model::StoredValuePieces::Next";
    constexpr int BlockSize = 16;

    static_assert(StoredValuePieces::PieceBytes % BlockSize == 0, "a piece is whole cipher blocks");
    static_assert(StoredValuePieces::PieceBytes >= DatabaseCryptor::PrefixSize, "the first piece holds the ciphered prefix");

} // namespace

QString StoredValuePieces::Statement()
{
    return QStringLiteral("SELECT SUBSTRING(DATA FROM CAST(? AS BIGINT) FOR CAST(? AS INTEGER)) FROM DATAS WHERE ID = ?");
}

StoredValuePieces::StoredValuePieces(DatabaseModel& model, QSqlQuery& statement, int dataId, int crypted, qint64 storedBytes)
    : model_(model)
    , statement_(statement)
    , dataId_(dataId)
    , crypted_(crypted)
    , storedBytes_(storedBytes)
{
}

QByteArray StoredValuePieces::Next()
{
    // The last piece may be shorter: 10 MiB comes as 4, 4 and 2 MiB.
    const qint64 expected = std::min<qint64>(PieceBytes, storedBytes_ - offset_);
    QByteArray piece;
    {
        Platform::AutoCriticalSection guard(model_.GetLock());
        // The engine counts a blob's bytes from 1.
        Statement::Run(statement_, { offset_ + 1, expected, dataId_ }, Context);
        if (statement_.next())
            piece = statement_.value(0).toByteArray();
    }
    // A missing row leaves the piece empty and so fails here too.
    if (piece.size() != expected) {
        Tracer::PrintError("%s: value %d holds %lld bytes where its stored length says %lld.", Context, dataId_,
            static_cast<long long>(offset_ + piece.size()), static_cast<long long>(storedBytes_));
        throw Utils::CaseCorruptedException();
    }
    QByteArray plain = DatabaseCryptor::DecryptPiece(crypted_, piece, offset_, storedBytes_, before_);
    // Offset and block move on only after deciphering succeeded, so a throw leaves both unchanged.
    offset_ += piece.size();
    // Taken from the ciphered piece, not from the plain bytes.
    before_ = piece.right(BlockSize);
    return plain;
}

} // namespace Model
