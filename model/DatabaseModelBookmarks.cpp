/*
 * Hands each bookmark operation unchanged to the object held in bookmarks_, whose results are
 * returned as they come. No lock is taken and the pointer is not tested here, so bookmarks_ must
 * be set before the first call.
 */
#include "model/DatabaseModel.h"

#include "model/bookmark/BookmarkWrapper.h"

namespace Model {

int DatabaseModel::AddBookmarkItem(const StoredBookmark& bookmark)
{
    return bookmarks_->AddBookmarkItem(bookmark);
}

void DatabaseModel::UpdateBookmarkItem(const StoredBookmark& bookmark)
{
    bookmarks_->UpdateBookmarkItem(bookmark);
}

int DatabaseModel::AddBookmarksProperties(const StoredBookmark& bookmark, const QString& attachedText)
{
    return bookmarks_->AddBookmarksProperties(bookmark, attachedText);
}

void DatabaseModel::GetBookmarks(QVector<StoredBookmark>* bookmarks)
{
    bookmarks_->GetBookmarks(bookmarks);
}

void DatabaseModel::DeleteBookmark(int bookmarkId)
{
    bookmarks_->DeleteBookmark(bookmarkId);
}

void DatabaseModel::DeleteAllBookmarks()
{
    bookmarks_->DeleteAllBookmarks();
}

} // namespace Model
