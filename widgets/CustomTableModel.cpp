/*
 * Serves one grid to Qt's views and to direct callers from shared caches that fill on demand. A
 * row number leads through a page of row IDs to an ID, and the ID to the row's items; ReadRows
 * fills the items of several rows ahead. To read on another thread, ReadsLackingFor packs a
 * request, its Read runs there, and Keep merges the result. The caches have no lock, so everything
 * but Read belongs on the model's own thread.
 */
#include "widgets/CustomTableModel.h"

#include "model/CaseCorruptedException.h"
#include "platform/tracing/Tracer.h"
#include "widgets/CellItems.h"

#include <QCoreApplication>
#include <QTableWidgetItem>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// What a caught failure says, for the log.
QByteArray FailureText(const std::exception_ptr& failure)
{
    // Rethrowing gives the stored exception its type back. The handlers are tried in order, so the
    // corrupted case stands before the general one.
    try {
        std::rethrow_exception(failure);
    } catch (const Model::Utils::CaseCorruptedException&) {
        return QByteArrayLiteral("the stored data cannot be deciphered");
    } catch (const std::exception& error) {
        return QByteArray(error.what());
    } catch (...) {
        return QByteArrayLiteral("unknown error");
    }
}

} // namespace

CustomTableModel::CustomTableModel(std::unique_ptr<ICaseGridSource> source)
    : source_(std::move(source))
{
}

CustomTableModel::~CustomTableModel()
{
    // The containers hold bare pointers, so the items, blank padding included, are deleted here.
    // Captions that were never read are null.
    if (captions_)
        qDeleteAll(*captions_);
    for (const QVector<QTableWidgetItem*>& row : qAsConst(rows_))
        qDeleteAll(row);
}

QString CustomTableModel::UnreadableRowText()
{
    return QCoreApplication::translate("CustomTableModel", "CustomTableModel.UnreadableRow");
}

void CustomTableModel::LoadCaptions() const
{
    if (captions_)
        return;
    // captions_ is set last: if the source raises, it stays null and the next call tries again.
    const QStringList texts = source_->Captions();
    auto captions = std::make_shared<QVector<QTableWidgetItem*>>();
    for (const QString& text : texts)
        captions->append(new QTableWidgetItem(text));
    captions_ = std::move(captions);
}

void CustomTableModel::LoadRowCount() const
{
    if (!rowCount_)
        rowCount_ = source_->RowCount();
}

uint32_t CustomTableModel::PagedRowId(int row) const
{
    // The count must be loaded before this is called. Row 1,234 of 1,300 lies on page 2, which
    // starts at row 1,000 and holds min(500, 300) = 300 IDs; its ID is entry 234.
    const int page = row / RowIdPageRows;
    auto found = rowIdPages_.constFind(page);
    if (found == rowIdPages_.constEnd()) {
        const int first = page * RowIdPageRows;
        found = rowIdPages_.insert(page, source_->RowIds(first, std::min(RowIdPageRows, *rowCount_ - first)));
    }
    // value() gives 0 beyond the end of the page, so a page that came back short marks its last
    // rows as missing.
    return found->value(row % RowIdPageRows);
}

uint32_t CustomTableModel::LoadRowId(int row) const
{
    const uint32_t rowId = PagedRowId(row);
    if (rowId == 0)
        throw std::runtime_error("A row of the grid is missing from the case.");
    return rowId;
}

const QVector<QTableWidgetItem*>& CustomTableModel::LoadRow(uint32_t rowId) const
{
    const auto found = rows_.constFind(rowId);
    if (found != rows_.constEnd())
        return *found;
    // take removes the failure, so it is raised once and a later call asks the source again.
    if (const std::exception_ptr failure = failedReads_.take(rowId))
        std::rethrow_exception(failure);
    // KeepRow pads to the number of captions, so they have to be there first.
    LoadCaptions();
    RowItemsRead read = std::move(source_->RowsItems({ rowId }).front());
    if (read.failure)
        std::rethrow_exception(read.failure);
    KeepRow(rowId, read.items);
    return rows_[rowId];
}

void CustomTableModel::KeepRow(uint32_t rowId, const QVector<QTableWidgetItem*>& items) const
{
    // The model takes over the items. The ID must not be held yet, as LoadRow and ReadRows check:
    // replacing an entry would leave its old items without an owner.
    QVector<QTableWidgetItem*>& kept = rows_[rowId];
    kept = items;
    while (kept.size() < captions_->size())
        kept.append(new QTableWidgetItem());
}

void CustomTableModel::ReadRows(int first, int last) const
{
    if (shownWithoutRows_ || shownWithoutColumns_)
        return;
    QVector<uint32_t> rowIds;
    std::vector<RowItemsRead> reads;
    try {
        LoadCaptions();
        last = std::min(last, RowCount() - 1);
        for (int row = std::max(first, 0); row <= last; ++row) {
            // A row already shown as unreadable is skipped before its ID is looked up, which could
            // itself read a page.
            const uint32_t rowId = unreadableRows_.contains(row) ? 0 : PagedRowId(row);
            if (rowId != 0 && !rows_.contains(rowId) && !failedReads_.contains(rowId))
                rowIds.append(rowId);
        }
        if (rowIds.isEmpty())
            return;
        reads = source_->RowsItems(rowIds);
    } catch (...) {
        // Each row is read again alone when it is asked for, and its failure shown and logged then.
        return;
    }
    // Results are matched to the IDs by index. A failure is kept for LoadRow to raise, and does
    // not hold back the other rows.
    for (int index = 0; index < rowIds.size(); ++index) {
        RowItemsRead& read = reads[static_cast<size_t>(index)];
        if (read.failure)
            failedReads_.insert(rowIds[index], read.failure);
        else
            KeepRow(rowIds[index], read.items);
    }
}

std::unique_ptr<CustomTableModel::PendingReads> CustomTableModel::ReadsLackingFor(int first, int count) const
{
    first = std::max(first, 0);
    // Without the count or the captions something is lacking in any case. Otherwise the pages
    // touched decide: first 480 and count 40 end at row 520, so pages 0 and 1 are checked, as far
    // as the grid has rows.
    if (rowCount_ && captions_) {
        bool lacking = false;
        for (int page = first / RowIdPageRows; page * RowIdPageRows < std::min(*rowCount_, first + count); ++page)
            lacking = lacking || !rowIdPages_.contains(page);
        if (!lacking)
            return nullptr;
    }
    std::unique_ptr<ICaseGridSource> twin = source_->Twin();
    if (!twin)
        return nullptr;
    // The request gets copies of what the model holds, because the model's caches may change while
    // Read runs.
    auto reads = std::make_unique<PendingReads>();
    reads->source_ = std::move(twin);
    reads->first_ = first;
    reads->count_ = count;
    reads->rowCount_ = rowCount_;
    reads->captionsWanted_ = !captions_;
    for (auto page = rowIdPages_.constBegin(); page != rowIdPages_.constEnd(); ++page)
        reads->heldPages_.insert(page.key());
    return reads;
}

void CustomTableModel::PendingReads::Read()
{
    // The count comes first, since the end of the range and the size of the last page depend on
    // it.
    if (!rowCount_) {
        rowCount_ = source_->RowCount();
        countRead_ = true;
    }
    if (captionsWanted_)
        captions_ = source_->Captions();
    const int end = std::min(*rowCount_, first_ + count_);
    for (int page = first_ / RowIdPageRows; page * RowIdPageRows < end; ++page) {
        if (heldPages_.contains(page))
            continue;
        const int pageFirst = page * RowIdPageRows;
        pages_.insert(page, source_->RowIds(pageFirst, std::min(RowIdPageRows, *rowCount_ - pageFirst)));
    }
}

void CustomTableModel::Keep(PendingReads& reads)
{
    // The twin that counted the rows knows how they are numbered: it reads the counted rows from now on.
    if (reads.countRead_ && !rowCount_) {
        rowCount_ = reads.rowCount_;
        source_ = std::move(reads.source_);
    }
    // Read brings plain texts; the items are made here, unless the model has loaded its captions
    // in the meantime.
    if (reads.captions_ && !captions_) {
        auto captions = std::make_shared<QVector<QTableWidgetItem*>>();
        for (const QString& text : qAsConst(*reads.captions_))
            captions->append(new QTableWidgetItem(text));
        captions_ = std::move(captions);
    }
    // Pages of another count (this thread counted meanwhile) may end elsewhere: they are read again when needed.
    if (rowCount_ != reads.rowCount_)
        return;
    // Pages the model has read itself meanwhile stay as they are.
    for (auto page = reads.pages_.constBegin(); page != reads.pages_.constEnd(); ++page)
        if (!rowIdPages_.contains(page.key()))
            rowIdPages_.insert(page.key(), page.value());
}

int CustomTableModel::RowCount() const
{
    LoadRowCount();
    return *rowCount_;
}

int CustomTableModel::ColumnCount() const
{
    LoadCaptions();
    return captions_->size();
}

QTableWidgetItem* CustomTableModel::horizontalHeaderItem(int column) const
{
    return column >= 0 && column < ColumnCount() ? captions_->at(column) : nullptr;
}

QTableWidgetItem* CustomTableModel::item(int row, int column) const
{
    // Calling both counts also loads the captions and the row count, which the reads below need.
    // KeepRow's padding then makes any column inside the count valid for the row.
    if (column < 0 || column >= ColumnCount() || row < 0 || row >= RowCount())
        return nullptr;
    return LoadRow(LoadRowId(row)).at(column);
}

uint32_t CustomTableModel::RowId(int row) const
{
    return row >= 0 && row < RowCount() ? LoadRowId(row) : 0;
}

QTableWidgetItem* CustomTableModel::itemFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? item(index.row(), index.column()) : nullptr;
}

int CustomTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children in a flat table. After a failure Qt keeps getting 0, even if RowCount
    // later succeeds for a direct caller.
    if (parent.isValid() || shownWithoutRows_)
        return 0;
    try {
        return RowCount();
    } catch (...) {
        shownWithoutRows_ = true;
        Tracer::PrintError(
            "CustomTableModel: the grid's rows cannot be read: %s", FailureText(std::current_exception()).constData());
        return 0;
    }
}

int CustomTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || shownWithoutColumns_)
        return 0;
    try {
        return ColumnCount();
    } catch (...) {
        shownWithoutColumns_ = true;
        Tracer::PrintError(
            "CustomTableModel: the grid's captions cannot be read: %s", FailureText(std::current_exception()).constData());
        return 0;
    }
}

const QVector<QTableWidgetItem*>* CustomTableModel::ReadRow(int row) const
{
    // Looks in the caches alone and reads nothing. An ID of 0 finds no row, as none is kept under
    // it.
    const auto page = rowIdPages_.constFind(row / RowIdPageRows);
    if (page == rowIdPages_.constEnd())
        return nullptr;
    const auto found = rows_.constFind(page->value(row % RowIdPageRows));
    return found == rows_.constEnd() ? nullptr : &*found;
}

const QTableWidgetItem* CustomTableModel::ShownItem(const QModelIndex& index) const
{
    // Qt asks only inside the counts it was given, so the count and captions are there.
    const int row = index.row();
    // A row marked unreadable is not tried again for display, but once a direct caller has read it
    // through item(), its cells appear.
    if (unreadableRows_.contains(row)) {
        const QVector<QTableWidgetItem*>* readSince = ReadRow(row);
        return readSince ? readSince->at(index.column()) : nullptr;
    }
    try {
        return LoadRow(LoadRowId(row)).at(index.column());
    } catch (...) {
        unreadableRows_.insert(row);
        Tracer::PrintError("CustomTableModel: row %d of the grid cannot be read: %s", row + 1,
            FailureText(std::current_exception()).constData());
        return nullptr;
    }
}

QVariant CustomTableModel::data(const QModelIndex& index, int role) const
{
    // Other roles, such as the type tag and the bytes, are not passed on to views; they are
    // reached through item().
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::DecorationRole && role != CellItems::CutMarkRole))
        return {};
    if (const QTableWidgetItem* cell = ShownItem(index))
        return cell->data(role);
    return role == Qt::DisplayRole ? QVariant(UnreadableRowText()) : QVariant();
}

QVariant CustomTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // columnCount is used here rather than ColumnCount because it does not raise. After a failed
    // read it gives 0, so each section is out of range and the null captions_ is not touched.
    if (section < 0 || section >= columnCount())
        return {};
    return captions_->at(section)->data(Qt::DisplayRole);
}
