#pragma once

#include "model/grid/ITableWidgetReads.h"
#include "widgets/CustomTableModel.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QList>
#include <QPoint>
#include <QTableView>

#include <memory>
#include <utility>
#include <vector>

class CustomTableModel;
class ICaseGridSource;
class QAction;
class QMenu;
class QTableWidgetItem;
class TableViewDelegate;

namespace Model {
class DatabaseModel;
}

// The table of one grid of the open case, read from the case only as far as it is shown or asked for, with a
// context menu ("Add to Bookmarks...", "&Copy") and a table interface modelled on QTableWidget's.
//
// The table interface raises the case database's errors to its caller; it belongs to the GUI thread (a
// worker's grid reads are copied on the GUI thread through Model::GridTableCopy). What Qt calls while it
// paints, and the widget's own slots, catch them and log.
class CustomTableWidget : public QTableView, public Model::ITableWidgetReads {
    Q_OBJECT

public:
    CustomTableWidget(QWidget* parent, const std::shared_ptr<Model::DatabaseModel>& databaseModel, int gridId);
    // Over any source of the grid.
    CustomTableWidget(QWidget* parent, std::unique_ptr<ICaseGridSource> source);
    // Over a model of the grid, which may have read already what the table shows first: making the table reads the
    // count of rows and the captions unless the model holds them.
    CustomTableWidget(QWidget* parent, std::unique_ptr<CustomTableModel> model);
    ~CustomTableWidget() override;

    int rowCount() const;
    int columnCount() const;
    // Null unless 0 <= column < columnCount().
    QTableWidgetItem* horizontalHeaderItem(int column) const;
    // Null unless the cell lies inside rowCount() and columnCount(); inside, never null.
    QTableWidgetItem* item(int row, int column) const;
    // The item under a position of the viewport; null where there is no cell.
    QTableWidgetItem* itemAt(const QPoint& pos) const;
    // In the selection model's order, without hidden cells.
    QList<QTableWidgetItem*> selectedItems() const;
    void setCurrentCell(int row, int column);
    void setCurrentCellWithCommand(int row, int column, QItemSelectionModel::SelectionFlags command);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    int RowCount() const override;
    int ColumnCount() const override;
    QString HeaderText(int column) const override;
    uint32_t RowId(int row) const override;
    // What the table interface lacks for the count, the captions and the IDs of rows first .. first + count - 1, to
    // be read on another thread and kept here (CustomTableModel::PendingReads); none when that cannot be.
    std::unique_ptr<CustomTableModel::PendingReads> ReadsLackingFor(int first, int count) const;
    void Keep(CustomTableModel::PendingReads& reads);

signals:
    void signalAddToBookmarks(CustomTableWidget* table, int row, int column);
    void itemClicked(QTableWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int sizeHintForRow(int row) const override;
    int sizeHintForColumn(int column) const override;

private slots:
    void customContextMenuEvent(QPoint pos);
    void slotAddToBookmarks();
    void slotCopy();
    void slotEmitItemClicked(QModelIndex index);
    void slotSelectionChanged(QItemSelection selected, QItemSelection deselected);

private:
    void AssertGuiThread() const;
    // True when exactly one row is selected.
    bool OneRowSelected() const;
    void SizeRowsInView();
    // Whether a column lies, even in part, between the viewport's edges.
    bool ColumnInView(int column) const;
    // The rows first .. last in view, their cells read together.
    std::pair<int, int> ReadRowsInView() const;

    std::unique_ptr<CustomTableModel> model_;
    std::unique_ptr<TableViewDelegate> delegate_;
    std::shared_ptr<QMenu> contextMenu_;
    QAction* addToBookmarksAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    bool resizeOnShow_ = false;
    // Rows already sized to their contents, by row number.
    std::vector<bool> measuredRows_;
};
