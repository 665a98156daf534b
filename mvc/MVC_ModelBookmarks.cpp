/*
 * Keeps the examiner's bookmarks in step between the open case, the list in bookmarks_ and the
 * view. The slots check their arguments and hand the work to RunBookmarkOperation, which turns the
 * failures it catches into a trace line and a warning. A bookmark refers either to a table row or
 * to a stored file; LocateBookmark turns the stored ids of the first kind into a feature, grid and
 * row, loading the feature's models on the way. Positions in bookmarks_ are what the view passes
 * back, so the list and the view have to keep the same order.
 */
#include "mvc/MVC_Model.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/grid/GridWrapper.h"
#include "model/tree/BinaryWrapper.h"
#include "model/tree/INodeWrapper.h"
#include "model/tree/ItemKind.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/Exception.h"
#include "widgets/CellItems.h"
#include "widgets/CustomTableModel.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/EditBookmarkDialogWidget.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QTableWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ModelViewController {

namespace {

    // The columns whose text names a row best, in no order of preference: the first from the left wins.
    const QStringList SummaryHeaders = { QStringLiteral("Name"), QStringLiteral("Title"), QStringLiteral("Subject"),
        QStringLiteral("Number"), QStringLiteral("Text") };

    // The values of the row's first cell with the text of its first non-empty naming column and the icon of its
    // first cell that has one.
    QMap<int, QVariant> ReadSummaryCell(const CustomTableWidget& table, int row)
    {
        // A row without a first cell starts from an empty map, so its summary holds no more than
        // the text and icon found below.
        const QTableWidgetItem* first = table.item(row, 0);
        QMap<int, QVariant> summary = first ? CellItems::Values(*first) : QMap<int, QVariant>();
        bool textFound = false;
        bool iconFound = false;
        // Text and icon are sought separately and may come from different cells. With the columns
        // Id "7", Name "" and Title "Call", the text becomes "Call": Id is no naming column and
        // Name is empty. If no naming column has text, the first cell's own text stays.
        for (int column = 0; column < table.columnCount() && !(textFound && iconFound); ++column) {
            const QTableWidgetItem* cell = table.item(row, column);
            if (!cell)
                continue;
            const QTableWidgetItem* header = table.horizontalHeaderItem(column);
            // The comparison is exact and uses the header as the table shows it, so "name" or
            // "Full Name" does not count as a naming column.
            if (!textFound && !cell->text().isEmpty() && header && SummaryHeaders.contains(header->text())) {
                summary.insert(Qt::DisplayRole, cell->data(Qt::DisplayRole));
                textFound = true;
            }
            if (!iconFound && !cell->icon().isNull()) {
                summary.insert(Qt::DecorationRole, cell->data(Qt::DecorationRole));
                iconFound = true;
            }
        }
        return summary;
    }

    // A bookmarked row that the case cannot give back is named as its table shows it: damage read at the open must
    // not end the program. A cell that cannot be deciphered still says the case is corrupted.
    QMap<int, QVariant> SummaryCell(const CustomTableWidget& table, int row)
    {
        try {
            return ReadSummaryCell(table, row);
        } catch (const Model::Utils::CaseCorruptedException&) {
            // Handlers are tried in order, so this one has to stand before std::exception.
            // Rethrown, the damage reaches the caller instead of being shown as one unreadable
            // row.
            throw;
        } catch (const std::exception& error) {
            Tracer::PrintError("ModelViewController::SummaryCell: row %d cannot be read: %s", row, error.what());
            return { { Qt::DisplayRole, CustomTableModel::UnreadableRowText() } };
        }
    }

    // "header: text; " for every non-empty cell of the row, from the left.
    QString RowPropertiesText(const CustomTableWidget& table, int row)
    {
        QString text;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* cell = table.item(row, column);
            if (!cell || cell->text().isEmpty())
                continue;
            const QTableWidgetItem* header = table.horizontalHeaderItem(column);
            // A row with Name "Ann", an empty Title and Number "12" gives "Name: Ann; Number: 12;
            // ", the trailing separator included. A column without a header item contributes ":
            // 12; ".
            text += (header ? header->text() : QString()) + QStringLiteral(": ") + cell->text() + QStringLiteral("; ");
        }
        return text;
    }

    // The record as the case database keeps it, without its summary cell.
    Model::StoredBookmark Stored(const Model::BookmarkData& bookmark)
    {
        // The item field keeps its default, because BookmarkData holds the summary as role values
        // and not as a stored cell.
        Model::StoredBookmark stored;
        stored.name = bookmark.name;
        stored.description = bookmark.description;
        stored.cellId = bookmark.cellId;
        stored.rowId = bookmark.rowId;
        stored.itemId = bookmark.itemId;
        stored.bookmarkId = bookmark.bookmarkId;
        return stored;
    }

    // A bookmark read from the case, its stored cell's values those of a table item as the case tables make theirs.
    Model::BookmarkData Shown(const Model::StoredBookmark& stored)
    {
        Model::BookmarkData bookmark;
        bookmark.name = stored.name;
        bookmark.description = stored.description;
        // The item made here is only a means to get its values. The temporary unique_ptr owns it
        // until the end of the statement, so the values are read before it is deleted.
        bookmark.summary = CellItems::Values(*std::unique_ptr<QTableWidgetItem>(CellItems::Make(stored.item, false)));
        bookmark.cellId = stored.cellId;
        bookmark.rowId = stored.rowId;
        bookmark.itemId = stored.itemId;
        bookmark.bookmarkId = stored.bookmarkId;
        return bookmark;
    }

    // A one-row, one-column table naming a bookmarked item, for the editor.
    void FillItemTable(QTableWidget& table, const QString& header, const QString& name)
    {
        // The counts come first, since a table widget does not accept items outside its range. The
        // table then owns both items and deletes them.
        table.setColumnCount(1);
        table.setRowCount(1);
        table.setHorizontalHeaderItem(0, new QTableWidgetItem(header));
        table.setItem(0, 0, new QTableWidgetItem(name));
    }

} // namespace

// Returns true when the work ended without an exception, which includes work that stopped early,
// for example because the dialog was cancelled. The work runs before this method returns, so
// callers may capture their locals by reference.
bool MVC_Model::RunBookmarkOperation(const char* operation, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const PluginManager::IOException& error) {
        // The more specific exception has to be caught first: it carries a readable message,
        // whereas the general handler below has only an error key to trace.
        Tracer::PrintError("Bookmarks: %s failed: %s", operation, error.GetMessage().c_str());
    } catch (const PluginManager::Exception& error) {
        Tracer::PrintError(
            "Bookmarks: %s failed: %s", operation, QString::fromStdU16String(error.GetError()).toUtf8().constData());
    } catch (const Model::Utils::CaseCorruptedException&) {
        Tracer::PrintError("Bookmarks: %s failed: a stored value cannot be deciphered.", operation);
    } catch (const std::exception& error) {
        Tracer::PrintError("Bookmarks: %s failed: %s", operation, error.what());
    }
    emit signalShowMessage(QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.BookmarkNotStored.Title"),
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Error.BookmarkNotStored.Text"),
        MessageIcon::Warning);
    return false;
}

// Tables are matched by address, not by content. On success only feature and grid are set, and row
// and column stay as they were: the second grid of the third group gives feature 2 and grid 1. On
// failure the place is left untouched.
bool MVC_Model::FindTable(const CustomTableWidget* table, BookmarkPlace* place) const
{
    for (int feature = 0; feature < gridGroups_.size(); ++feature) {
        const QVector<GridModel>& group = gridGroups_.at(feature);
        for (int grid = 0; grid < group.size(); ++grid) {
            if (!group.at(grid).empty && group.at(grid).table.get() == table) {
                place->feature = feature;
                place->grid = grid;
                return true;
            }
        }
    }
    return false;
}

// Returns the id the case gave to the new bookmark. A failure leaves as an exception, so a caller
// that gets past this call holds a stored bookmark.
int MVC_Model::StoreBookmark(const Model::BookmarkData& bookmark, const QString& propertiesText)
{
    // One transaction: a bookmark without its properties would lose its description at the next open.
    int bookmarkId = -1;
    database_->Transactions().RunInTransaction(
        [&] {
            Model::StoredBookmark stored = Stored(bookmark);
            // The properties record is written from the same stored object, so the new id has to
            // be in it before the second call.
            stored.bookmarkId = database_->AddBookmarkItem(stored);
            database_->AddBookmarksProperties(stored, propertiesText);
            bookmarkId = stored.bookmarkId;
        },
        "ModelViewController::MVC_Model::StoreBookmark");
    return bookmarkId;
}

void MVC_Model::slotAddToBookmarks(CustomTableWidget* table, int row, int column)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotAddToBookmarks");
    if (!table)
        return;
    RunBookmarkOperation("adding a table row", [&] { AddGridBookmark(*table, row, column); });
}

void MVC_Model::AddGridBookmark(CustomTableWidget& table, int row, int column)
{
    BookmarkPlace place;
    // A table that belongs to none of the loaded grids is ignored without a message, as is a
    // position without a cell below.
    if (!FindTable(&table, &place))
        return;
    const QTableWidgetItem* cell = table.item(row, column);
    if (!cell)
        return;
    const int gridId = gridGroups_.at(place.feature).at(place.grid).gridId;

    EditBookmarkDialogWidget editor(nullptr, Qt::Tool);
    editor.activateWindow();
    editor.SetBookmarkedRow(&table, row, Model::BookmarkData());
    editor.setWindowTitle(QCoreApplication::translate("ModelViewController::MVC_Model", "Model.EditBookmarkDialog.TitleAdd"));
    // Nothing has been written up to here, so cancelling needs no undoing.
    if (RunModal(editor) != QDialog::Accepted)
        return;

    // The dialog supplies the texts the examiner typed; the summary and the ids that tie the
    // bookmark to the case are filled in below.
    Model::BookmarkData bookmark = editor.GetBookmarkData();
    bookmark.summary = SummaryCell(table, row);
    Model::GridWrapper grid(database_.get(), this);
    grid.SetID(static_cast<uint32_t>(gridId));
    // This is the item id of the grid, so bookmarks on two rows of one grid share it. The row id
    // tells them apart when LocateBookmark looks for them again.
    bookmark.itemId = static_cast<int32_t>(grid.GetKRItemID());
    bookmark.cellId = static_cast<int32_t>(cell->data(Qt::UserRole).toUInt());
    // The clicked cell carries its cell id under Qt::UserRole, and the row id is derived from
    // that. The order matters: cellId must be set before this lookup.
    bookmark.rowId = database_->GridReads().GetRowIdByCellId(bookmark.cellId);

    // Announced only once stored, so that a failed store leaves the view as it was; the announced record
    // still carries no bookmark id.
    const int bookmarkId = StoreBookmark(bookmark, RowPropertiesText(table, row));
    emit signalBookmarkAdded(bookmark);
    bookmark.bookmarkId = bookmarkId;
    bookmarks_.append(bookmark);
}

void MVC_Model::slotAddGraphicsToBookmark(int fileId)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotAddGraphicsToBookmark");
    if (!database_)
        return;
    RunBookmarkOperation("adding a stored file", [&] { AddFileBookmark(fileId); });
}

void MVC_Model::AddFileBookmark(int fileId)
{
    Model::BinaryWrapper file(database_.get());
    file.SetID(static_cast<uint32_t>(fileId));
    const QString name = file.GetName();
    QTableWidget table;
    FillItemTable(table, QStringLiteral("Item"), name);

    EditBookmarkDialogWidget editor(nullptr, Qt::Tool);
    editor.activateWindow();
    editor.SetBookmarkedItem(&table, Model::BookmarkData());
    editor.setWindowTitle(QCoreApplication::translate("ModelViewController::MVC_Model", "Model.EditBookmarkDialog.TitleAdd"));
    if (RunModal(editor) != QDialog::Accepted)
        return;

    Model::BookmarkData bookmark = editor.GetBookmarkData();
    bookmark.summary = { { Qt::DisplayRole, name } };
    bookmark.itemId = database_->GetKRITEMSIDByBinaryID(fileId);
    // Both ids are -1 because a stored file has no table row. FillCategoryOfFile recognises a file
    // bookmark by this cellId.
    bookmark.cellId = -1;
    bookmark.rowId = -1;
    // Stored once, also for a file without the property: the description lives in the properties record.
    QString md5;
    // The first entry with the key wins and ends the search. Without one, md5 stays a null string
    // and the bookmark is stored all the same.
    for (const QHash<QString, QString>& property : database_->GetProperties(bookmark.itemId)) {
        if (property.contains(QStringLiteral("MD5"))) {
            md5 = property.value(QStringLiteral("MD5"));
            break;
        }
    }
    // The id is set before the record is listed and announced, so here the receivers of the signal
    // get it too.
    bookmark.bookmarkId = StoreBookmark(bookmark, md5);
    bookmarks_.append(bookmark);
    emit signalBookmarkAdded(bookmark);
}

void MVC_Model::slotOnBookmarkEdit(int index)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotOnBookmarkEdit");
    if (index < 0 || index >= bookmarks_.size())
        return;
    RunBookmarkOperation("editing", [&] { EditBookmark(index); });
}

void MVC_Model::EditBookmark(int index)
{
    // A copy, because the modal dialog runs an event loop in which bookmarks_ can change; a
    // reference into the list might not survive that.
    const Model::BookmarkData current = bookmarks_.at(index);
    BookmarkPlace place;
    EditBookmarkDialogWidget editor(nullptr, Qt::Tool);
    editor.activateWindow();
    // Declared outside the branch that fills it, since the editor is given its address and runs
    // only after the branch has ended.
    QTableWidget itemTable;
    // The search also loads the models of the bookmark's feature. If it fails, the editor shows a
    // one-cell table with the item's name in place of the row, so the bookmark can still be
    // edited.
    if (LocateBookmark(current, &place)) {
        editor.SetBookmarkedRow(&GridTable(place.feature, place.grid), place.row, current);
        editor.setWindowTitle(
            QCoreApplication::translate("ModelViewController::MVC_Model", "Model.EditBookmarkDialog.TitleEdit"));
    } else {
        FillItemTable(itemTable, QCoreApplication::translate("ModelViewController::MVC_Model", "BookmarkDialog.HeaderTitleItem"),
            database_->GetNameByKrItemID(current.itemId));
        editor.SetBookmarkedItem(&itemTable, current);
    }
    // The index is tested again because the list may have shrunk while the dialog was open: with
    // index 2 and three bookmarks, one deletion leaves two and the edit is dropped.
    if (RunModal(editor) != QDialog::Accepted || index >= bookmarks_.size())
        return;

    // Only the name and description come from the dialog. The ids and the summary are kept from
    // the listed record, so an edit cannot move a bookmark to another item.
    Model::BookmarkData edited = bookmarks_.at(index);
    const Model::BookmarkData answer = editor.GetBookmarkData();
    edited.name = answer.name;
    edited.description = answer.description;
    // The list follows the case only once the case holds the new texts.
    database_->Transactions().RunInTransaction(
        [&] { database_->UpdateBookmarkItem(Stored(edited)); }, "ModelViewController::MVC_Model::EditBookmark");
    bookmarks_[index] = edited;
    emit signalBookmarksLoaded(bookmarks_);
}

void MVC_Model::slotDeleteBookmark(QVector<int> aRows)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotDeleteBookmark");
    // Highest first, so that each position still names the bookmark the examiner selected.
    QVector<int> positions;
    for (const int position : aRows) {
        // Duplicates have to go, since removing position 2 twice would also take the bookmark that
        // moved up from 3. With six bookmarks, the rows 1, 4, 1, 9 become 1, 4 here and 4, 1 after
        // the sort.
        if (position >= 0 && position < bookmarks_.size() && !positions.contains(position))
            positions.append(position);
    }
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    QVector<int> deleted;
    RunBookmarkOperation("deleting", [&] {
        for (const int position : positions) {
            // The case comes first: if this call throws, the bookmark stays in the list, the
            // remaining positions are not tried, and deleted names just those that are gone from
            // both.
            database_->DeleteBookmark(bookmarks_.at(position).bookmarkId);
            bookmarks_.remove(position);
            deleted.append(position);
        }
    });
    // Also after a failure: the view drops what the case no longer holds.
    if (!deleted.isEmpty())
        emit signalDeleteBookmarkView(deleted);
}

void MVC_Model::slotDeleteAllBookmarks()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotDeleteAllBookmarks");
    // The list and the view are emptied at once, before the case is touched, and also when no case
    // is open.
    bookmarks_.clear();
    emit signalBookmarksLoaded(bookmarks_);
    if (!database_)
        return;
    if (RunBookmarkOperation("deleting all", [&] { database_->DeleteAllBookmarks(); }))
        return;
    // Nothing was deleted: the view shows again what the case still holds.
    if (RunBookmarkOperation("reading", [&] { LoadBookmarks(); }))
        emit signalBookmarksLoaded(bookmarks_);
}

void MVC_Model::LoadBookmarks()
{
    TRACE_METHOD("ModelViewController::MVC_Model::LoadBookmarks");
    QVector<Model::StoredBookmark> read;
    // Read into a local list first, so that a failing read leaves bookmarks_ as it was.
    database_->GetBookmarks(&read);
    PlaceBookmarks(read);
}

void MVC_Model::PlaceBookmarks(const QVector<Model::StoredBookmark>& read)
{
    // The result is built aside and assigned at the end. If a corrupted value interrupts the loop,
    // bookmarks_ is left empty rather than half filled.
    bookmarks_.clear();
    QVector<Model::BookmarkData> placed;
    for (const Model::StoredBookmark& stored : read) {
        Model::BookmarkData bookmark = Shown(stored);
        BookmarkPlace place;
        // A row that is found gets its summary from the table; otherwise the cell stored with the
        // bookmark serves. Either way the bookmark is kept, so the order matches that of the
        // records read.
        if (LocateBookmark(bookmark, &place))
            bookmark.summary = SummaryCell(GridTable(place.feature, place.grid), place.row);
        placed.append(bookmark);
    }
    bookmarks_ = placed;
}

// Finds the table row behind a bookmark and returns false if there is none. The place may be
// partly filled by then, so it is to be used only after true. Both outcomes can load models as a
// side effect, for file bookmarks through FillCategoryOfFile.
bool MVC_Model::LocateBookmark(const Model::BookmarkData& bookmark, BookmarkPlace* place)
{
    int nodeType = 0;
    const int gridId = database_->GetGridIDsByKRItemID(bookmark.itemId, nodeType);
    int bit = 0;
    for (const auto& relation : gridContentsNodeTypesRelation) {
        if (relation.second.contains(nodeType)) {
            bit = relation.first;
            break;
        }
    }
    // Zero means that no grid category lists this node type. The item may then be a stored file,
    // whose category is loaded although there is no row to return.
    if (bit == 0) {
        FillCategoryOfFile(bookmark);
        return false;
    }

    // contentFeatures_ and gridGroups_ run in parallel, so an index into one is valid for the
    // other. If contentFeatures_ holds 2, 1, 4, bit 4 gives feature 2 and its grids are
    // gridGroups_[2].
    place->feature = contentFeatures_.indexOf(bit);
    if (place->feature < 0) {
        // The case maps some grid node types to no category (21): such a bookmark stays where it is, in the
        // list, and the case still opens.
        Tracer::PrintError("modelIndex is not found");
        return false;
    }
    // The models have to be filled before the group is searched, because the grid ids are looked
    // up among them.
    FillModels(place->feature, true);
    const QVector<GridModel>& group = gridGroups_.at(place->feature);
    const auto grid = std::find_if(
        group.begin(), group.end(), [gridId](const GridModel& model) { return !model.empty && model.gridId == gridId; });
    if (grid == group.end()) {
        Tracer::PrintError("gridID is not found in modelIndex grids");
        return false;
    }
    place->grid = static_cast<int>(grid - group.begin());
    int sequenceNumber = 0;
    if (!database_->GridReads().GetRowSequenceNumber(gridId, bookmark.rowId, sequenceNumber)) {
        Tracer::PrintError("Bookmark's ID_Row is not found in CustomTableModel rowsIds");
        return false;
    }
    // Sequence numbers start at 1 and table rows at 0: number 1 is row 0, number 25 is row 24.
    place->row = sequenceNumber - 1;
    place->column = 0;
    return true;
}

void MVC_Model::FillCategoryOfFile(const Model::BookmarkData& bookmark)
{
    // Only bookmarks marked with -1 by AddFileBookmark go on; the search below reads whole
    // category lists from the case.
    if (bookmark.cellId != -1)
        return;
    for (int feature = 0; feature < contentFeatures_.size(); ++feature) {
        const int bit = contentFeatures_.at(feature);
        if (IsGridFeature(bit))
            continue;
        // Read aside: the model's own list stays empty until the loader starts, which reads it again.
        const QVector<QPair<uint32_t, uint32_t>> items = ReadCategoryItems(*database_, CategoryOf(bit));
        // The second value of each pair is compared with the bookmark's item id. The first
        // category that holds the file is loaded and ends the search.
        const bool holdsFile = std::any_of(items.begin(), items.end(),
            [&bookmark](const QPair<uint32_t, uint32_t>& item) { return static_cast<int>(item.second) == bookmark.itemId; });
        if (holdsFile) {
            FillModels(feature, true);
            return;
        }
    }
}

void MVC_Model::slotBookmarkCurrentIndexChanged(int index)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotBookmarkCurrentIndexChanged");
    if (index < 0 || index >= bookmarks_.size())
        return;
    // A copy, so that the record stays valid if something called while it is shown changes
    // bookmarks_.
    const Model::BookmarkData bookmark = bookmarks_.at(index);
    RunBookmarkOperation("showing", [&] { ShowBookmark(bookmark); });
}

void MVC_Model::ShowBookmark(const Model::BookmarkData& bookmark)
{
    Model::INodeWrapper item(database_.get());
    item.SetID(static_cast<uint32_t>(bookmark.itemId));
    // The kind of the item in the case decides, not the -1 ids of the bookmark: anything that is
    // not a grid is looked up among the stored files.
    if (static_cast<int>(item.GetNodeMeaning()) != Model::ItemKind::Grid.meaning) {
        ShowStoredFile(bookmark);
        return;
    }
    BookmarkPlace place;
    if (!LocateBookmark(bookmark, &place))
        return;
    // The feature's models are announced before the row is selected, and the current position is
    // announced last, when the table already stands on it.
    EmitGridModels(place.feature);
    CustomTableWidget& table = GridTable(place.feature, place.grid);
    table.showRow(place.row);
    table.showColumn(place.column);
    // Without a valid row id only the cell becomes current; with one, the whole row replaces the
    // previous selection.
    if (bookmark.rowId < 1)
        table.setCurrentCell(place.row, place.column);
    else
        table.setCurrentCellWithCommand(place.row, place.column, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit signalCurrentGridChanged(place.feature, place.grid, place.row, place.column);
}

void MVC_Model::ShowStoredFile(const Model::BookmarkData& bookmark)
{
    // Ties a list of files to its feature bit and to the signal that selects a position in it. The
    // list is held by reference, so nothing is copied.
    struct StoredFiles {
        const QVector<QPair<uint32_t, uint32_t>>& items;
        int bit;
        void (MVC_Model::*signal)(int, int);
    };
    const StoredFiles lists[] = {
        { multimediaItems_, MultimediaFeature, &MVC_Model::signalCurrentMultimediaChanged },
        { pictureItems_, PicturesFeature, &MVC_Model::signalCurrentGraphicsChanged },
        { recoveredDataItems_, RecoveredDataFeature, &MVC_Model::signalCurrentRecoveredDataChanged },
    };
    // Every list is examined: a file may belong to more than one of them.
    for (const StoredFiles& list : lists) {
        const auto found = std::find_if(list.items.begin(), list.items.end(),
            [&bookmark](const QPair<uint32_t, uint32_t>& item) { return static_cast<int>(item.second) == bookmark.itemId; });
        const int feature = contentFeatures_.indexOf(list.bit);
        // A list is passed over if it lacks the file or if the case has not reported its feature,
        // since the signal needs the feature's index.
        if (found == list.items.end() || feature < 0)
            continue;
        // The position is worked out before FillModels is called, so it does not depend on the
        // iterators staying valid across that call.
        const int position = static_cast<int>(found - list.items.begin());
        if (list.bit == RecoveredDataFeature)
            FillModels(feature, false);
        emit(this->*list.signal)(feature, position);
    }
}

} // namespace ModelViewController
