#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "widgets/CaseGridSource.h"

class QTableWidgetItem;

// The rows of one grid as a case table shows them, read from the source only as far as they are needed:
// the count of rows at the first count, the row IDs a page at a time when a row of the page is first needed,
// the captions at the first need, a row's cells when one of them is first asked for, or together with the
// other rows coming into view (ReadRows). Nothing read is ever dropped or read again, and rows added after the
// first count are not shown, so the table shows the grid as it was then; neither the first show nor a scroll
// reads the IDs of rows out of view.
//
// Two kinds of reads: the overrides that Qt calls while it paints and lays out never raise (an exception
// through an event handler ends the program): a failed count is an empty table and a row that cannot be
// read shows the unreadable-data marker in each cell, each logged once. The table interface's reads
// (RowCount, ColumnCount, horizontalHeaderItem, item, itemFromIndex, RowId) raise the source's errors to the
// caller, also for a row counted that the grid no longer holds.
class CustomTableModel : public QAbstractTableModel {
public:
    // Row IDs read at a time: one short range read of the case, about a millisecond (2,000 took 4.5 ms of a
    // table's first show).
    static constexpr int RowIdPageRows = 500;

    explicit CustomTableModel(std::unique_ptr<ICaseGridSource> source);
    ~CustomTableModel() override;
    CustomTableModel(const CustomTableModel&) = delete;
    CustomTableModel& operator=(const CustomTableModel&) = delete;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int RowCount() const;
    int ColumnCount() const;
    // Null unless 0 <= column < ColumnCount().
    QTableWidgetItem* horizontalHeaderItem(int column) const;
    // Null unless the cell lies inside RowCount() and ColumnCount(); reads the row when needed.
    QTableWidgetItem* item(int row, int column) const;
    QTableWidgetItem* itemFromIndex(const QModelIndex& index) const;
    // The case's row shown at the row, 0 unless the row lies inside RowCount(); reads no cell.
    uint32_t RowId(int row) const;

    // Reads the rows first .. last not read yet in one call of the source, as the view is about to show them;
    // never raises: a row that fails is shown as unreadable when it is asked for.
    void ReadRows(int first, int last) const;

    // What a cell of a row that cannot be read shows.
    static QString UnreadableRowText();

    // What the table interface still has to read for the count, the captions and the IDs of the rows first ..
    // first + count - 1: read on another thread through a twin of the source, so that a thread that must not wait
    // on the case has them read there, and then kept by this model on its own thread.
    class PendingReads {
    public:
        // Reads what is lacking; raises the source's errors. Touches nothing of the model.
        void Read();

    private:
        friend class CustomTableModel;
        std::unique_ptr<ICaseGridSource> source_;
        int first_ = 0;
        int count_ = 0;
        std::optional<int> rowCount_;
        bool countRead_ = false;
        std::optional<QStringList> captions_;
        bool captionsWanted_ = false;
        // The pages the model holds already, and those read.
        QSet<int> heldPages_;
        QHash<int, QVector<uint32_t>> pages_;
    };
    // None when nothing lacks, or when the source cannot be read on another thread.
    std::unique_ptr<PendingReads> ReadsLackingFor(int first, int count) const;
    // Keeps what was read and the model still lacks; a count kept brings the twin that counted with it.
    void Keep(PendingReads& reads);

private:
    void LoadCaptions() const;
    void LoadRowCount() const;
    // The ID of a row inside the count, its page read when needed; 0 for a row the grid no longer holds.
    uint32_t PagedRowId(int row) const;
    // As PagedRowId, raising for a row the grid no longer holds.
    uint32_t LoadRowId(int row) const;
    // The row's cells, read alone unless they were read together with others; raises the row's failure.
    const QVector<QTableWidgetItem*>& LoadRow(uint32_t rowId) const;
    // Keeps a row's cells, a short row padded with blank items: the bookmark editor clones any cell inside the table.
    void KeepRow(uint32_t rowId, const QVector<QTableWidgetItem*>& items) const;
    // The row's cells when they have been read.
    const QVector<QTableWidgetItem*>* ReadRow(int row) const;
    // The cell item for display; null for a row that cannot be read, which is logged once.
    const QTableWidgetItem* ShownItem(const QModelIndex& index) const;

    std::unique_ptr<ICaseGridSource> source_;
    // The reads are kept as they are first made, also by the const reads of the table interface.
    mutable std::shared_ptr<QVector<QTableWidgetItem*>> captions_;
    mutable std::optional<int> rowCount_;
    // Pages of RowIdPageRows row IDs by their index.
    mutable QHash<int, QVector<uint32_t>> rowIdPages_;
    mutable QMap<uint32_t, QVector<QTableWidgetItem*>> rows_;
    // Rows that failed when read together with others, until they are first asked for.
    mutable QHash<uint32_t, std::exception_ptr> failedReads_;
    // What failed for display; it is not read again for display, while the table interface still tries.
    mutable bool shownWithoutRows_ = false;
    mutable bool shownWithoutColumns_ = false;
    // Shown rows.
    mutable QSet<int> unreadableRows_;
};
