#include "model/search/SearchThread.h"

#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/threads/SerialWorker.h"
#include "model/threads/WorkerJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <algorithm>
#include <array>
#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Model {

namespace {

const int PageSize = 100;
// A picture shows no text in a table, so no term can match it; its item is never made.
const int PictureType = 5;

const char* const CellsContext = "Model::SearchThread::SearchInCells";
const char* const CellsOfValueContext = "Model::SearchThread::AddCellsOfValue";
const char* const BinariesContext = "Model::SearchThread::SearchInBinaries";

// The values alone, in the order the engine finds them cheapest, which is the order they were stored in:
// only the values that hold a term are worth looking up their cells.
const char* const ValuesStatement = "SELECT ID, DATA, \"TYPE\", CRYPTED FROM DATAS WHERE ID_BINARY = -1";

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
const char* const FileNamesStatement
    = "SELECT KRITEMS.NAME, KRITEMS.ID, BINARIES.ID FROM BINARIES"
      " RIGHT JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM"
      " WHERE KRITEMS.ICON IN (6, 7, 25) ORDER BY KRITEMS.ICON, KRITEMS.ID";

struct StoredValue {
    QByteArray data;
    int type;
    int id;
    int crypted;
};

struct FileName {
    QString name;
    int itemId;
    int binaryId;
};

// The text the search looks in; empty for a value that has none.
QString SearchedTextOf(const StoredValue& cell)
{
    if (cell.type == PictureType)
        return {};
    try {
        return DatabaseModel::SearchedText(cell.type, DatabaseCryptor::Decrypt(cell.crypted, cell.data));
    } catch (const std::runtime_error&) {
        return {};
    }
}

// The next page of values; empty once there are no more.
std::vector<StoredValue> FetchPage(DatabaseModel& model, QSqlQuery& values)
{
    std::vector<StoredValue> page;
    page.reserve(PageSize);
    // A page is copied out under the lock, which is never held while a hit is handed over.
    Platform::AutoCriticalSection guard(model.GetLock());
    while (static_cast<int>(page.size()) < PageSize && values.next()) {
        // The driver reads a value into a buffer of 16 KiB or more; the page keeps copies of their own
        // size, and the driver's buffer serves the next value.
        const QByteArray fetched = values.value(1).toByteArray();
        page.push_back({QByteArray(fetched.constData(), fetched.size()), values.value(2).toInt(), values.value(0).toInt(),
            values.value(3).toInt()});
    }
    return page;
}

} // namespace

struct SearchThread::Queries {
    QSqlQuery values;
    QSqlQuery cellsOfValue;
};

struct SearchThread::ValueMatch {
    int valueId;
    QStringList terms;
};

struct SearchThread::CellHit {
    int cellId;
    // Without its term; all fields stay unset when the cell's row, column, grid or item is missing.
    SearchResult place;
    bool placed;
    QStringList terms;
};

SearchThread::SearchThread(QObject* parent) : QThread(parent)
{
    // Hits cross to the receiver's thread by value.
    qRegisterMetaType<Model::SearchResult>("Model::SearchResult");
}

SearchThread::~SearchThread()
{
    StopAndJoin(*this, [this] { Stop(); });
}

void SearchThread::SetModel(DatabaseModel* model)
{
    model_ = model;
}

void SearchThread::SetSearchList(const QStringList& terms)
{
    terms_ = terms;
}

void SearchThread::Stop()
{
    stop_ = true;
}

QStringList SearchThread::FindTerms(const QString& text) const
{
    QStringList found;
    for (const QString& term : terms_)
        if (!term.isEmpty() && text.contains(term, Qt::CaseInsensitive))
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
    try {
        Search();
    } catch (const std::exception& error) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on an error: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Model::SearchThread::run: the search ended on an unknown error.");
    }
    // The case file can switch modes only once no thread keeps a connection to it.
    try {
        model_->CloseThreadConnection();
    } catch (...) {
        Tracer::PrintError("Model::SearchThread::run: the thread's connection could not be closed.");
    }
}

void SearchThread::Search()
{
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
        Statement::Prepare(queries.values, QString::fromLatin1(ValuesStatement), CellsContext);
        queries.cellsOfValue = model_->GetQuery();
        queries.cellsOfValue.setForwardOnly(true);
        Statement::Prepare(queries.cellsOfValue, QString::fromLatin1(CellsOfValueStatement), CellsContext);
        Statement::Run(queries.values, {}, CellsContext);
    }
    // Three pages go at once: while this thread fetches a page, one worker deciphers and matches the page
    // before it, and another hands over the hits of the page before that, which this thread looked up. A
    // page is counted once its hits are all handed over, and a stop keeps them. The pages take turns in two
    // places that this thread fills and frees; the workers only read them, and end before them.
    std::array<std::vector<StoredValue>, 2> pages;
    std::vector<CellHit> hits;
    size_t handedValues = 0;
    std::future<std::vector<ValueMatch>> matching;
    std::future<void> handing;
    SerialWorker matcher;
    SerialWorker handOver;
    const auto matchLater = [this, &matcher](const std::vector<StoredValue>& page) {
        return matcher.Run([this, &page] {
            std::vector<ValueMatch> matches;
            for (const StoredValue& value : page) {
                if (stop_)
                    break;
                QStringList terms = FindTerms(SearchedTextOf(value));
                if (!terms.isEmpty())
                    matches.push_back({value.id, std::move(terms)});
            }
            return matches;
        });
    };
    size_t matched = 0;
    pages[matched] = FetchPage(*model_, queries.values);
    matching = matchLater(pages[matched]);
    while (!pages[matched].empty() && !stop_) {
        const size_t fetched = 1 - matched;
        pages[fetched] = FetchPage(*model_, queries.values);
        if (!FinishHandOver(handing, handedValues, done, total))
            return;
        hits.clear();
        for (const ValueMatch& match : matching.get())
            AddCellsOfValue(queries.cellsOfValue, match.valueId, match.terms, hits);
        // Values are stored in the order of their cells, each written with its own; a value that moved or
        // that several cells show still gives its hits in cell order within the page.
        std::stable_sort(hits.begin(), hits.end(), [](const CellHit& left, const CellHit& right) { return left.cellId < right.cellId; });
        handedValues = pages[matched].size();
        if (!hits.empty())
            handing = handOver.Run([this, &hits] { HandOver(hits); });
        matching = matchLater(pages[fetched]);
        matched = fetched;
    }
    FinishHandOver(handing, handedValues, done, total);
}

void SearchThread::HandOver(const std::vector<CellHit>& hits)
{
    for (const CellHit& hit : hits) {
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

bool SearchThread::FinishHandOver(std::future<void>& handing, size_t values, int64_t& done, int64_t total)
{
    if (handing.valid())
        handing.get();
    for (size_t index = 0; index < values && !stop_; ++index)
        ReportProgress(done, total);
    return !stop_;
}

void SearchThread::AddCellsOfValue(QSqlQuery& query, int valueId, const QStringList& terms, std::vector<CellHit>& hits)
{
    Platform::AutoCriticalSection guard(model_->GetLock());
    Statement::Run(query, {valueId}, CellsOfValueContext);
    while (query.next()) {
        CellHit hit{query.value(0).toInt(), SearchResult(), false, terms};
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
        while (query.next()) {
            // An item of these kinds without a stored file has no binary to point to.
            const int binaryId = query.isNull(2) ? -1 : query.value(2).toInt();
            files.push_back({query.value(0).toString().toUpper(), query.value(1).toInt(), binaryId});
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
