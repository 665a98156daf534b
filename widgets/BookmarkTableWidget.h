#pragma once

#include <QTableWidget>
#include <QVector>

#include <memory>

class QAction;
class QMenu;

// The table of the case's bookmarks, and the bookmark editor's copy of a bookmarked row. It turns its menu's
// "View", "Edit", "Delete" and "Delete All" and the Enter, Return and Space keys into signals; it changes no
// bookmark itself. Its owner fills the rows and may change the selection settings afterwards.
class BookmarkTableWidget : public QTableWidget {
    Q_OBJECT

public:
    explicit BookmarkTableWidget(QWidget* parent = nullptr);
    ~BookmarkTableWidget() override;

    // The table's menu, for a button that shows it as well: its "View" and "Edit" keep the enabled state of the
    // last time the menu was opened from the table.
    QMenu* GetContextMenu() const;
    int selectedItemCount() const;
    // Also true when nothing is selected.
    bool IsSelectionInOneRow() const;

signals:
    // The selection model's selected rows, in its order; empty when none is selected.
    void signalDeleteBookmark(QVector<int> rows);
    void signalDeleteAllBookmarks();
    // The first selected item.
    void signalViewBookmark(QTableWidgetItem* item);
    void signalEditBookmark(QTableWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void customContextMenuEvent(QPoint pos);
    void slotDeleteBookmark();
    void slotDeleteAllBookmarks();
    void slotViewBookmark();
    void slotEditBookmark();

private:
    // The first selected item when the selection lies in one row; null otherwise or when nothing is selected.
    QTableWidgetItem* SelectedItemOfOneRow() const;
    QAction* AddMenuAction(
        const QString& text, const QString& statusTip, const QKeySequence& shortcut, void (BookmarkTableWidget::*slot)());

    std::shared_ptr<QMenu> contextMenu_;
    QAction* deleteAction_ = nullptr;
    QAction* deleteAllAction_ = nullptr;
    QAction* viewAction_ = nullptr;
    QAction* editAction_ = nullptr;
};
