#include "model/search/SearchThread.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/StoredValueColumns.h"
#include "model/grid/StoredValuePieces.h"
#include "model/search/TermsInPieces.h"
#include "model/threads/SerialWorker.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Model {

namespace {

    const int PageSize = 100;
    // Values matched on a worker at a time, while the search thread fetches the next ones: at most this many, and no
    // more pages once they hold BatchBytes.
    const int BatchSize = 2000;
    const size_t BatchBytes = 16 * 1024 * 1024;
    // What a batch holds of a value: its first 64 KiB, whole cipher blocks. A text longer than that is searched whole
    // once its batch is matched, read a piece at a time (StoredValuePieces) on the search thread; what any other value
    // shows is in its first bytes.
    const int FirstBytes = 64 * 1024;
    // A picture shows no text in a table, so no term can match it; its item is never made.
    const int PictureType = 5;

    const char* const CellsContext = "Model::SearchThread::SearchInCells";
    const char* const CellsOfValueContext = "Model::SearchThread::AddCellsOfValue";
    const char* const BinariesContext = "Model::SearchThread::SearchInBinaries";

    // The values alone, in the order the engine finds them cheapest, which is the order they were stored in:
    // only the values that hold a term are worth looking up their cells. Each comes in its result row, as the
    // tables read them: a blob read of its own for every value cost the search most of its time.
    QString ValuesStatement()
    {
        return QStringLiteral("SELECT ID, \"TYPE\", CRYPTED, ") + StoredValueColumns::Select("DATA", QString::number(FirstBytes))
            + QStringLiteral(" FROM DATAS WHERE ID_BINARY = -1");
    }

    // Every cell that shows the value, with where it stands. The outer joins keep a cell whose row, column,
    // grid or item is missing, which then gives an empty hit as it always has.
    const char* const CellsOfValueStatement
        = "SELECT \"CELLS\".ID, \"CELLS\".ID_ROW, \"CELLS\".ID_COLUMN, \"COLUMNS\".ID_GRID, \"GRIDS\".ID_KRITEM,"
          " \"KRITEMS\".NAME, \"COLUMNS\".SEQUENCE_NUMBER, \"ROWS\".SEQUENCE_NUMBER, \"ROWS\".ID, \"KRITEMS\".ID"
          " FROM \"CELLS\""
          " LEFT JOIN \"COLUMNS\" ON \"COLUMNS\".ID = \"CELLS\".ID_COLUMN"
          " LEFT JOIN \"ROWS\" ON \"ROWS\".ID = \"CELLS\".ID_ROW"
          " LEFT JOIN \"GRIDS\" ON \"GRIDS\".ID = \"COLUMNS\".ID_GRID"
          " LEFT JOIN \"KRITEMS\" ON \"KRITEMS\".ID = \"GRIDS\".ID_KRITEM"
          " WHERE \"CELLS\".ID_DATA = ?";

    // Pictures (6) and multimedia files (7, 25), by kind; the item ID keeps the order stable within a kind.
    const char* const FileNamesStatement = "SELECT KRITEMS.NAME, KRITEMS.ID, BINARIES.ID FROM BINARIES"
                                           " RIGHT JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM"
                                           " WHERE KRITEMS.ICON IN (6, 7, 25) ORDER BY KRITEMS.ICON, KRITEMS.ID";

    // A value as read: its first bytes of those the case stores.
    struct StoredValue {
        QByteArray data;
        qint64 storedBytes;
        int type;
        int id;
        int crypted;
    };

    struct FileName {
        QString name;
        int itemId;
        int binaryId;
    };

    // A text longer than its batch holds, which is searched a piece at a time.
    bool SearchedInPieces(const StoredValue& cell)
    {
        return cell.type >= 1 && cell.type <= 3 && cell.storedBytes > cell.data.size();
    }

    // The text the search looks in of a value that its batch holds; empty for a value that has none.
    QString SearchedTextOf(const StoredValue& cell)
    {
        if (cell.type == PictureType)
            return {};
        try {
            return DatabaseModel::SearchedText(
                cell.type, DatabaseCryptor::DecryptFirst(cell.crypted, cell.data, cell.storedBytes));
        } catch (const std::runtime_error&) {
            return {};
        }
    }

    // The terms in the text of a value longer than its batch holds, read a piece at a time, until a stop.
    QStringList TermsOfPieces(
        DatabaseModel& model, QSqlQuery& pieces, const QStringList& terms, const std::atomic_bool& stop, const StoredValue& value)
    {
        Tracer::PrintLevel1("%s -> value %d holds %lld bytes: the search reads it in pieces.", CellsContext, value.id,
            static_cast<long long>(value.storedBytes));
        StoredValuePieces read(model, pieces, value.id, value.crypted, value.storedBytes);
        TermsInPieces found(terms, value.type, stop);
        try {
            bool more = true;
            while (more && !read.AtEnd()) {
                const QByteArray plain = read.Next();
                more = found.Add(plain, read.AtEnd());
            }
        } catch (const std::runtime_error&) {
            // A stop cancels the piece that is being read.
            if (!stop)
                throw;
        }
        return found.Found();
    }

    // Appends the next page of values to the batch, counting their bytes; false once there are no more.
    bool FetchPage(DatabaseModel& model, QSqlQuery& values, std::vector<StoredValue>& batch, size_t& bytes)
    {
        // A page is copied out under the lock, which is never held while a hit is handed over.
        Platform::AutoCriticalSection guard(model.GetLock());
        for (int count = 0; count < PageSize; ++count) {
            if (!NextRecord(values, CellsContext))
                return false;
            // The driver reads a long value into a buffer of 16 KiB or more; a batch keeps thousands of values,
            // so it keeps them at their own size, and the driver's buffer serves the next value.
            StoredValueColumns::Read value = StoredValueColumns::Bytes(values, 3);
            value.bytes.squeeze();
            bytes += static_cast<size_t>(value.bytes.size());
            batch.push_back({ std::move(value.bytes), value.storedBytes, values.value(1).toInt(), values.value(0).toInt(),
                values.value(2).toInt() });
        }
        return true;
    }

} // namespace

struct SearchThread::Queries {
    QSqlQuery values;
    QSqlQuery cellsOfValue;
    QSqlQuery pieces;
};

struct SearchThread::ValueMatch {
    // The value's place in its batch.
    size_t index;
    int valueId;
    QStringList terms;
    // A text that its batch holds only the start of: its terms are not known until it has been read in pieces.
    bool inPieces;
};

// The matches of a batch's values up to the first one that could not be read, and what failed there.
struct SearchThread::BatchMatches {
    std::vector<ValueMatch> matches;
    std::exception_ptr failure;
};

struct SearchThread::CellHit {
    // The place of the cell's value in its batch.
    size_t index;
    int cellId;
    // Without its term; all fields stay unset when the cell's row, column, grid or item is missing.
    SearchResult place;
    bool placed;
    QStringList terms;
};

SearchThread::SearchThread(QObject* parent)
    : QThread(parent)
{
    // Hits cross to the receiver's thread by value.
    qRegisterMetaType<Model::SearchResult>("Model::SearchResult");
}

SearchThread::~SearchThread()
{
    Platform::JoinThread(*this, [this] { Stop(); });
}

void SearchThread::SetModel(DatabaseModel* model)
{
    model_ = model;
}

void SearchThread::SetSearchList(const QStringList& terms)
{
    terms_ = terms;
    wordList_.clear();
}

void SearchThread::SetWordList(const QByteArray& content)
{
    terms_.clear();
    wordList_ = content;
}

void SearchThread::Stop()
{
    stop_ = true;
    statement_.Cancel();
}

void SearchThread::ReadWordList()
{
    if (wordList_.isNull())
        return;
    terms_.clear();
    // Line by line, never all lines at once: a stop ends the reading within a line.
    for (int start = 0; start <= wordList_.size(); ++start) {
        if (stop_)
            return;
        int end = wordList_.indexOf('\n', start);
        if (end < 0)
            end = wordList_.size();
        const QByteArray term = wordList_.mid(start, end - start).trimmed();
        if (!term.isEmpty())
            terms_.append(QString::fromLocal8Bit(term));
        start = end;
    }
    wordList_.clear();
    terms_.sort(Qt::CaseSensitive);
}

QStringList SearchThread::FindTerms(const QString& text) const
{
    QStringList found;
    for (const QString& term : terms_)
        if (TermsInPieces::Holds(text, term))
            found.append(term);
    return found;
}

void SearchThread::run()
{
    TRACE_METHOD("Model::SearchThread::run");
    stop_ = false;
    lastProgress_ = -1;
    if (!model_)
        return;
    std::optional<bool> failure;
    try {
        ReadWordList();
        Search();
    } catch (const Utils::CaseCorruptedException&) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on a value that cannot be read: the case is damaged.");
        failure = true;
    } catch (const QueryFailure& error) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on an error: %s", error.what());
        failure = SaysDamaged(error.EngineText());
    } catch (const std::exception& error) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on an error: %s", error.what());
        failure = false;
    } catch (...) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on an unknown error.");
        failure = false;
    }
    // The case file can switch modes only once no thread keeps a connection to it.
    try {
        model_->CloseThreadConnection();
    } catch (...) {
        Tracer::PrintError("Model::SearchThread::run: the thread's connection could not be closed.");
    }
    // A stop cancels the statement that runs, which then fails: that failure is the stop's.
    if (failure && !stop_)
        emit signalFailed(*failure);
}

void SearchThread::Search()
{
    if (stop_)
        return;
    const RunningStatement::Watch watch(statement_, *model_);
    int64_t done = 0;
    const int64_t total = static_cast<int64_t>(GetCellDataCount()) + GetBinaryCount();
    {
        Queries queries;
        SearchInCells(queries, done, total);
    }
    if (stop_)
        return;
    SearchInBinaries(done, total);
}

uint32_t SearchThread::GetCellDataCount()
{
    return model_->GetRowsInTable(QStringLiteral("DATAS"), QStringLiteral("WHERE DATAS.ID_BINARY = -1"));
}

uint32_t SearchThread::GetBinaryCount()
{
    return model_->GetRowsInTable(QStringLiteral("BINARIES"), QString());
}

void SearchThread::SearchInCells(Queries& queries, int64_t& done, int64_t total)
{
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        queries.values = model_->GetQuery();
        queries.values.setForwardOnly(true);
        Statement::Prepare(queries.values, ValuesStatement(), CellsContext);
        queries.cellsOfValue = model_->GetQuery();
        queries.cellsOfValue.setForwardOnly(true);
        Statement::Prepare(queries.cellsOfValue, QString::fromLatin1(CellsOfValueStatement), CellsContext);
        queries.pieces = model_->GetQuery();
        queries.pieces.setForwardOnly(true);
        Statement::Prepare(queries.pieces, StoredValuePieces::Statement(), CellsContext);
        Statement::Run(queries.values, {}, CellsContext);
    }
    // Three batches of values go at once: while this thread fetches a batch, one worker deciphers and
    // matches the batch before it, and another hands over the hits of the batch before that, whose cells
    // this thread looked up. The hits go a page at a time, each page counted once its hits are, so that a
    // stop keeps the hits of every page done. Both batches of values belong to this thread, which frees
    // what it fetched; the workers only read what they are given, and end first. A text longer than its batch
    // holds is read and searched in pieces by this thread once the worker has matched the rest of its batch.
    std::vector<StoredValue> fetched;
    std::vector<StoredValue> matched;
    std::vector<CellHit> hits;
    std::future<BatchMatches> matching;
    std::future<void> handing;
    SerialWorker matcher;
    SerialWorker handOver;
    bool more = true;
    // What ends the search: a value or a fetch that cannot be read. The values before it are still searched and their
    // hits handed over; none after it.
    std::exception_ptr failure;
    const auto fetchBatch = [&] {
        size_t bytes = 0;
        try {
            while (more && !stop_ && fetched.size() < static_cast<size_t>(BatchSize) && bytes < BatchBytes)
                more = FetchPage(*model_, queries.values, fetched, bytes);
        } catch (...) {
            failure = std::current_exception();
            more = false;
        }
    };
    fetchBatch();
    while (!fetched.empty() && !stop_) {
        matched.swap(fetched);
        matching = matcher.Run([this, &matched] {
            BatchMatches batch;
            try {
                for (size_t index = 0; index < matched.size() && !stop_; ++index) {
                    if (SearchedInPieces(matched[index])) {
                        batch.matches.push_back({ index, matched[index].id, {}, true });
                        continue;
                    }
                    QStringList terms = FindTerms(SearchedTextOf(matched[index]));
                    if (!terms.isEmpty())
                        batch.matches.push_back({ index, matched[index].id, std::move(terms), false });
                }
            } catch (...) {
                batch.failure = std::current_exception();
            }
            return batch;
        });
        fetched.clear();
        fetchBatch();
        BatchMatches batch = matching.get();
        for (size_t index = 0; index < batch.matches.size() && !batch.failure && !stop_; ++index) {
            if (!batch.matches[index].inPieces)
                continue;
            try {
                batch.matches[index].terms
                    = TermsOfPieces(*model_, queries.pieces, terms_, stop_, matched[batch.matches[index].index]);
            } catch (...) {
                batch.failure = std::current_exception();
                batch.matches.resize(index);
            }
        }
        std::vector<ValueMatch>& matches = batch.matches;
        // Each value's terms as of a value read whole: one without any has no hits.
        matches.erase(
            std::remove_if(matches.begin(), matches.end(), [](const ValueMatch& match) { return match.terms.isEmpty(); }),
            matches.end());
        if (handing.valid())
            handing.get();
        if (stop_)
            return;
        // The lock is taken for each value and never held while a hit is handed over.
        hits.clear();
        for (const ValueMatch& match : matches)
            AddCellsOfValue(queries.cellsOfValue, match, hits);
        handing
            = handOver.Run([this, &hits, values = matched.size(), &done, total] { HandOverBatch(hits, values, done, total); });
        // A value of this batch comes before anything fetched after it.
        if (batch.failure) {
            failure = batch.failure;
            break;
        }
    }
    // The last batch's hand-over ends the search on its error as every other's does.
    if (handing.valid())
        handing.get();
    if (failure && !stop_)
        std::rethrow_exception(failure);
}

void SearchThread::HandOverBatch(std::vector<CellHit>& hits, size_t values, int64_t& done, int64_t total)
{
    size_t hit = 0;
    for (size_t first = 0; first < values && !stop_; first += PageSize) {
        const size_t end = std::min(first + PageSize, values);
        size_t pageEnd = hit;
        while (pageEnd < hits.size() && hits[pageEnd].index < end)
            ++pageEnd;
        HandOverPage(hits, hit, pageEnd);
        hit = pageEnd;
        for (size_t index = first; index < end && !stop_; ++index)
            ReportProgress(done, total);
    }
}

void SearchThread::HandOverPage(std::vector<CellHit>& hits, size_t first, size_t end)
{
    // Values are stored in the order of their cells, each written with its own; a value that moved or that
    // several cells show still gives its hits in cell order within the page.
    std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.begin() + static_cast<std::ptrdiff_t>(end),
        [](const CellHit& left, const CellHit& right) { return left.cellId < right.cellId; });
    for (size_t index = first; index < end; ++index) {
        const CellHit& hit = hits[index];
        for (const QString& term : hit.terms) {
            if (stop_)
                return;
            SearchResult result = hit.place;
            if (hit.placed)
                result.term = term;
            emit signalItemFound(result);
        }
    }
}

void SearchThread::AddCellsOfValue(QSqlQuery& query, const ValueMatch& match, std::vector<CellHit>& hits)
{
    Platform::AutoCriticalSection guard(model_->GetLock());
    Statement::Run(query, { match.valueId }, CellsOfValueContext);
    while (NextRecord(query, CellsOfValueContext)) {
        CellHit hit { match.index, query.value(0).toInt(), SearchResult(), false, match.terms };
        // Column, row, grid and item all present, as an inner join over them would find the cell.
        hit.placed = !query.isNull(3) && !query.isNull(8) && !query.isNull(4) && !query.isNull(9);
        if (hit.placed) {
            hit.place.rowId = query.value(1).toInt();
            hit.place.columnId = query.value(2).toInt();
            hit.place.gridId = query.value(3).toInt();
            hit.place.itemId = query.value(4).toInt();
            hit.place.itemName = query.value(5).toString();
            hit.place.columnIndex = query.value(6).toInt() - 1;
            hit.place.rowIndex = query.value(7).toInt() - 1;
        }
        hits.push_back(std::move(hit));
    }
}

void SearchThread::SearchInBinaries(int64_t& done, int64_t total)
{
    std::vector<FileName> files;
    {
        Platform::AutoCriticalSection guard(model_->GetLock());
        QSqlQuery query = model_->GetQuery();
        query.setForwardOnly(true);
        query.prepare(QString::fromLatin1(FileNamesStatement));
        Statement::Run(query, {}, BinariesContext);
        while (NextRecord(query, BinariesContext)) {
            // An item of these kinds without a stored file has no binary to point to.
            const int binaryId = query.isNull(2) ? -1 : query.value(2).toInt();
            files.push_back({ query.value(0).toString().toUpper(), query.value(1).toInt(), binaryId });
        }
    }
    for (const FileName& file : files) {
        if (stop_)
            return;
        for (const QString& term : FindTerms(file.name)) {
            if (stop_)
                return;
            SearchResult result;
            result.term = term;
            result.itemId = file.itemId;
            result.binaryId = file.binaryId;
            result.itemName = file.name;
            emit signalItemFound(result);
        }
        ReportProgress(done, total);
    }
}

void SearchThread::ReportProgress(int64_t& done, int64_t total)
{
    // The value is taken before the row is counted, so a run never reports 100.
    const int percent = total > 0 ? static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total)) : 0;
    ++done;
    if (percent == lastProgress_)
        return;
    lastProgress_ = percent;
    emit signalOnProgress(percent);
}

} // namespace Model
