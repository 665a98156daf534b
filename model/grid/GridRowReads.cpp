/*
 * Deciphers a grid's stored rows one at a time, fitted to the number of columns the caller asks
 * for. The enciphered cells come from rows_, whose statement belongs to the bulk read begun at
 * construction. Once IsRunning is false, a caller needs a new reader.
 */
#include "model/grid/GridRowReads.h"

#include "model/DatabaseModel.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/ShownBounds.h"

#include <algorithm>
#include <stdexcept>

namespace Model {

namespace {

    const char* const Context = "Model::GridRowReads";

    // Value type tags of texts (PluginManager::Value): UTF-16 code units.
    bool IsText(int type)
    {
        return type >= 1 && type <= 3;
    }

} // namespace

// The members' declaration order matters: the bulk read must have begun before rows_ takes its
// query.
GridRowReads::GridRowReads(DatabaseModel& model)
    : model_(model)
    , bulkRead_(model.Transactions().BeginBulkRead())
    , rows_(model, model.Transactions().GetKeptTransactionQuery(), Context, ShownBounds::WholeBytes)
{
}

bool GridRowReads::IsRunning() const
{
    return model_.Transactions().IsBulkReadRunning(bulkRead_);
}

std::vector<GridRowReads::Cell> GridRowReads::Read(const QVector<uint32_t>& rowIds, int index, int columns)
{
    const std::vector<StoredRows::Cell>& row = rows_.Row(rowIds, index);
    std::vector<Cell> cells(static_cast<size_t>(columns > 0 ? columns : 0));
    // With 5 columns asked for and 3 cells stored, the last two stay type 0 without bytes; stored
    // cells beyond the columns asked for are left out.
    const size_t stored = std::min(cells.size(), row.size());
    for (size_t column = 0; column < stored; ++column) {
        const StoredRows::Cell& value = row[column];
        cells[column].type = value.type;
        cells[column].bytes = DatabaseCryptor::DecryptFirst(value.crypted, value.stored.bytes, value.stored.storedBytes);
        // A value the case's table cannot show fails its row there, and so here: never blank or raw data.
        if (!cells[column].bytes.isEmpty() && !DatabaseModel::HasDisplay(cells[column].type))
            throw std::runtime_error("Unknown data type.");
        if (value.stored.Cut() && IsText(value.type))
            cells[column].bytes = ShownBounds::MarkedTextBytes(cells[column].bytes, value.stored.storedBytes);
    }
    return cells;
}

} // namespace Model
