#include "model/grid/GridRowReads.h"

#include "model/DatabaseModel.h"
#include "model/Statement.h"
#include "model/crypt/DatabaseCryptor.h"

#include <stdexcept>

namespace Model {

namespace {

    const char* const Context = "Model::GridRowReads";

} // namespace

GridRowReads::GridRowReads(DatabaseModel& model)
    : model_(model)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    bulkRead_ = model_.BeginBulkRead();
    query_ = model_.GetBulkWriteQuery();
    query_.setForwardOnly(true);
    Statement::Prepare(query_, QString::fromLatin1(DatabaseModel::GridContentsStatement), Context);
}

bool GridRowReads::IsRunning() const
{
    return model_.IsBulkWriteRunning(bulkRead_);
}

std::vector<GridRowReads::Cell> GridRowReads::Read(uint32_t rowId, int columns)
{
    std::vector<Cell> cells(static_cast<size_t>(columns > 0 ? columns : 0));
    Platform::AutoCriticalSection guard(model_.GetLock());
    Statement::Run(query_, { static_cast<int>(rowId) }, Context);
    // Fetched to the end: the driver closes the statement's cursor only there, and the next row runs it again.
    for (size_t column = 0; query_.next(); ++column) {
        if (column >= cells.size())
            continue;
        cells[column].type = query_.value(1).toInt();
        cells[column].bytes = DatabaseCryptor::Decrypt(query_.value(3).toInt(), query_.value(0).toByteArray());
        // A value the case's table cannot show fails its row there, and so here: never blank or raw data.
        if (!cells[column].bytes.isEmpty() && !DatabaseModel::HasDisplay(cells[column].type))
            throw std::runtime_error("Unknown data type.");
    }
    return cells;
}

} // namespace Model
