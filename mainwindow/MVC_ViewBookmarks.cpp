#include "mainwindow/MVC_View.h"

#include "mainwindow/FormPages.h"
#include "ui_VelmoraKR.h"
#include "widgets/CellItems.h"

namespace ModelViewController {

void MVC_View::FillBookmarkRow(int row, const Model::BookmarkData& bookmark)
{
    BookmarkTableWidget* table = form_->tableWidgetBookmarksView;
    table->setItem(row, 0, CellItems::FromValues(bookmark.summary));
    table->setItem(row, 1, new QTableWidgetItem(bookmark.name));
    table->setItem(row, 2, new QTableWidgetItem(bookmark.description));
}

void MVC_View::slotBookmarkAdded(const Model::BookmarkData& bookmark)
{
    BookmarkTableWidget* table = form_->tableWidgetBookmarksView;
    const int row = table->rowCount();
    table->insertRow(row);
    FillBookmarkRow(row, bookmark);
    form_->pushButtonBookmarksOptions->setEnabled(true);
    table->resizeColumnsToContents();
    form_->tabWidgetPanel->setCurrentIndex(FormPages::PanelTab::Bookmarks);
    form_->widgetPropertiesView->show();
}

void MVC_View::slotBookmarksLoaded(const QVector<Model::BookmarkData>& bookmarks)
{
    BookmarkTableWidget* table = form_->tableWidgetBookmarksView;
    table->clearContents();
    table->setRowCount(bookmarks.size());
    form_->pushButtonBookmarksOptions->setEnabled(!bookmarks.isEmpty());
    for (int row = 0; row < bookmarks.size(); ++row)
        FillBookmarkRow(row, bookmarks[row]);
    table->resizeColumnsToContents();
}

// Each position counts on the table as the removals before it left it, as the case model removes its records.
void MVC_View::slotDeleteBookmarkView(const QVector<int>& rows)
{
    for (const int row : rows)
        form_->tableWidgetBookmarksView->removeRow(row);
}

void MVC_View::slotBookmarksDoubleClicked(QTableWidgetItem* item)
{
    emit signalBookmarkCurrentIndexChanged(item->row());
}

void MVC_View::slotEditBookmark(QTableWidgetItem* item)
{
    emit signalOnBookmarkEdit(item->row());
}

// The case model removes the rows during the emission.
void MVC_View::slotDeleteBookmark(const QVector<int>& rows)
{
    emit signalDeleteBookmark(rows);
    if (form_->tableWidgetBookmarksView->rowCount() == 0)
        form_->pushButtonBookmarksOptions->setEnabled(false);
}

// The case model answers with an empty list, which empties the table.
void MVC_View::slotDeleteAllBookmarks()
{
    emit signalDeleteAllBookmarks();
}

void MVC_View::slotShowBookmarksContextMenu()
{
}

} // namespace ModelViewController
