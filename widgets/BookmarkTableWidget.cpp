/*
 * Routes a context menu's four actions and the view keys into signals that carry an item or row
 * numbers, leaving the work to whoever is connected. Viewing and editing pass through
 * SelectedItemOfOneRow, so a selection that is empty or spans rows emits nothing. Deletion instead
 * collects row numbers from the selection model, and deleting all asks for a Yes first.
 */
#include "widgets/BookmarkTableWidget.h"

#include "mvc/MVC_Constants.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"
#include "widgets/PlastiqueStyle.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace {

const char* const DeleteIcon = ":/VelmoraKR/Resources/Images/bookmark_delete.png";

} // namespace

BookmarkTableWidget::BookmarkTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    // With this policy Qt emits customContextMenuRequested on a right click; under the default
    // policy the slot connected below would not run.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &BookmarkTableWidget::customContextMenuEvent);

    ApplyPlastiqueStyle(*this);
    setIconSize(QSize(30, 30));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The menu must exist before the first AddMenuAction, which dereferences it.
    contextMenu_ = std::make_shared<QMenu>();
    // Empty, so the menu takes the application's look.
    contextMenu_->setStyleSheet(ModelViewController::MVC_Constants::Instance()->menuStyleSheet);

    // The actions belong to the menu only: their shortcuts are the menu's hints, the keys the table's own.
    viewAction_ = AddMenuAction(
        tr("Menu.View"), tr("Menu.View.Tooltip"), QKeySequence(Qt::Key_Enter), &BookmarkTableWidget::slotViewBookmark);
    editAction_ = AddMenuAction(
        tr("Menu.Edit"), tr("Menu.Edit.Tooltip"), QKeySequence(Qt::Key_Insert), &BookmarkTableWidget::slotEditBookmark);
    deleteAction_ = AddMenuAction(
        tr("Menu.Delete"), tr("Menu.Delete.Tooltip"), QKeySequence(Qt::Key_Delete), &BookmarkTableWidget::slotDeleteBookmark);
    deleteAction_->setIcon(QIcon(QString::fromLatin1(DeleteIcon)));
    contextMenu_->addSeparator();
    deleteAllAction_ = AddMenuAction(
        tr("Menu.DeleteAll"), tr("Menu.DeleteAll.Tooltip"), QKeySequence(), &BookmarkTableWidget::slotDeleteAllBookmarks);
}

BookmarkTableWidget::~BookmarkTableWidget() = default;

// QMenu::addAction does not take ownership of an existing action, so the menu is made its parent:
// the raw action pointers stay valid as long as contextMenu_ does.
QAction* BookmarkTableWidget::AddMenuAction(
    const QString& text, const QString& statusTip, const QKeySequence& shortcut, void (BookmarkTableWidget::*slot)())
{
    auto* action = new QAction(text, contextMenu_.get());
    action->setShortcut(shortcut);
    action->setStatusTip(statusTip);
    connect(action, &QAction::triggered, this, slot);
    contextMenu_->addAction(action);
    return action;
}

QMenu* BookmarkTableWidget::GetContextMenu() const
{
    return contextMenu_.get();
}

// Counts cells that hold an item, not rows: one selected row with four filled cells gives 4.
int BookmarkTableWidget::selectedItemCount() const
{
    return selectedItems().size();
}

bool BookmarkTableWidget::IsSelectionInOneRow() const
{
    const QList<QTableWidgetItem*> items = selectedItems();
    // Items in rows 2, 2 and 3 fail at the third. With no items the loop is skipped, so first() is
    // not called on an empty list.
    for (const QTableWidgetItem* item : items) {
        if (item->row() != items.first()->row())
            return false;
    }
    return true;
}

QTableWidgetItem* BookmarkTableWidget::SelectedItemOfOneRow() const
{
    if (!IsSelectionInOneRow())
        return nullptr;
    // An empty selection passes the check above; value(0) then gives null, where first() would be
    // invalid.
    return selectedItems().value(0);
}

void BookmarkTableWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Space) {
        event->accept();
        // Emitted before the base class handles the key, so the signal carries the item that was
        // selected when the key was pressed.
        if (QTableWidgetItem* item = SelectedItemOfOneRow())
            emit signalViewBookmark(item);
    }
    // The item view still moves, selects and emits activated for the key.
    QAbstractItemView::keyPressEvent(event);
}

void BookmarkTableWidget::customContextMenuEvent(QPoint pos)
{
    // A click on a cell without an item, or below the last row, opens no menu.
    if (!itemAt(pos) || !contextMenu_)
        return;
    const bool oneRow = IsSelectionInOneRow();
    viewAction_->setEnabled(oneRow);
    editAction_->setEnabled(oneRow);
    RunMenu(*contextMenu_, mapToGlobal(pos));
}

void BookmarkTableWidget::slotDeleteBookmark()
{
    QVector<int> rows;
    // selectedRows returns only rows selected across all columns: a single cell selected in a
    // three-column table yields an empty list, which is still emitted.
    for (const QModelIndex& index : selectionModel()->selectedRows(0))
        rows.append(index.row());
    emit signalDeleteBookmark(rows);
}

void BookmarkTableWidget::slotDeleteAllBookmarks()
{
    CustomMessageBox question(QMessageBox::Question, tr("DeletingBookmarksDialog.Title", "Bookmarks"),
        tr("QuestionDeleteAllBookmarks"), QMessageBox::Yes | QMessageBox::No, this,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.setWindowModality(Qt::WindowModal);
    question.setDefaultButton(QMessageBox::Yes);
    if (RunModal(question) == QMessageBox::Yes)
        emit signalDeleteAllBookmarks();
}

void BookmarkTableWidget::slotViewBookmark()
{
    // The action may still be enabled from an earlier opening of the menu, so the selection is
    // checked again.
    if (QTableWidgetItem* item = SelectedItemOfOneRow())
        emit signalViewBookmark(item);
}

void BookmarkTableWidget::slotEditBookmark()
{
    if (QTableWidgetItem* item = SelectedItemOfOneRow())
        emit signalEditBookmark(item);
}
