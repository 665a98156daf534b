#include "widgets/CustomTableWidget.h"

#include "platform/tracing/Tracer.h"
#include "widgets/CaseGridSource.h"
#include "widgets/CustomTableModel.h"
#include "widgets/ModalSeam.h"
#include "widgets/PlastiqueStyle.h"
#include "widgets/RowNumbersHeader.h"
#include "widgets/StyleSheetFile.h"
#include "widgets/TableViewDelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

const char* const StyleSheetPath = ":/VelmoraKR/Resources/Stylesheets/VKR/CustomTableWidget.qss";
const char* const BookmarkAddIcon = ":/VelmoraKR/Resources/Images/bookmark_add.png";

// The tables' sheet, read once: it is built into the program.
const std::optional<QString>& TableStyleSheet()
{
    static const std::optional<QString> sheet = LoadStyleSheetFile(QString::fromLatin1(StyleSheetPath));
    return sheet;
}

// Runs a slot's reads of the case; when one fails, it is logged and the slot does nothing further.
template <typename Reads> bool ReadForSlot(const char* slot, Reads reads)
{
    try {
        reads();
        return true;
    } catch (const std::exception& error) {
        Tracer::PrintError("CustomTableWidget::%s: the grid cannot be read: %s", slot, error.what());
    } catch (...) {
        Tracer::PrintError("CustomTableWidget::%s: the grid cannot be read", slot);
    }
    return false;
}

} // namespace

CustomTableWidget::CustomTableWidget(QWidget* parent, const std::shared_ptr<Model::DatabaseModel>& databaseModel, int gridId)
    : CustomTableWidget(parent, std::make_unique<DatabaseGridSource>(databaseModel, gridId))
{
}

CustomTableWidget::CustomTableWidget(QWidget* parent, std::unique_ptr<ICaseGridSource> source)
    : CustomTableWidget(parent, std::make_unique<CustomTableModel>(std::move(source)))
{
}

CustomTableWidget::CustomTableWidget(QWidget* parent, std::unique_ptr<CustomTableModel> model)
    : QTableView(parent)
{
    setVerticalHeader(new RowNumbersHeader(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CustomTableWidget::customContextMenuEvent);

    contextMenu_ = std::make_shared<QMenu>();

    // The style before the sheet: the sheet then wraps it once, where the other order restyles every part of
    // the table twice (many tables are made together).
    ApplyPlastiqueStyle(*this);
    // Every edition shows its case tables in the base edition's look.
    if (const auto& sheet = TableStyleSheet())
        setStyleSheet(*sheet);
    setIconSize(QSize(30, 30));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
    // Sizing to contents measures only the rows in view: Qt would otherwise read up to 1000 rows of the case.
    verticalHeader()->setResizeContentsPrecision(0);
    horizontalHeader()->setResizeContentsPrecision(0);
    // The model once the rows' height and style are set: each change of them resizes every row it has, which
    // for a large grid cost a table 11 ms to make.
    model_ = std::move(model);
    setModel(model_.get());

    delegate_ = std::make_unique<TableViewDelegate>();
    setItemDelegate(delegate_.get());
    resizeOnShow_ = true;

    addToBookmarksAction_
        = new QAction(QIcon(QString::fromLatin1(BookmarkAddIcon)), QStringLiteral("Add to Bookmarks..."), contextMenu_.get());
    addToBookmarksAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
    addToBookmarksAction_->setStatusTip(tr("Add to Bookmarks"));
    connect(addToBookmarksAction_, &QAction::triggered, this, &CustomTableWidget::slotAddToBookmarks);
    contextMenu_->addAction(addToBookmarksAction_);
    contextMenu_->addSeparator();

    copyAction_ = new QAction(QStringLiteral("&Copy"), contextMenu_.get());
    copyAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_C));
    copyAction_->setStatusTip(tr("Copy the current selection's contents to the clipboard"));
    connect(copyAction_, &QAction::triggered, this, &CustomTableWidget::slotCopy);

    connect(this, &QAbstractItemView::clicked, this, &CustomTableWidget::slotEmitItemClicked);

    contextMenu_->addAction(copyAction_);
    // Added to the table too, so that the shortcuts work while its window is active.
    addAction(addToBookmarksAction_);
    addAction(copyAction_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CustomTableWidget::slotSelectionChanged);
}

CustomTableWidget::~CustomTableWidget()
{
    setModel(nullptr);
    model_.reset();
    delegate_.reset();
    contextMenu_.reset();
}

void CustomTableWidget::AssertGuiThread() const
{
    // Another thread's reads are copied on this one (Model::GridTableCopy): the loads take no lock.
    Q_ASSERT_X(QThread::currentThread() == thread(), "CustomTableWidget", "table read outside the GUI thread");
}

int CustomTableWidget::rowCount() const
{
    AssertGuiThread();
    return model_->RowCount();
}

int CustomTableWidget::columnCount() const
{
    AssertGuiThread();
    return model_->ColumnCount();
}

QTableWidgetItem* CustomTableWidget::horizontalHeaderItem(int column) const
{
    AssertGuiThread();
    return model_->horizontalHeaderItem(column);
}

QTableWidgetItem* CustomTableWidget::item(int row, int column) const
{
    AssertGuiThread();
    return model_->item(row, column);
}

QTableWidgetItem* CustomTableWidget::itemAt(const QPoint& pos) const
{
    AssertGuiThread();
    return model_->itemFromIndex(indexAt(pos));
}

QList<QTableWidgetItem*> CustomTableWidget::selectedItems() const
{
    AssertGuiThread();
    QList<QTableWidgetItem*> items;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (isIndexHidden(index))
            continue;
        if (QTableWidgetItem* cell = model_->itemFromIndex(index))
            items.append(cell);
    }
    return items;
}

void CustomTableWidget::setCurrentCell(int row, int column)
{
    setCurrentIndex(model_->index(row, column));
}

void CustomTableWidget::setCurrentCellWithCommand(int row, int column, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(model_->index(row, column), command);
}

int CustomTableWidget::RowCount() const
{
    return rowCount();
}

int CustomTableWidget::ColumnCount() const
{
    return columnCount();
}

QString CustomTableWidget::HeaderText(int column) const
{
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    return header ? header->text() : QString();
}

uint32_t CustomTableWidget::RowId(int row) const
{
    AssertGuiThread();
    return model_->RowId(row);
}

std::unique_ptr<CustomTableModel::PendingReads> CustomTableWidget::ReadsLackingFor(int first, int count) const
{
    AssertGuiThread();
    return model_->ReadsLackingFor(first, count);
}

void CustomTableWidget::Keep(CustomTableModel::PendingReads& reads)
{
    AssertGuiThread();
    model_->Keep(reads);
}

void CustomTableWidget::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!resizeOnShow_)
        return;
    resizeColumnsToContents();
    resizeOnShow_ = false;
    SizeRowsInView();
}

void CustomTableWidget::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    SizeRowsInView();
}

void CustomTableWidget::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    SizeRowsInView();
}

void CustomTableWidget::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The rows that a scroll brings into view grow to their contents only then (SizeRowsInView), which moves the row
    // it was for, even out of view; placed again by the heights the rows now have (and the scroll range they make),
    // the row stays where it was asked.
    QTableView::scrollTo(index, hint);
    updateGeometries();
    QTableView::scrollTo(index, hint);
}

void CustomTableWidget::SizeRowsInView()
{
    // Each row is measured once, when it first comes into view: a table first shown in a page that its layout has
    // not yet grown would otherwise leave the rows below its first one or two at the unmeasured height. The counts
    // Qt sees never raise: a grid that cannot be read shows empty.
    if (resizeOnShow_ || !isVisible())
        return;
    const int rows = model_->rowCount();
    if (measuredRows_.size() != static_cast<size_t>(rows))
        measuredRows_.resize(static_cast<size_t>(rows), false);
    const auto [first, last] = ReadRowsInView();
    for (int row = last; row >= first; --row) {
        if (measuredRows_[static_cast<size_t>(row)])
            continue;
        measuredRows_[static_cast<size_t>(row)] = true;
        resizeRowToContents(row);
    }
}

std::pair<int, int> CustomTableWidget::ReadRowsInView() const
{
    // One read of the case for the rows coming into view costs far less than one for each row as it is drawn. Only
    // the rows the header holds: as the table ends, Qt empties its headers before it lets go of the model, and
    // reading to the grid's end then read every row of the case.
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height());
    if (last == -1)
        last = verticalHeader()->count() - 1;
    model_->ReadRows(first, last);
    return { first, last };
}

int CustomTableWidget::sizeHintForRow(int row) const
{
    // A selected row grows to show its whole text, wrapped at its columns' widths, up to the viewport's height. Qt's
    // measure counts the grid line, which the rows' own lines below leave out: a row that fits keeps its height.
    const QItemSelectionModel* selection = selectionModel();
    if (selection->hasSelection() && selection->isRowSelected(row, QModelIndex()))
        return std::min(QTableView::sizeHintForRow(row) - (showGrid() ? 1 : 0), viewport()->height());
    // Any other row is as high as the most lines a cell's own text has; a longer line is drawn elided on its line
    // instead of making every row a paragraph.
    const QStyleOptionViewItem option = viewOptions();
    int ownLines = 0;
    int tallestColumn = -1;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int lines = delegate_->UnwrappedSize(option, model_->index(row, column)).height();
        if (lines > ownLines) {
            ownLines = lines;
            tallestColumn = column;
        }
    }
    // Qt's measure wraps the cells in view at their columns' widths, which never gives a cell fewer lines than its
    // own: it can only lower the height when the cell of the most lines is out of view. Wrapping every cell of each
    // row coming into view cost a large table's first show and each page of a scroll milliseconds.
    if (tallestColumn != -1 && !ColumnInView(tallestColumn))
        ownLines = std::min(QTableView::sizeHintForRow(row), ownLines);
    return std::min(ownLines, viewport()->height());
}

bool CustomTableWidget::ColumnInView(int column) const
{
    // As Qt's row measure counts them: from the column at the viewport's left edge to the one at its right edge.
    const QHeaderView* header = horizontalHeader();
    const int first = std::max(0, header->visualIndexAt(0));
    int last = header->visualIndexAt(viewport()->width());
    if (last == -1)
        last = header->count() - 1;
    const int place = header->visualIndex(column);
    return place >= first && place <= last;
}

int CustomTableWidget::sizeHintForColumn(int column) const
{
    // Measured as the cells are drawn, so that a date-time or a number is never cut by a pixel: the widest text of
    // the rows in view on its own lines, beside the grid line and a small margin.
    constexpr int GridLineAndMargin = 4;
    const QStyleOptionViewItem option = viewOptions();
    const auto [first, last] = ReadRowsInView();
    int widest = QTableView::sizeHintForColumn(column);
    for (int row = first; row <= last; ++row) {
        if (!isRowHidden(row))
            widest = std::max(widest, delegate_->UnwrappedSize(option, model_->index(row, column)).width() + GridLineAndMargin);
    }
    return std::min(widest, viewport()->width());
}

bool CustomTableWidget::OneRowSelected() const
{
    return selectionModel()->selectedRows(0).size() == 1;
}

void CustomTableWidget::customContextMenuEvent(QPoint pos)
{
    const QTableWidgetItem* cell = nullptr;
    if (!ReadForSlot("customContextMenuEvent", [&] { cell = itemAt(pos); }) || !cell || !contextMenu_)
        return;
    const bool enabled = OneRowSelected();
    addToBookmarksAction_->setEnabled(enabled);
    copyAction_->setEnabled(enabled);
    RunMenu(*contextMenu_, mapToGlobal(pos));
}

void CustomTableWidget::slotAddToBookmarks()
{
    if (!OneRowSelected())
        return;
    const QModelIndex first = selectionModel()->selectedIndexes().value(0);
    emit signalAddToBookmarks(this, first.row(), first.column());
}

void CustomTableWidget::slotCopy()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    QList<QTableWidgetItem*> cells;
    if (!ReadForSlot("slotCopy", [&] { cells = selectedItems(); }))
        return;
    static const QRegularExpression lineBreaksAndTabs(QStringLiteral("[\n\t]"));
    QString text;
    for (const QTableWidgetItem* cell : qAsConst(cells)) {
        text += cell->text().replace(lineBreaksAndTabs, QStringLiteral(" "));
        text += QLatin1Char('\t');
    }
    clipboard->setText(text, QClipboard::Clipboard);
}

void CustomTableWidget::slotEmitItemClicked(QModelIndex index)
{
    QTableWidgetItem* cell = nullptr;
    if (ReadForSlot("slotEmitItemClicked", [&] { cell = model_->itemFromIndex(index); }) && cell)
        emit itemClicked(cell);
}

void CustomTableWidget::slotSelectionChanged(QItemSelection selected, QItemSelection)
{
    const QModelIndexList indexes = selected.indexes();
    if (!indexes.isEmpty())
        resizeRowToContents(indexes.first().row());
}
