#pragma once

#include <QString>
#include <QVector>

namespace Model {

class DatabaseModel;
struct StoredBookmark;

// The bookmarks of a case: a BOOKMARKS row on a grid row or a tree item, and a BOOKMARK_PROPERTIES row
// whose seven caption/value pairs are enciphered property cells (descriptions, the item's name and
// path, the attached text and the times of adding and of the last edit). Bookmark cells stay outside
// the case's global hash, so bookmarks may change after the case has been sealed. A failed statement
// is reported as DatabaseModel::ReportQueryError describes.
class BookmarkWrapper {
public:
    explicit BookmarkWrapper(DatabaseModel& database);

    // Appends one record per bookmark; the description comes from the detailed-description cell.
    void GetBookmarks(QVector<StoredBookmark>* bookmarks);
    // Removes the bookmark with all of its cells.
    void DeleteBookmark(int bookmarkId);
    // Removes every bookmark with all of its cells, all or nothing.
    void DeleteAllBookmarks();
    // The new bookmark's ID; its properties follow with AddBookmarksProperties.
    int AddBookmarkItem(const StoredBookmark& bookmark);
    // New name and description; the cells of both and the edited time follow them.
    void UpdateBookmarkItem(const StoredBookmark& bookmark);
    // The new BOOKMARK_PROPERTIES ID of the record's bookmark.
    int AddBookmarksProperties(const StoredBookmark& bookmark, const QString& attachedText);

private:
    // A text cell of the bookmark, enciphered as every stored text; the property cell's ID.
    int AddTextCell(const QString& text);
    // Fills the record's item and cell ID from the first cell of its row.
    void ReadRowCell(StoredBookmark& bookmark);

    DatabaseModel& database_;
};

} // namespace Model
