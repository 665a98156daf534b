#include "model/validate/CaseValidatorWrapper.h"

#include "model/CaseCorruptedException.h"
#include "model/EngineSignals.h"
#include "model/JoinedBulkRead.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/validate/CaseLinks.h"
#include "model/validate/CheckStatements.h"
#include "model/validate/ChunkVerifier.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Model {

namespace {

    using RecordText::Field;

    // The loader writes a hash text of up to 1,023 characters and its terminator.
    constexpr int HashBufferSize = 1024;
    // The record texts reach the running signature a piece of about this many characters at a time: a call for each
    // of a million records cost more than the hash itself.
    constexpr int RecordPieceCharacters = 32 * 1024;
    const char* const ChunksStatement = "SELECT DATA, CRYPTED FROM DATAS WHERE ID_BINARY = ? ORDER BY SEQUENCE_NUMBER";

    const char* const GridListContext = "DatabaseModel::ValidateTables";
    const char* const RowContext = "Model::CaseValidatorWrapper::RowBytes";
    const char* const SealContext = "Model::DatabaseModel::Seal";
    const char* const UnhashedContext = "Model::CaseValidatorWrapper::ValidateUnhashedRecords";
    constexpr int NoValueColumn = -1;

    // The record texts are the UTF-16 code units of the text, little-endian as QString holds them here.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "record texts are hashed as little-endian UTF-16");

    const void* Utf16Bytes(const QString& text)
    {
        return text.utf16();
    }

    int Utf16Size(const QString& text)
    {
        return text.size() * 2;
    }

} // namespace

CaseValidatorWrapper::CaseValidatorWrapper(DatabaseModel* model)
    : model_(model)
{
    progress_.SetStage(ValidationProgress::ComputingGlobalHash);
    // Direct: the case passes the progress on from the thread that checks, in the order it comes.
    connect(this, &CaseValidatorWrapper::signalOnChangeValidationProgress, model, &DatabaseModel::slotOnChangeValidationProgress,
        Qt::DirectConnection);
    connect(this, &CaseValidatorWrapper::signalSealProgress, model, &DatabaseModel::signalSealProgress, Qt::DirectConnection);
}

CaseValidatorWrapper::~CaseValidatorWrapper() = default;

QString CaseValidatorWrapper::CalculateGlobalDatabaseHash()
{
    progress_.SetStage(ValidationProgress::ComputingGlobalHash);
    return HashRecords();
}

QString CaseValidatorWrapper::HashRecords()
{
    LoaderWrapper& loader = *Loader::Instance();
    loader.ResetSignature();
    const std::atomic_bool never(false);
    CalculateRSA_ForKRItems(nullptr, never);
    CalculateRSA_ForBinaries(nullptr, never);
    CalculateRSA_ForDatas(nullptr, never);
    char hash[HashBufferSize] = {};
    loader.Finalize(nullptr, 0, hash, HashBufferSize);
    return QString::fromLatin1(hash);
}

int CaseValidatorWrapper::RecordsUnderTheGlobalHash()
{
    // Every record takes its ID from its table's generator, whose value counts them without reading them: a count of
    // the records read them all, a pass as long as the hash's own. Only the progress rests on it.
    const char* const context = "Model::CaseValidatorWrapper::RecordsUnderTheGlobalHash";
    Platform::AutoCriticalSection guard(model_->GetLock());
    QSqlQuery query = model_->GetQuery();
    CheckStatements::RunStatement(query,
        "SELECT GEN_ID(KRITEMSGENERATOR, 0) + GEN_ID(BINARIESGENERATOR, 0) + GEN_ID(DATASGENERATOR, 0) FROM RDB$DATABASE",
        context);
    const qint64 records = NextRecord(query, context) ? query.value(0).toLongLong() : 0;
    return static_cast<int>(std::clamp<qint64>(records, 1, std::numeric_limits<int>::max()));
}

QString CaseValidatorWrapper::Seal()
{
    // A termination signal's deadline waits for the seal: cut off, it would leave the case unsealed and writable.
    const SealUnderWay underWay;
    // The seal of a big phone reads a million records and more: the examiner sees how far it is.
    progress_.SetStage(ValidationProgress::Sealing);
    progress_.SetTotal(RecordsUnderTheGlobalHash());
    ReportSealProgress(0);
    const QString hash = HashRecords();
    QSqlQuery query = model_->GetQuery();
    if (StoreGlobalHash(hash, query)) {
        ReportSealProgress(100);
        return QString();
    }
    LogQueryError(query.lastError(), SealContext);
    // The engine's text says why, a full disk included.
    const QString reason = query.lastError().text().trimmed();
    return reason.isEmpty() ? QString::fromLatin1(QueryFailedText) : reason;
}

bool CaseValidatorWrapper::StoreGlobalHash(const QString& hash, QSqlQuery& query)
{
    Platform::AutoCriticalSection guard(model_->GetLock());
    if (!query.prepare(QStringLiteral("EXECUTE PROCEDURE SET_DATABASE_HASH(?)")))
        return false;
    query.addBindValue(hash);
    return query.exec();
}

QString CaseValidatorWrapper::StoredGlobalHash()
{
    const char* const context = "Model::CaseValidatorWrapper::ValidateGlobalHash";
    Platform::AutoCriticalSection guard(model_->GetLock());
    QSqlQuery query = model_->GetQuery();
    CheckStatements::RunStatement(query, "EXECUTE PROCEDURE GET_DATABASE_HASH", context);
    return NextRecord(query, context) ? query.value(0).toString() : QString();
}

void CaseValidatorWrapper::ValidateUnhashedRecords(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::ValidateUnhashedRecords");
    if (!*ok || *cancel)
        return;
    // The hashes leave these tables out (sealed cases rely on the hash definitions as they are), so a damaged
    // record there would otherwise pass unseen.
    ReadThrough("SELECT ID, ID_KRITEM, ID_CELL_NAME, ID_CELL_VALUE, SEQUENCE_NUMBER FROM PROPERTIES", NoValueColumn, *cancel);
    ReadThrough("SELECT ID, ID_GRID, ID_PROPERTY_CELL, COLUMN_TYPE, SEQUENCE_NUMBER FROM \"COLUMNS\"", NoValueColumn, *cancel);
    ReadThrough("SELECT ID, ID_KRITEM, BINARYSIZE, CONT_ACQ_INFO, IS_FULL_ACQUIRED, FEATURE_NAME, PLUGIN_ID FROM INTERNALINFO",
        NoValueColumn, *cancel);
    // Property names and values, captions and bookmark texts are all property cells.
    ReadThrough("SELECT PROPERTY_CELLS.ID, DATAS.DATA, DATAS.CRYPTED FROM PROPERTY_CELLS"
                " LEFT JOIN DATAS ON DATAS.ID = PROPERTY_CELLS.ID_DATA",
        1, *cancel);
    ValidateCaseLinks(*model_, *cancel);
}

void CaseValidatorWrapper::ReadThrough(const char* statement, int valueColumn, const std::atomic_bool& cancel)
{
    if (cancel)
        return;
    QSqlQuery query = model_->GetQuery();
    query.setForwardOnly(true);
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        if (!query.exec(QString::fromLatin1(statement))) {
            LogQueryError(query.lastError(), UnhashedContext);
            throw Utils::CaseCorruptedException();
        }
    }
    while (!cancel && NextRecord(query, UnhashedContext)) {
        if (valueColumn == NoValueColumn)
            continue;
        // Every stored value has bytes: a value row that is gone, or has none, cannot be read back.
        if (query.isNull(valueColumn) || query.value(valueColumn).toByteArray().isEmpty()) {
            Tracer::PrintError("%s -> record %lld has no stored value.", UnhashedContext, query.value(0).toLongLong());
            throw Utils::CaseCorruptedException();
        }
        DatabaseCryptor::Decrypt(query.value(valueColumn + 1).toInt(), query.value(valueColumn).toByteArray());
    }
    query.finish();
}

void CaseValidatorWrapper::ValidateGlobalHash(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    if (!*ok || *cancel)
        return;
    progress_.SetStage(ValidationProgress::VerifyingGlobalHash);
    const QString stored = StoredGlobalHash();
    if (stored.isEmpty()) {
        // A case that was never sealed does not validate.
        *ok = false;
        return;
    }
    LoaderWrapper& loader = *Loader::Instance();
    loader.ResetVerification();
    progress_.SetTotal(RecordsUnderTheGlobalHash());
    const QByteArray expected = stored.toLatin1();
    CalculateRSA_ForKRItems(&expected, *cancel);
    CalculateRSA_ForBinaries(&expected, *cancel);
    CalculateRSA_ForDatas(&expected, *cancel);
    const bool verdict = loader.VerifyData(nullptr, 0, expected.constData()) == 1;
    if (!*cancel)
        *ok = verdict;
}

void CaseValidatorWrapper::CalculateRSA_ForKRItems(const QByteArray* expected, const std::atomic_bool& cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::CalculateRSA_ForKRItems");
    static const Fields fields { Field::Number, Field::Text, Field::Number, Field::Number, Field::Number, Field::OptionalNumber,
        Field::Number, Field::Number, Field::Number };
    if (cancel)
        return;
    QSqlQuery query = model_->GetQuery();
    FeedRecords(query,
        "SELECT ID, NAME, MEANING, ICON, DATATYPE, ID_PARENT, PRIVATE_ITEMS, ITEMS, CHECK_STATE FROM KRITEMS ORDER BY ID", fields,
        {}, expected, cancel, "Model::CaseValidatorWrapper::CalculateRSA_ForKRItems");
}

void CaseValidatorWrapper::CalculateRSA_ForBinaries(const QByteArray* expected, const std::atomic_bool& cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::CalculateRSA_ForBinaries");
    static const Fields fields { Field::Number, Field::Number, Field::Text };
    if (cancel)
        return;
    QSqlQuery query = model_->GetQuery();
    FeedRecords(query, "SELECT ID, ID_KRITEM, \"HASH\" FROM BINARIES ORDER BY ID", fields, {}, expected, cancel,
        "Model::CaseValidatorWrapper::CalculateRSA_ForBinaries");
}

void CaseValidatorWrapper::CalculateRSA_ForDatas(const QByteArray* expected, const std::atomic_bool& cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::CalculateRSA_ForDatas");
    static const Fields fields { Field::Number, Field::Number, Field::Number, Field::Number, Field::OptionalNumber };
    const char* const context = "Model::CaseValidatorWrapper::CalculateRSA_ForDatas";
    if (cancel)
        return;
    QSqlQuery query = model_->GetQuery();
    // Bookmark values stay outside the hash, so that bookmarks may change after sealing.
    QSet<int> bookmarkValues;
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        CheckStatements::RunStatement(query, "SELECT ID FROM GET_DATAS_INFO_BOOKMARKS", context);
    }
    while (NextRecord(query, context))
        bookmarkValues.insert(query.value(0).toInt());
    query.finish();
    FeedRecords(query, "SELECT ID, ID_BINARY, \"TYPE\", SEQUENCE_NUMBER, CRYPTED FROM DATAS ORDER BY ID", fields, bookmarkValues,
        expected, cancel, context);
}

void CaseValidatorWrapper::FeedRecords(QSqlQuery& query, const char* statement, const Fields& fields, const QSet<int>& skipped,
    const QByteArray* expected, const std::atomic_bool& cancel, const char* context)
{
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        CheckStatements::RunStatement(query, statement, context);
    }
    LoaderWrapper& loader = *Loader::Instance();
    // The hash runs over the record texts one after another, so a piece of many of them hashes as they do one by one.
    QString records;
    records.reserve(RecordPieceCharacters * 2);
    const auto feed = [&] {
        if (expected)
            loader.UpdateVerify(Utf16Bytes(records), Utf16Size(records), expected->constData(), expected->size());
        else
            loader.Update(Utf16Bytes(records), Utf16Size(records));
        records.resize(0);
    };
    while (!cancel && NextRecord(query, context)) {
        if (!skipped.isEmpty() && skipped.contains(query.value(0).toInt()))
            continue;
        for (size_t column = 0; column < fields.size(); ++column) {
            const QVariant value = query.value(static_cast<int>(column));
            if (RecordText::IsMissing(value, fields[column])) {
                Tracer::PrintError(
                    "%s -> record %lld lacks its field %d.", context, query.value(0).toLongLong(), static_cast<int>(column));
                throw Utils::CaseCorruptedException();
            }
            RecordText::Append(records, value, fields[column]);
        }
        if (records.size() >= RecordPieceCharacters)
            feed();
        EmitProgress();
    }
    feed();
    query.finish();
}

void CaseValidatorWrapper::ValidateBinaries(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    if (!*ok || *cancel)
        return;
    progress_.SetStage(ValidationProgress::VerifyingBinaries);
    const char* const context = "Model::CaseValidatorWrapper::ValidateBinaries";
    // The list is read whole first: a cursor left open beside the chunk reads makes every one of them slower.
    std::vector<std::pair<int, QByteArray>> binaries;
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        QSqlQuery list = model_->GetQuery();
        list.setForwardOnly(true);
        if (!list.exec(QStringLiteral("SELECT BINARIES.ID, BINARIES.\"HASH\" FROM BINARIES")))
            CheckStatements::ReportFailure(list, context);
        while (NextRecord(list, context))
            binaries.emplace_back(list.value(0).toInt(), list.value(1).toString().toLatin1());
    }
    // One prepared statement walks the chunks of every binary: preparing statements per binary would cost
    // more than reading small files.
    QSqlQuery chunks = model_->GetQuery();
    chunks.setForwardOnly(true);
    Statement::Prepare(chunks, QString::fromLatin1(ChunksStatement), context);
    progress_.SetTotal(static_cast<int>(binaries.size()));
    Tracer::PrintLevel1("Begin validation...");
    // Each file's chunks are read here while the worker deciphers and checks the ones read before, the
    // file before included; the verdicts, and with them the progress, come in file order.
    ChunkVerifier verifier(*cancel);
    const auto takeVerdict = [&] {
        if (!verifier.TakeVerdict())
            *ok = false;
        EmitProgress();
    };
    for (size_t index = 0; index < binaries.size() && *ok && !*cancel; ++index) {
        Tracer::PrintLevel1("Index = %d", static_cast<int>(index));
        const QByteArray& hash = binaries[index].second;
        {
            Platform::AutoCriticalSection guard(model_->GetLock());
            CheckStatements::Run(chunks, { binaries[index].first }, context);
        }
        verifier.BeginFile(hash);
        while (!*cancel && NextRecord(chunks, context)) {
            verifier.AddChunk(chunks.value(1).toInt(), chunks.value(0).toByteArray());
            // Content alone makes a file without a hash fail.
            if (hash.isEmpty())
                break;
        }
        verifier.EndFile();
        while (verifier.FilesPending() > 1 && !*cancel)
            takeVerdict();
    }
    while (verifier.FilesPending() > 0 && *ok && !*cancel)
        takeVerdict();
}

void CaseValidatorWrapper::ValidateTables(std::atomic_bool* ok, std::atomic_bool* cancel)
{
    if (!*ok || *cancel)
        return;
    const bool result = ProcessGrids(nullptr, *cancel);
    if (!*cancel)
        *ok = result;
}

void CaseValidatorWrapper::CalculateHashForGrids(GridHashList* hashes)
{
    const std::atomic_bool never(false);
    ProcessGrids(hashes, never);
}

bool CaseValidatorWrapper::ProcessGrids(GridHashList* hashes, const std::atomic_bool& cancel)
{
    if (cancel)
        return false;
    progress_.SetStage(ValidationProgress::ProcessingGrids);
    progress_.SetTotal(static_cast<int>(model_->GetRowsInTable(QStringLiteral("\"ROWS\""), QString())));
    // Every grid's rows are read in one transaction through one statement, prepared once, a few rows a run: a
    // statement and a transaction per row cost the engine far more than the reading itself.
    const JoinedBulkRead read(*model_);
    StoredRows::Reader rowReader(*model_, model_->GetQuery(), RowContext);
    QSqlQuery grids = model_->GetQuery();
    grids.setForwardOnly(true);
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        if (!grids.prepare(QStringLiteral("SELECT GRIDS.ID, GRIDS.\"HASH\" FROM GRIDS"))) {
            const QByteArray text = grids.lastError().text().toUtf8();
            Tracer::PrintError("%s ERROR = %s", GridListContext, text.constData());
            throw std::runtime_error(QueryFailedText);
        }
        if (!grids.exec())
            CheckStatements::ReportFailure(grids, GridListContext);
    }
    bool result = true;
    while (result && !cancel && NextRecord(grids, GridListContext)) {
        const int gridId = grids.value(0).toInt();
        const QVariant storedHash = grids.value(1);
        QList<uint32_t> rowList;
        model_->GridReads().GetRowsForGrid(gridId, rowList, &cancel);
        const QVector<uint32_t> rows(rowList.begin(), rowList.end());
        if (hashes) {
            GenerateHash(rowReader, rows, *hashes, gridId, cancel);
            continue;
        }
        // Sealing stores no hash for a grid without rows: a grid that has rows without a hash, or has lost
        // the rows it was hashed with, fails.
        if (storedHash.toString().isEmpty() != rows.isEmpty()) {
            result = false;
            break;
        }
        VerifyData(rowReader, rows, storedHash.toString().toLatin1(), result, cancel);
    }
    grids.finish();
    return result;
}

void CaseValidatorWrapper::GenerateHash(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, GridHashList& hashes,
    int gridId, const std::atomic_bool& cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::GenerateHash");
    if (cancel || rows.isEmpty())
        return;
    LoaderWrapper& loader = *Loader::Instance();
    loader.ResetSignature();
    char hash[HashBufferSize] = {};
    for (int index = 0; index < rows.size(); ++index) {
        const QByteArray bytes = RowBytes(rowReader, rows, index);
        EmitProgress();
        if (index + 1 < rows.size() && !cancel) {
            loader.Update(bytes.constData(), bytes.size());
            continue;
        }
        loader.Finalize(bytes.constData(), bytes.size(), hash, HashBufferSize);
        break;
    }
    hashes.append({ QString::fromLatin1(hash), gridId });
}

void CaseValidatorWrapper::VerifyData(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, const QByteArray& hash,
    bool& result, const std::atomic_bool& cancel)
{
    TRACE_METHOD("Model::CaseValidatorWrapper::VerifyData");
    if (cancel || rows.isEmpty())
        return;
    LoaderWrapper& loader = *Loader::Instance();
    loader.ResetVerification();
    for (int index = 0; index < rows.size(); ++index) {
        result = false;
        const QByteArray bytes = RowBytes(rowReader, rows, index);
        EmitProgress();
        if (index + 1 < rows.size() && !cancel) {
            loader.UpdateVerify(bytes.constData(), bytes.size(), hash.constData(), hash.size());
            continue;
        }
        result = loader.VerifyData(bytes.constData(), bytes.size(), hash.constData()) == 1;
        break;
    }
}

QByteArray CaseValidatorWrapper::RowBytes(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, int index)
{
    QByteArray bytes;
    for (const StoredRows::Cell& cell : rowReader.Row(rows, index))
        bytes += DatabaseCryptor::Decrypt(cell.crypted, cell.stored.bytes);
    return bytes;
}

void CaseValidatorWrapper::UpdateGridHashes(const GridHashList& hashes)
{
    const char* const context = "Model::CaseValidatorWrapper::UpdateGridHashes";
    Platform::AutoCriticalSection guard(model_->GetLock());
    QSqlQuery query = model_->Transactions().GetKeptTransactionQuery();
    for (const auto& hash : hashes) {
        Statement::Prepare(query, QStringLiteral("UPDATE \"GRIDS\" SET \"HASH\"=:a WHERE ID=%1;").arg(hash.second), context);
        query.bindValue(QStringLiteral(":a"), hash.first);
        if (!query.exec())
            DatabaseModel::ReportQueryError(query, context);
    }
}

void CaseValidatorWrapper::EmitProgress()
{
    const int percent = progress_.Advance();
    if (percent < 0)
        return;
    // Each percentage once, and the whole only once the hash is stored.
    if (progress_.CurrentStage() == ValidationProgress::Sealing) {
        if (percent > sealReported_ && percent < 100)
            ReportSealProgress(percent);
    } else
        emit signalOnChangeValidationProgress(percent);
}

void CaseValidatorWrapper::ReportSealProgress(int percent)
{
    sealReported_ = percent;
    SealUnderWay::Report(percent);
    Tracer::PrintLevel1("Sealing the case: %d%%", percent);
    emit signalSealProgress(percent);
}

} // namespace Model
