#include "model/search/SearchThread.h"

#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/threads/WorkerJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QTableWidgetItem>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Model {

namespace {

const int PageSize = 100;
// A picture shows no text in a table, so no term can match it; its item is never made.
const int PictureType = 5;

const char* const CellsContext = "Model::SearchThread::SearchInCells";
const char* const BinariesContext = "Model::SearchThread::SearchInBinaries";
const char* const CellResultContext = "Model::SearchThread::GetCellResult";

// One page of cell values after the last cell of the page before, in cell order: each cell is read
// exactly once however the case was written, and every page costs the same.
const char* const CellPageStatement
    = "SELECT FIRST 100 DATAS.DATA, DATAS.\"TYPE\", CELLS.ID, DATAS.CRYPTED FROM \"CELLS\""
      " INNER JOIN \"DATAS\" ON CELLS.ID_DATA = DATAS.ID"
      " WHERE CELLS.ID > ? AND DATAS.ID_BINARY = -1 ORDER BY CELLS.ID";

const char* const CellResultStatement
    = "SELECT \"CELLS\".ID_ROW, \"CELLS\".ID_COLUMN, \"COLUMNS\".ID_GRID, \"GRIDS\".ID_KRITEM, \"KRITEMS\".NAME,"
      " \"COLUMNS\".SEQUENCE_NUMBER, \"ROWS\".SEQUENCE_NUMBER FROM \"CELLS\""
      " INNER JOIN \"COLUMNS\" ON \"COLUMNS\".ID = \"CELLS\".ID_COLUMN"
      " INNER JOIN \"ROWS\" ON \"ROWS\".ID = \"CELLS\".ID_ROW"
      " INNER JOIN \"GRIDS\" ON \"GRIDS\".ID = \"COLUMNS\".ID_GRID"
      " INNER JOIN \"KRITEMS\" ON \"KRITEMS\".ID = \"GRIDS\".ID_KRITEM"
      " WHERE \"CELLS\".ID = ?";

// Pictures (6) and multimedia files (7, 25), by kind; the item ID keeps the order stable within a kind.
const char* const FileNamesStatement
    = "SELECT KRITEMS.NAME, KRITEMS.ID, BINARIES.ID FROM BINARIES"
      " RIGHT JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM"
      " WHERE KRITEMS.ICON IN (6, 7, 25) ORDER BY KRITEMS.ICON, KRITEMS.ID";

struct CellValue {
    QByteArray data;
    int type;
    int cellId;
    int crypted;
};

struct FileName {
    QString name;
    int itemId;
    int binaryId;
};

// The cell's text as the table views show it; empty for a value that has no display.
QString DisplayTextOf(const CellValue& cell)
{
    if (cell.type == PictureType)
        return {};
    std::unique_ptr<QTableWidgetItem> item;
    try {
        item.reset(DatabaseModel::CreateTableItem(cell.type, cell.data, cell.crypted, false));
    } catch (const std::runtime_error&) {
        return {};
    }
    return item->text();
}

} // namespace

struct SearchThread::Queries {
    QSqlQuery cellPage;
    QSqlQuery cellResult;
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
        queries.cellPage = model_->GetQuery();
        queries.cellPage.setForwardOnly(true);
        Statement::Prepare(queries.cellPage, QString::fromLatin1(CellPageStatement), CellsContext);
        queries.cellResult = model_->GetQuery();
        queries.cellResult.setForwardOnly(true);
        queries.cellResult.prepare(QString::fromLatin1(CellResultStatement));
    }
    int lastCellId = std::numeric_limits<int>::min();
    std::vector<CellValue> page;
    page.reserve(PageSize);
    while (!stop_) {
        page.clear();
        {
            // The page is copied out under the lock, which is never held while a hit is handed over.
            Platform::AutoCriticalSection guard(model_->GetLock());
            Statement::Run(queries.cellPage, {lastCellId}, CellsContext);
            while (queries.cellPage.next())
                page.push_back({queries.cellPage.value(0).toByteArray(), queries.cellPage.value(1).toInt(),
                    queries.cellPage.value(2).toInt(), queries.cellPage.value(3).toInt()});
        }
        for (const CellValue& cell : page) {
            if (stop_)
                return;
            for (const QString& term : FindTerms(DisplayTextOf(cell))) {
                const SearchResult result = GetCellResult(queries.cellResult, cell.cellId, term);
                if (stop_)
                    return;
                emit signalItemFound(result);
            }
            ReportProgress(done, total);
        }
        if (page.size() < static_cast<size_t>(PageSize))
            return;
        lastCellId = page.back().cellId;
    }
}

SearchResult SearchThread::GetCellResult(QSqlQuery& query, int cellId, const QString& term)
{
    SearchResult result;
    Platform::AutoCriticalSection guard(model_->GetLock());
    Statement::Run(query, {cellId}, CellResultContext);
    if (query.next()) {
        result.term = term;
        result.rowId = query.value(0).toInt();
        result.columnId = query.value(1).toInt();
        result.gridId = query.value(2).toInt();
        result.itemId = query.value(3).toInt();
        result.itemName = query.value(4).toString();
        result.columnIndex = query.value(5).toInt() - 1;
        result.rowIndex = query.value(6).toInt() - 1;
    }
    return result;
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
