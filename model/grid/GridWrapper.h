#pragma once

#include "model/grid/GridRowReads.h"
#include "model/grid/GridRowStatements.h"
#include "model/grid/GridTableCopy.h"
#include "model/tree/INodeWrapper.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Model {

class IModel;

// The wrapper of a grid of the evidence tree (GRIDS with its COLUMNS, ROWS and CELLS). A plug-in writes
// the grid through its grid table: the captions, the rows one by one from row index 0, then the end of
// the rows. The rows of one series go in as bulk writes, each committed once it holds a group of rows, so that
// no commit (at the end of the rows, or when an acquisition's stop ends them) has many to write; their cell bytes
// make the grid's hash, stored with the last group. A plug-in may also read the grid back as the examiner's table
// widget shows it.
class GridWrapper : public QObject, public INodeWrapper {
    Q_OBJECT

public:
    // A series' rows commit in groups of at most so many rows or bytes of values. A commit writes every page its
    // transaction changed, one synchronous write each (forced writes): the rows of a big grid in one transaction
    // kept a stopped acquisition 6.2 s in the commit of a grid of messages cut short (load 46). Each commit also
    // writes again the pages that the next rows change too (the last pages of the tables and their indexes), about
    // 55 of them: 20,000 rows of ten values wrote 5,650 pages in one transaction, 6,220 in groups of 2,000 and 6,760
    // in groups of 1,000.
    static constexpr int RowsPerCommit = 2000;
    static constexpr int64_t BytesPerCommit = 2 * 1024 * 1024;

    GridWrapper(DatabaseModel* model, IModel* modelInterface);
    GridWrapper(DatabaseModel* model, IModel* modelInterface, std::shared_ptr<PluginManager::FolderCallbacks> parentTable);
    ~GridWrapper() override;

    // What a plug-in receives for this grid.
    PluginManager::GridCallbacks* GetCallbacks() const { return gridTable_.get(); }

    // The work of the grid table's entries; each returns 1 and throws on failure.
    // Stores one column per caption, in order; a caption without bytes as the empty text. Returns 0, storing
    // nothing, once the grid has rows: each row holds one cell per column there was when it was stored.
    int SetCaptions(const PluginManager::CaptionData* captions, int count);
    // Stores one row; row index 0 starts a new series of rows. Throws std::runtime_error "Columns count
    // != records count." when the cells do not match the columns. A row is stored whole or not at all,
    // and its cell bytes enter the grid's hash only once it is stored. The rows stored so far are committed
    // once they fill a group.
    int SetRowEventHandler(const PluginManager::CellData* cells, int count, int rowIndex);
    // Ends a series of rows: stores the grid's hash over the rows stored and commits them. A series that
    // stored no row stores no hash. Does nothing without a series.
    int EndRows();
    // The reads of the grid as the examiner's table widget holds it, in its row order; count 0 when the model
    // shows no such grid. A row's cells are the stored values, deciphered, with their type tags and byte
    // counts (a cell without a value has no data). The arrays belong to the plug-in; the bytes and texts they
    // point to stay valid until the next call of the same read on this grid. A widget that cannot read the
    // grid raises its error here, on the plug-in's thread, as does the case for a row it cannot read.
    //
    // The model is refreshed only when the case has changed since its last refresh (DatabaseModel::ChangeCount),
    // and the widget is copied (its captions and the rows it shows) once after each change; the rows' values are
    // read here, on the plug-in's thread, inside one bulk read (GridRowReads).
    int GetRow(PluginManager::CellData** cells, int* count, int rowIndex);
    int GetRowCount(int32_t** count);
    int GetCaptions(PluginManager::CaptionData** captions, int* count);

signals:
    // Connected to the model interface with blocking queued connections: the emitting thread waits
    // until the model has run the slot on its own thread.
    void signalFillAllModels();
    void signalGetTable(int gridId, Model::GridTableCopy* copy);

private:
    void FillGridTable(IModel* modelInterface);
    void StartRows();
    // Whether rows of the grid are stored, by this wrapper or any before it.
    bool HasRows();
    // Reads the column IDs and prepares the row statements inside a new bulk write.
    void PrepareQueries();
    // Commits the rows of the running bulk write; the next row begins another.
    void CommitRowGroup();
    // What the grid's widget shows, refreshed and copied when the case has changed since the last copy, and
    // copied again from the row on when the copy does not hold the row's ID (a row outside the table needs none);
    // null when the model shows no such grid. Raises what the widget raised while it was copied.
    const GridTableCopy* ShownTable(int row = -1);
    void RefreshModel();

    static GridWrapper* GridFromUserData(void* userData);
    static int32_t OnAddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex);
    static int32_t OnEndRows(void* userData);
    static int32_t OnSetCaptions(void* userData, const PluginManager::CaptionData* captions, int32_t count);
    static int32_t OnGetRow(void* userData, PluginManager::CellData** cells, int32_t* count, int32_t rowIndex);
    static int32_t OnGetRowCount(void* userData, int32_t** count);
    static int32_t OnGetCaptions(void* userData, PluginManager::CaptionData** captions, int32_t* count);

    IModel* modelInterface_;
    std::shared_ptr<PluginManager::GridCallbacks> gridTable_;
    std::vector<std::u16string> captionTexts_;
    std::vector<GridRowReads::Cell> rowValues_;
    // The widget's copy and the case's change count it was taken at.
    std::unique_ptr<GridTableCopy> shown_;
    uint64_t shownAt_ = 0;
    std::unique_ptr<GridRowReads> rowReads_;
    // A series of rows runs from its first row to EndRows.
    bool rowsStarted_ = false;
    // Whether the running series has stored a row; a refused row stores none.
    bool rowStored_ = false;
    // The bulk write the statements were prepared in; they are prepared anew when it has ended.
    uint64_t bulkWrite_ = 0;
    std::unique_ptr<GridRowStatements> statements_;
    std::vector<int> columnIds_;
    // The rows and value bytes stored in the running bulk write.
    int groupRows_ = 0;
    int64_t groupBytes_ = 0;
};

} // namespace Model
