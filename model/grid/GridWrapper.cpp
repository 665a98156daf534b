#include "model/grid/GridWrapper.h"

#include "model/DatabaseModel.h"
#include "model/IModel.h"
#include "model/Statement.h"
#include "model/threads/WriteStop.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Model {

namespace {

    const char* const PrepareContext = "Model::GridWrapper::PrepareQueries";
    const char* const RowsContext = "Model::GridWrapper::HasRows";
    const char* const ColumnsStatement = "SELECT ID FROM \"COLUMNS\" WHERE ID_GRID=? ORDER BY SEQUENCE_NUMBER";
    // The signature text is 64 characters; the loader asks for room to spare.
    const int SignatureBufferSize = 1024;

    std::u16string ToU16(const QString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }

} // namespace

GridWrapper::GridWrapper(DatabaseModel* model, IModel* modelInterface)
    : INodeWrapper(model)
    , modelInterface_(modelInterface)
{
    FillGridTable(modelInterface);
}

GridWrapper::GridWrapper(
    DatabaseModel* model, IModel* modelInterface, std::shared_ptr<PluginManager::FolderCallbacks> parentTable)
    : INodeWrapper(model, std::move(parentTable))
    , modelInterface_(modelInterface)
{
    FillGridTable(modelInterface);
}

GridWrapper::~GridWrapper() = default;

void GridWrapper::FillGridTable(IModel* modelInterface)
{
    SetKind(false, false, true);
    auto table = std::make_shared<PluginManager::GridCallbacks>();
    CopyNodeWords(table->Node);
    table->AddRow = &GridWrapper::OnAddRow;
    table->EndRows = &GridWrapper::OnEndRows;
    table->SetCaptions = &GridWrapper::OnSetCaptions;
    table->GetRow = &GridWrapper::OnGetRow;
    table->GetRowCount = &GridWrapper::OnGetRowCount;
    table->GetCaptions = &GridWrapper::OnGetCaptions;
    gridTable_ = std::move(table);
    if (!modelInterface)
        return;
    static const int copyType = qRegisterMetaType<Model::GridTableCopy*>("Model::GridTableCopy*");
    (void)copyType;
    connect(this, &GridWrapper::signalFillAllModels, modelInterface, &IModel::slotFillAllModels, Qt::BlockingQueuedConnection);
    connect(this, &GridWrapper::signalGetTable, modelInterface, &IModel::slotGetTable, Qt::BlockingQueuedConnection);
}

int GridWrapper::SetCaptions(const PluginManager::CaptionData* captions, int count)
{
    // Every row holds one cell per column, as validation checks: a column added after rows would have none.
    if (HasRows()) {
        Tracer::PrintError("[ERROR] GridWrapper::SetCaptions -> the grid %u already has rows; its captions are refused.",
            static_cast<unsigned>(GetID()));
        return 0;
    }
    // Every stored value has bytes (validation takes a value without them for a damaged case): a caption
    // without bytes is stored as the empty text.
    std::vector<PluginManager::CaptionData> stored(captions, captions + std::max(count, 0));
    for (PluginManager::CaptionData& caption : stored) {
        if (!caption.data || caption.size <= 0) {
            caption.data = u"";
            caption.size = static_cast<int32_t>(sizeof(char16_t));
        }
    }
    GetModel()->AddColumnsItems(static_cast<int>(GetID()), stored.data(), static_cast<int>(stored.size()));
    return 1;
}

int GridWrapper::SetRowEventHandler(const PluginManager::CellData* cells, int count, int rowIndex)
{
    // The plug-in hands over all the rows in one save: a stop ends it before this row, and its EndRows keeps the
    // rows stored so far, hashed.
    ThrowWhenWritesStopped();
    DatabaseModel* model = GetModel();
    Platform::AutoCriticalSection guard(model->GetLock());
    // A row that comes without a series running starts one, as row 0 does.
    if (rowIndex == 0 || !rowsStarted_)
        StartRows();
    else if (!statements_ || !model->Transactions().IsBulkWriteRunning(bulkWrite_))
        PrepareQueries(); // another statement on this thread has ended the bulk write; the rows go on in a new one
    if (count < 0 || static_cast<size_t>(count) != columnIds_.size()) {
        Tracer::PrintError("[ERROR] GridWrapper::SetRowEventHandler -> Columns count != records count.");
        throw std::runtime_error("Columns count != records count.");
    }
    statements_->Store(cells);
    LoaderWrapper* loader = Loader::Instance();
    for (int index = 0; index < count; ++index) {
        loader->Update(cells[index].data, cells[index].size);
        groupBytes_ += std::max(cells[index].size, 0);
    }
    rowStored_ = true;
    if (++groupRows_ >= RowsPerCommit || groupBytes_ >= BytesPerCommit)
        CommitRowGroup();
    return 1;
}

void GridWrapper::CommitRowGroup()
{
    statements_.reset();
    DatabaseModel* model = GetModel();
    if (model->Transactions().IsBulkWriteRunning(bulkWrite_))
        model->Transactions().EndBulkWrite();
}

bool GridWrapper::HasRows()
{
    if (rowStored_)
        return true;
    QSqlQuery rows = GetModel()->GetQuery();
    Statement::Prepare(rows, QStringLiteral("SELECT FIRST 1 ID FROM \"ROWS\" WHERE ID_GRID = ?"), RowsContext);
    Statement::Run(rows, { static_cast<int>(GetID()) }, RowsContext);
    return rows.next();
}

void GridWrapper::StartRows()
{
    rowsStarted_ = true;
    rowStored_ = false;
    // Nothing that an aborted grid or binary left in the running signature may enter this grid's hash.
    Loader::Instance()->ResetSignature();
    PrepareQueries();
}

void GridWrapper::PrepareQueries()
{
    DatabaseModel* model = GetModel();
    statements_.reset();
    columnIds_.clear();
    {
        QSqlQuery columns = model->GetQuery();
        Statement::Prepare(columns, QString::fromLatin1(ColumnsStatement), PrepareContext);
        Statement::Run(columns, { static_cast<int>(GetID()) }, PrepareContext);
        while (columns.next())
            columnIds_.push_back(static_cast<int>(columns.value(0).toUInt()));
    }
    bulkWrite_ = model->Transactions().BeginBulkWrite();
    groupRows_ = 0;
    groupBytes_ = 0;
    statements_ = std::make_unique<GridRowStatements>(*model, static_cast<int>(GetID()), columnIds_);
}

int GridWrapper::EndRows()
{
    if (!rowsStarted_)
        return 1;
    rowsStarted_ = false;
    DatabaseModel* model = GetModel();
    Platform::AutoCriticalSection guard(model->GetLock());
    // A series whose rows were all refused stored nothing to hash: a hash over no row would mark a grid
    // without rows as tampered with.
    if (rowStored_) {
        char signature[SignatureBufferSize] = {};
        Loader::Instance()->Finalize(nullptr, 0, signature, SignatureBufferSize);
        model->UpdateGridHashes({ { QString::fromLatin1(signature), static_cast<int>(GetID()) } });
    }
    CommitRowGroup();
    return 1;
}

void GridWrapper::RefreshModel()
{
    // A blocking queued signal to the emitting thread itself would never return.
    if (QThread::currentThread() == modelInterface_->thread())
        modelInterface_->slotFillAllModels();
    else
        emit signalFillAllModels();
}

const GridTableCopy* GridWrapper::ShownTable(int row)
{
    if (!modelInterface_)
        return nullptr;
    const uint64_t before = GetModel()->ChangeCount();
    const bool changed = !shown_ || !modelInterface_->IsRefreshedAt(before) || shownAt_ != before;
    if (changed || (shown_->found && !shown_->RowId(row))) {
        shown_.reset();
        // The model reads the case on its own connection: the rows this thread has written must be committed. That
        // commit moves the change count on, and the model and the copy are read after it: they are as of the count
        // after it.
        GetModel()->Transactions().CommitBulkWrite();
        const uint64_t changes = GetModel()->ChangeCount();
        if (!modelInterface_->IsRefreshedAt(changes)) {
            RefreshModel();
            modelInterface_->MarkRefreshedAt(changes);
        }
        auto copy = std::make_unique<GridTableCopy>();
        copy->firstRow = std::max(row, 0);
        const int gridId = static_cast<int>(GetID());
        if (QThread::currentThread() == modelInterface_->thread())
            modelInterface_->slotGetTable(gridId, copy.get());
        else
            emit signalGetTable(gridId, copy.get());
        if (copy->failure)
            std::rethrow_exception(copy->failure);
        Tracer::PrintLevel1("GridWrapper: grid %d read back as its table shows it: %s, %d rows, IDs from row %d", gridId,
            copy->found ? "shown" : "not shown", copy->rowCount, copy->firstRow);
        shown_ = std::move(copy);
        shownAt_ = changes;
    }
    return shown_->found ? shown_.get() : nullptr;
}

int GridWrapper::GetRow(PluginManager::CellData** cells, int* count, int rowIndex)
{
    const GridTableCopy* table = ShownTable(rowIndex);
    if (!table) {
        *count = 0;
        return 1;
    }
    const int columns = table->captions.size();
    rowValues_.clear();
    // The copy holds the row: it was made from this row on when it did not.
    const uint32_t rowId = table->RowId(rowIndex).value_or(0);
    if (rowId != 0) {
        if (!rowReads_ || !rowReads_->IsRunning()) {
            rowReads_.reset();
            rowReads_ = std::make_unique<GridRowReads>(*GetModel());
        }
        rowValues_ = rowReads_->Read(table->rowIds, rowIndex - table->firstRow, columns);
    }
    std::unique_ptr<PluginManager::CellData[]> records(new PluginManager::CellData[static_cast<size_t>(columns)]);
    for (size_t column = 0; column < rowValues_.size(); ++column) {
        const GridRowReads::Cell& cell = rowValues_[column];
        // The value as stored, deciphered: its tag and bytes, not the text the table makes of it.
        if (!cell.bytes.isEmpty())
            records[column] = { cell.type, cell.bytes.constData(), cell.bytes.size() };
    }
    *cells = records.release();
    *count = columns;
    return 1;
}

int GridWrapper::GetRowCount(int32_t** count)
{
    const GridTableCopy* table = ShownTable();
    const int rows = table ? table->rowCount : 0;
    if (count && *count)
        **count = rows;
    return 1;
}

int GridWrapper::GetCaptions(PluginManager::CaptionData** captions, int* count)
{
    const GridTableCopy* table = ShownTable();
    if (!table) {
        *count = 0;
        return 1;
    }
    const size_t columns = static_cast<size_t>(table->captions.size());
    captionTexts_.clear();
    for (const QString& caption : table->captions)
        captionTexts_.push_back(ToU16(caption));
    auto* records = new PluginManager::CaptionData[columns];
    for (size_t column = 0; column < columns; ++column)
        records[column].data = captionTexts_[column].c_str();
    *captions = records;
    *count = static_cast<int>(columns);
    return 1;
}

GridWrapper* GridWrapper::GridFromUserData(void* userData)
{
    return static_cast<GridWrapper*>(FromUserData(userData));
}

int32_t GridWrapper::OnAddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex)
{
    return GridFromUserData(userData)->SetRowEventHandler(cells, count, rowIndex);
}

int32_t GridWrapper::OnEndRows(void* userData)
{
    return GridFromUserData(userData)->EndRows();
}

int32_t GridWrapper::OnSetCaptions(void* userData, const PluginManager::CaptionData* captions, int32_t count)
{
    return GridFromUserData(userData)->SetCaptions(captions, count);
}

int32_t GridWrapper::OnGetRow(void* userData, PluginManager::CellData** cells, int32_t* count, int32_t rowIndex)
{
    return GridFromUserData(userData)->GetRow(cells, count, rowIndex);
}

int32_t GridWrapper::OnGetRowCount(void* userData, int32_t** count)
{
    return GridFromUserData(userData)->GetRowCount(count);
}

int32_t GridWrapper::OnGetCaptions(void* userData, PluginManager::CaptionData** captions, int32_t* count)
{
    return GridFromUserData(userData)->GetCaptions(captions, count);
}

} // namespace Model
