/*
 * Reads, adds, changes and deletes the bookmarks of a case through SQL and stored procedures, with
 * the public methods that touch the database holding the case's lock while they work. A bookmark
 * is spread over its own record, a properties record, and data cells that the properties refer to.
 * Adding one therefore takes two calls: AddBookmarkItem makes the record and returns its ID, then
 * AddBookmarksProperties stores the texts under that ID. UpdateBookmarkItem has to change both
 * places, since GetBookmarks takes the name from the record but the description from a cell.
 */
#include "model/bookmark/BookmarkWrapper.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/StoredText.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/ShownBounds.h"
#include "model/grid/StoredValueColumns.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QDateTime>
#include <QSqlQuery>

#include <stdexcept>

namespace Model {

namespace {

    const int TextType = 1;

    // Local time as text with the day first, so the stored values do not sort by time when
    // compared as strings.
    QString Now()
    {
        return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }

} // namespace

BookmarkWrapper::BookmarkWrapper(DatabaseModel& database)
    : database_(database)
{
}

// Appends to the vector without clearing it, so earlier entries stay. An error thrown midway
// leaves the bookmarks read so far in it.
void BookmarkWrapper::GetBookmarks(QVector<StoredBookmark>* bookmarks)
{
    const char* const context = "Model::BookmarkWrapper::GetBookmarks";
    Platform::AutoCriticalSection guard(database_.GetLock());
    QSqlQuery query = database_.GetQuery();
    // The records are walked once from first to last, so Qt need not keep those already passed.
    query.setForwardOnly(true);
    // The description as a table's cell shows a text: its first bytes only.
    if (!query.exec(
            QStringLiteral("SELECT \"BOOKMARKS\".ID_ROW, \"BOOKMARKS\".ID_KRITEM, \"BOOKMARKS\".NAME, DATAS.CRYPTED, "
                           "DATAS.ID, \"BOOKMARKS\".ID, %1 FROM \"BOOKMARKS\" "
                           "LEFT JOIN \"BOOKMARK_PROPERTIES\" ON \"BOOKMARK_PROPERTIES\".ID_BOOKMARK = \"BOOKMARKS\".ID "
                           "LEFT JOIN PROPERTY_CELLS ON PROPERTY_CELLS.ID = \"BOOKMARK_PROPERTIES\".ID_CELL_DETAILED_DESCRIPTION "
                           "LEFT JOIN DATAS ON DATAS.ID = PROPERTY_CELLS.ID_DATA")
                .arg(StoredValueColumns::Select("DATAS.DATA", ShownBounds::ReadBytes(ShownBounds::CellBytes)))))
        DatabaseModel::ReportQueryError(query, context);
    while (query.next()) {
        StoredBookmark bookmark;
        bookmark.rowId = query.value(0).toInt();
        bookmark.itemId = query.value(1).toInt();
        bookmark.name = query.value(2).toString();
        bookmark.bookmarkId = query.value(5).toInt();
        // The value's columns stand last in the select list and are read from index 6 on; a column
        // added before them shifts this number. The left joins keep bookmarks without properties
        // in the result, with nulls in the joined columns.
        bookmark.description = DatabaseModel::ShownText(
            StoredValueColumns::Bytes(query, 6), query.value(3).toInt(), context, query.value(4).toInt());
        // A row ID of 0 or less means that the bookmark points at a tree item and not at a table
        // row, so the item's name is shown in place of a cell.
        if (bookmark.rowId <= 0)
            bookmark.item.text = database_.GetNameByKrItemID(bookmark.itemId);
        else
            ReadRowCell(bookmark);
        bookmarks->append(bookmark);
    }
    query.finish();
}

// Takes no lock itself and relies on the one that GetBookmarks holds. It uses a query of its own,
// because the caller's is still in the middle of its records.
void BookmarkWrapper::ReadRowCell(StoredBookmark& bookmark)
{
    const char* const context = "DatabaseModel::GetBookmarks::GET_CELL_DATA";
    QSqlQuery cells = database_.GetQuery();
    cells.setForwardOnly(true);
    // The row's cell as its table shows it: its first bytes only.
    if (!cells.prepare(
            QStringLiteral("SELECT DATAS.\"TYPE\", DATAS.CRYPTED, CELLS.ID, %1 FROM DATAS "
                           "INNER JOIN CELLS ON DATAS.ID = CELLS.ID_DATA WHERE \"CELLS\".\"ID_ROW\" = %2")
                .arg(StoredValueColumns::Select("DATAS.DATA", ShownBounds::ReadBytes("DATAS.\"TYPE\"", ShownBounds::CellBytes)))
                .arg(bookmark.rowId))
        || !cells.exec()) {
        // A read: a failure here is never a full disk.
        LogQueryError(cells.lastError(), context);
        throw std::runtime_error(QueryFailedText);
    }
    // A row without cells leaves the bookmark's cell ID and shown value as they were, and the
    // bookmark is still listed. Of several cells only the first one returned is used.
    if (!cells.next())
        return;
    // Set before the value is converted, so a bookmark whose value cannot be shown still carries
    // its cell's ID.
    bookmark.cellId = cells.value(2).toInt();
    try {
        bookmark.item
            = DatabaseModel::ShownValue(cells.value(0).toInt(), StoredValueColumns::Bytes(cells, 3), cells.value(1).toInt());
    } catch (const std::runtime_error& error) {
        // A value of no known type fails its row in the row's table, which then names the bookmark as it shows the
        // row: the other bookmarks and the case stay readable.
        Tracer::PrintError("%s: the cell of row %d cannot be shown: %s", context, bookmark.rowId, error.what());
    }
}

void BookmarkWrapper::DeleteBookmark(int bookmarkId)
{
    const char* const context = "Model::BookmarkWrapper::DeleteBookmark";
    Platform::AutoCriticalSection guard(database_.GetLock());
    QSqlQuery query = database_.GetQuery();
    Statement::Prepare(query, QStringLiteral("EXECUTE PROCEDURE REMOVE_BOOKMARK(?)"), context);
    Statement::Run(query, { bookmarkId }, context);
}

void BookmarkWrapper::DeleteAllBookmarks()
{
    const char* const context = "Model::BookmarkWrapper::DeleteAllBookmarks";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(database_.GetLock());
    // Each bookmark goes with its cells' data rows, as a single deletion does: rows left behind would
    // enter the case's global hash and break the seal.
    database_.Transactions().RunInTransaction(
        [&] {
            QSqlQuery bookmarks = database_.GetQuery();
            bookmarks.setForwardOnly(true);
            if (!bookmarks.exec(QStringLiteral("SELECT ID FROM \"BOOKMARKS\"")))
                DatabaseModel::ReportQueryError(bookmarks, context);
            // The IDs are collected and the reading query finished before the first removal, so
            // that no open cursor runs over the table while its records are being deleted.
            QList<int> ids;
            while (bookmarks.next())
                ids.append(bookmarks.value(0).toInt());
            bookmarks.finish();
            QSqlQuery remove = database_.GetQuery();
            Statement::Prepare(remove, QStringLiteral("EXECUTE PROCEDURE REMOVE_BOOKMARK(?)"), context);
            // Qt starts the bind positions over after an execution, so the statement prepared once
            // serves all the IDs. A failed removal throws out of the lambda, and neither the
            // remaining IDs nor the final DELETE are reached.
            for (int id : ids)
                Statement::Run(remove, { id }, context);
            QSqlQuery rest = database_.GetQuery();
            if (!rest.exec(QStringLiteral("DELETE FROM \"BOOKMARKS\"")))
                DatabaseModel::ReportQueryError(rest, context);
        },
        context);
}

// Returns the new bookmark's ID, or 0 when the procedure gave no row. The description is not
// stored here, and the ID is not written back into the argument: the caller has to set it before
// calling AddBookmarksProperties.
int BookmarkWrapper::AddBookmarkItem(const StoredBookmark& bookmark)
{
    const char* const context = "Model::BookmarkWrapper::AddBookmarkItem";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(database_.GetLock());
    QSqlQuery query = database_.GetQuery();
    return Statement::Insert(query, QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK (?, ?, ?, ?, ?, ?)"),
        { bookmark.rowId, bookmark.itemId, -1, -1, bookmark.name, QStringLiteral("") }, context);
}

void BookmarkWrapper::UpdateBookmarkItem(const StoredBookmark& bookmark)
{
    const char* const context = "Model::BookmarkWrapper::UpdateBookmarkItem";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(database_.GetLock());
    QSqlQuery query = database_.GetQuery();
    Statement::Prepare(query, QStringLiteral("EXECUTE PROCEDURE UPDATE_BOOKMARK(?, ?, ?, ?, ?)"), context);
    Statement::Run(query, { -1, -1, bookmark.name, bookmark.description, bookmark.bookmarkId }, context);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID_CELL_SHORT_DESCRIPTION, ID_CELL_DETAILED_DESCRIPTION, ID_CELL_EDITED_TIMESTAMP "
                                   "FROM \"BOOKMARK_PROPERTIES\" WHERE ID_BOOKMARK = %1")
                        .arg(bookmark.bookmarkId)))
        DatabaseModel::ReportQueryError(query, context);
    // Without a properties record there are no cells to bring up to date, and the change ends with
    // the bookmark's own record.
    if (!query.next())
        return;
    // The three IDs are copied out before finish(), which gives up the current record.
    const int shortDescription = query.value(0).toInt();
    const int detailedDescription = query.value(1).toInt();
    const int edited = query.value(2).toInt();
    query.finish();
    database_.UpdatePropertyCellsData(shortDescription, bookmark.name);
    // GetBookmarks reads the description from this cell, so without this step it would go on
    // showing the old text.
    database_.UpdatePropertyCellsData(detailedDescription, bookmark.description);
    database_.UpdatePropertyCellsData(edited, Now());
}

int BookmarkWrapper::AddTextCell(const QString& text)
{
    const QByteArray stored = StoredText::Encode(text);
    // The size counts the terminator that Encode adds. The pointer leads into the local array,
    // which lives until the call has returned.
    return database_.AddPropertyCellData(TextType, DatabaseCryptor::Crypt_Final, stored.constData(), stored.size());
}

int BookmarkWrapper::AddBookmarksProperties(const StoredBookmark& bookmark, const QString& attachedText)
{
    const char* const context = "Model::BookmarkWrapper::AddBookmarksProperties";
    Platform::AutoCriticalSection guard(database_.GetLock());
    // Read once, so that a new bookmark's two timestamps are equal even if the second changes
    // meanwhile. Of the two, UpdateBookmarkItem later overwrites only the edited one.
    const QString added = Now();
    // Caption before value, in the column order of BOOKMARK_PROPERTIES.
    const QString texts[] = {
        QStringLiteral("Short Description"),
        bookmark.name,
        QStringLiteral("Detailed Description"),
        bookmark.description,
        QStringLiteral("File Name"),
        database_.GetNameByKrItemID(bookmark.itemId),
        QStringLiteral("Path"),
        database_.GetTreePath(bookmark.itemId),
        QStringLiteral("Attached Data"),
        attachedText,
        QStringLiteral("Added timestamp"),
        added,
        QStringLiteral("Edited timestamp"),
        added,
    };
    // The bookmark's ID and the IDs of the 14 text cells make 15 values, one for each placeholder
    // below. A further text needs its placeholder and procedure parameter at the same position.
    QVariantList values { bookmark.bookmarkId };
    for (const QString& text : texts)
        values.append(AddTextCell(text));
    QSqlQuery query = database_.GetQuery();
    Statement::Prepare(query,
        QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK_PROPERTIES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), context);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        DatabaseModel::ReportQueryError(query, context);
    return Statement::NewId(query);
}

} // namespace Model
