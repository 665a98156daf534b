#include "widgets/CustomTableWidget.h"
#include "model/CaseCorruptedException.h"
#include "resources/EditionResources.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/GridSources.h"
#include "tests/widgets/ViewClicks.h"
#include "widgets/CustomTableModel.h"
#include "widgets/ModalSeam.h"
#include "widgets/TableViewDelegate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

const uint32_t FirstRowId = InMemoryGridSource::FirstRowId;

struct CountedTable {
    std::unique_ptr<CustomTableWidget> table;
    std::shared_ptr<GridReads> reads;
    CountingGridSource* source;
};

// The source may be told to fail before the table is made: Qt counts the rows as soon as it gets the model.
CountedTable MakeTable(const QStringList& captions, const std::vector<QStringList>& rows,
    const std::function<void(CountingGridSource&)>& prepare = {})
{
    auto reads = std::make_shared<GridReads>();
    auto source = std::make_unique<CountingGridSource>(std::make_unique<InMemoryGridSource>(captions, rows), reads);
    CountingGridSource* counting = source.get();
    if (prepare)
        prepare(*counting);
    auto table = std::make_unique<CustomTableWidget>(nullptr, std::move(source));
    table->resize(400, 300);
    return { std::move(table), reads, counting };
}

std::vector<QStringList> NumberedRows(int count)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < count; ++row)
        rows.push_back({ QStringLiteral("name %1").arg(row), QStringLiteral("%1").arg(row * 7) });
    return rows;
}

void ShowAndWait(QWidget& widget)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// Runs the event loop until the layouts have placed the widget: from it up to its window, each parent's layout has
// taken the parent's room and given it to the one widget it holds (a stack, which keeps no room of its own: to its
// page shown).
void WaitForLayouts(const QWidget& widget)
{
    const auto placed = [&widget] {
        for (const QWidget* child = &widget; const QWidget* parent = child->parentWidget(); child = parent) {
            const QLayout* layout = parent->layout();
            if (!layout)
                continue;
            const bool stack = qobject_cast<const QStackedLayout*>(layout);
            if (!stack && layout->geometry() != parent->contentsRect())
                return false;
            if (child->geometry() != (stack ? parent->contentsRect() : layout->contentsRect()))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(placed, 5000));
}

QString Shown(const CustomTableWidget& table, int row, int column)
{
    return table.model()->index(row, column).data(Qt::DisplayRole).toString();
}

QAction* ActionNamed(const QWidget& widget, const QString& text)
{
    for (QAction* action : widget.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(CustomTableWidgetTest, GridWithCaptionsAndNoRowsShowsItsHeadersOnly)
{
    auto made = MakeTable({ QStringLiteral("Name"), QStringLiteral("Phone") }, {});
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.item(0, 0), nullptr);
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Phone"));
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    EXPECT_TRUE(made.reads->rows.isEmpty());
}

TEST(CustomTableWidgetTest, LookupsOutsideTheTableAreNullAndReadNoRow)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(3));
    const CustomTableWidget& table = *made.table;
    EXPECT_EQ(table.horizontalHeaderItem(-1), nullptr);
    EXPECT_EQ(table.horizontalHeaderItem(table.columnCount()), nullptr);
    EXPECT_EQ(table.item(table.rowCount(), 0), nullptr);
    EXPECT_EQ(table.item(-1, 0), nullptr);
    EXPECT_EQ(table.item(0, -1), nullptr);
    EXPECT_EQ(table.item(0, 2), nullptr);
    EXPECT_EQ(table.itemAt(QPoint(-5, -5)), nullptr);
    // The case's row behind each shown row, without reading the row.
    EXPECT_EQ(table.RowId(2), FirstRowId + 2);
    EXPECT_EQ(table.RowId(3), 0u);
    EXPECT_EQ(table.RowId(-1), 0u);
    EXPECT_TRUE(made.reads->rows.isEmpty());
    // Captions, the count and the row IDs are read once, however often they are needed.
    EXPECT_EQ(made.reads->captions, 1);
    EXPECT_EQ(made.reads->rowCounts, 1);
    EXPECT_EQ(made.reads->rowIds, (QList<QPair<int, int>> { { 0, 3 } }));

    // Inside, a row is read once, when first asked for, and its items are kept.
    QTableWidgetItem* cell = table.item(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("14"));
    EXPECT_EQ(table.item(2, 1), cell);
    EXPECT_EQ(table.item(2, 0)->text(), QStringLiteral("name 2"));
    EXPECT_EQ(made.reads->rows, QList<uint32_t> { FirstRowId + 2 });
}

TEST(CustomTableWidgetTest, RowsAreNumberedFromOneAndShortRowsArePadded)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, { { QStringLiteral("only") } });
    const CustomTableWidget& table = *made.table;
    EXPECT_EQ(table.model()->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(table.model()->headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_FALSE(table.model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
    for (int column = 1; column < 3; ++column) {
        ASSERT_NE(table.item(0, column), nullptr) << column;
        EXPECT_TRUE(table.item(0, column)->text().isEmpty());
    }
}

TEST(CustomTableWidgetTest, CopyPutsTheSelectedRowOnOneLineEndingInATab)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") },
        { { QStringLiteral("a\tb"), QStringLiteral("line1\nline2") }, { QStringLiteral("x\r\ny"), QString() } });
    CustomTableWidget& table = *made.table;
    QAction* copy = ActionNamed(table, QStringLiteral("&Copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_C));

    table.setCurrentCell(0, 1);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a b\tline1 line2\t"));
    table.setCurrentCell(1, 0);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x\r y\t\t"));
}

TEST(CustomTableWidgetTest, ContextMenuOnlyOnACellWithBothActionsEnabled)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(2));
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    std::vector<std::vector<bool>> shown;
    ScopedMenuHandler answer([&shown](QMenu& menu, const QPoint&) {
        std::vector<bool> enabled;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                enabled.push_back(action->isEnabled());
        shown.push_back(enabled);
        return nullptr;
    });

    const int belowLastRow = table.rowViewportPosition(1) + table.rowHeight(1) + 5;
    ASSERT_LT(belowLastRow, table.viewport()->height());
    RightClick(table, QPoint(5, belowLastRow));
    EXPECT_TRUE(shown.empty());

    const QPoint secondRow(table.columnViewportPosition(1) + 2, table.rowViewportPosition(1) + 2);
    RightClick(table, secondRow);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<bool> { true, true }));
    EXPECT_EQ(table.selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(table.itemAt(secondRow)->text(), QStringLiteral("7"));
}

TEST(CustomTableWidgetTest, ShortcutsBookmarkTheRowAtColumnZeroAndCopyIt)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(3));
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    std::vector<std::tuple<CustomTableWidget*, int, int>> bookmarks;
    QObject::connect(&table, &CustomTableWidget::signalAddToBookmarks,
        [&bookmarks](CustomTableWidget* sender, int row, int column) { bookmarks.emplace_back(sender, row, column); });
    std::vector<QTableWidgetItem*> clicks;
    QObject::connect(&table, &CustomTableWidget::itemClicked, [&clicks](QTableWidgetItem* cell) { clicks.push_back(cell); });

    QTest::mouseClick(
        table.viewport(), Qt::LeftButton, {}, QPoint(table.columnViewportPosition(1) + 2, table.rowViewportPosition(2) + 2));
    EXPECT_EQ(clicks, std::vector<QTableWidgetItem*> { table.item(2, 1) });

    QTest::keyClick(&table, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(bookmarks.size(), 1u);
    EXPECT_EQ(bookmarks[0], std::make_tuple(&table, 2, 0));

    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("name 2\t14\t"));

    // Without a selected row there is nothing to bookmark.
    table.clearSelection();
    QTest::keyClick(&table, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(bookmarks.size(), 1u);
}

TEST(CustomTableWidgetTest, OnlyTheFirstShowSizesRowsAndASelectedRowGrows)
{
    const QString tall = QStringLiteral("one\ntwo\nthree");
    std::vector<QStringList> rows(60, QStringList { tall, QStringLiteral("x") });
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, rows);
    CustomTableWidget& table = *made.table;
    const int defaultHeight = table.verticalHeader()->defaultSectionSize();
    ShowAndWait(table);
    const int sized = table.rowHeight(0);
    EXPECT_GT(sized, defaultHeight);
    EXPECT_EQ(table.rowHeight(59), defaultHeight);

    table.hide();
    table.setRowHeight(0, defaultHeight);
    ShowAndWait(table);
    EXPECT_EQ(table.rowHeight(0), defaultHeight);

    table.setCurrentCell(59, 0);
    EXPECT_EQ(table.rowHeight(59), sized);
}

// A search hit or bookmark far down a table of tall rows: its row is shown whole, although the rows that come into view
// grow to their contents only once they are there.
TEST(CustomTableWidgetTest, RowMadeCurrentFarDownIsShownWhole)
{
    std::vector<QStringList> rows(400, QStringList { QStringLiteral("one\ntwo\nthree"), QStringLiteral("x") });
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, rows);
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    for (int row : { 350, 120, 399 }) {
        table.setCurrentCell(row, 0);
        const QRect shown = table.visualRect(table.model()->index(row, 0));
        EXPECT_GE(shown.top(), 0) << "row " << row;
        EXPECT_LE(shown.bottom(), table.viewport()->height()) << "row " << row;
        EXPECT_GT(table.rowHeight(row), table.verticalHeader()->defaultSectionSize()) << "row " << row;
    }
}

// An SMS grid as a category's tab shows it, in a window of the program's smallest size: every number and date-time
// is whole on one line, in the rows shown first and further down, and no row is higher than one line of text.
TEST(CustomTableWidgetTest, DateTimesAndNumbersAreWholeOnOneLineAndRowsKeepOneLine)
{
    const QString body = QStringLiteral("Are we still meeting at the station tomorrow morning? Bring the signed papers, "
                                        "the keys and the second phone, and call me before you leave the office.");
    std::vector<QStringList> rows;
    for (int row = 0; row < 60; ++row)
        rows.push_back({ QStringLiteral("+4915112345%1").arg(row, 3, 10, QLatin1Char('0')),
            QStringLiteral("03/01/2024 08:%1:00").arg(row % 60, 2, 10, QLatin1Char('0')), body, QStringLiteral("Sent") });
    auto table = new CustomTableWidget(nullptr,
        std::make_unique<InMemoryGridSource>(
            QStringList { QStringLiteral("Number"), QStringLiteral("Sent"), QStringLiteral("Text"), QStringLiteral("Folder") },
            rows));
    QWidget window;
    // The main window's font, which the program's font substitutions stand in for.
    window.setFont(QFont(QStringLiteral("Trebuchet MS")));
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs);
    window.resize(800, 350);
    ShowAndWait(window);
    // As the view puts a category's grid in: into a new tab page of the shown window, shown before its layout ran.
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("SMS"));
    (new QVBoxLayout(page))->addWidget(table);
    table->show();
    WaitForLayouts(*table);
    const int oneLine = QFontMetrics(table->font()).height() + 2;
    const auto check = [&](int row) {
        SCOPED_TRACE(row);
        for (int column : { 0, 1 }) {
            const QModelIndex index = table->model()->index(row, column);
            const QString text = index.data().toString();
            EXPECT_LE(QFontMetrics(table->font()).horizontalAdvance(text), table->visualRect(index).width())
                << text.toStdString() << " in " << table->columnWidth(column);
        }
        EXPECT_LE(table->rowHeight(row), std::max(oneLine, table->verticalHeader()->sectionSizeHint(row)));
    };
    check(0);
    table->scrollToBottom();
    QApplication::processEvents();
    check(table->rowAt(table->viewport()->height() - 2));
    // The selected row grows to show its whole text; the row beside it keeps one line.
    table->setCurrentCell(59, 2);
    EXPECT_GT(table->rowHeight(59), oneLine);
    check(58);
}

// A selected row grows to show the whole of a long one-line text, wrapped at its column's width, up to the viewport's
// height; a row whose text fits keeps its one line.
TEST(CustomTableWidgetTest, ASelectedRowGrowsToShowItsWholeTextUpToTheViewport)
{
    const QString sentence = QStringLiteral("Met at the harbour office about the second phone and the keys. ");
    // What the selected row's height is measured against.
    enum class Grown { OneLine, SeveralLines, Viewport };
    const struct {
        const char* name;
        QString text;
        Grown height;
    } rows[] = {
        { "a short text", QStringLiteral("Colleague"), Grown::OneLine },
        { "a long one-line text", sentence.repeated(4), Grown::SeveralLines },
        { "a text longer than the view", sentence.repeated(200), Grown::Viewport },
    };
    std::vector<QStringList> cells;
    for (const auto& row : rows)
        cells.push_back({ QStringLiteral("Eva"), row.text });
    auto made = MakeTable({ QStringLiteral("Name"), QStringLiteral("Note") }, cells);
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    const int oneLine = QFontMetrics(table.font()).height() + 2;
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        SCOPED_TRACE(rows[row].name);
        EXPECT_LE(table.rowHeight(row), std::max(oneLine, table.verticalHeader()->sectionSizeHint(row))) << "before";
        table.setCurrentCell(row, 0);
        const int height = table.rowHeight(row);
        switch (rows[row].height) {
        case Grown::OneLine:
            EXPECT_LE(height, std::max(oneLine, table.verticalHeader()->sectionSizeHint(row)));
            break;
        case Grown::SeveralLines:
            EXPECT_GE(height, 3 * QFontMetrics(table.font()).lineSpacing());
            EXPECT_LT(height, table.viewport()->height());
            break;
        case Grown::Viewport:
            EXPECT_EQ(height, table.viewport()->height());
            break;
        }
    }
}

// A row is as high as the most lines a cell's own text has, but a cell out of view to the right never makes it
// higher than its cells in view need.
TEST(CustomTableWidgetTest, ARowIsAsHighAsItsCellsInViewNeed)
{
    const QString oneLine = QStringLiteral("Harbour office 2024");
    const QString twoLines = QStringLiteral("Ann\nBerg");
    const QString threeLines = QStringLiteral("Calls\nat\nnight");
    const QString fourLines = QStringLiteral("Harbour Street 4\nFlat 2\nPort Town\nNorth");
    // Eight columns of one-line texts that fit them, wider together than the view: the last lies out of view.
    const auto row = [&](const QString& first, const QString& second, const QString& last) {
        QStringList cells { first, second };
        while (cells.size() < 7)
            cells.append(oneLine);
        cells.append(last);
        return cells;
    };
    QStringList captions;
    for (int column = 1; column <= 8; ++column)
        captions.append(QStringLiteral("Column %1").arg(column));
    auto made = MakeTable(captions,
        {
            row(oneLine, oneLine, oneLine),
            row(oneLine, oneLine, fourLines),
            row(twoLines, oneLine, fourLines),
            row(oneLine, threeLines, oneLine),
        });
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    ASSERT_GE(table.columnViewportPosition(7), table.viewport()->width());
    EXPECT_EQ(table.rowHeight(1), table.rowHeight(0)) << "four lines out of view";
    EXPECT_GT(table.rowHeight(2), table.rowHeight(0)) << "two lines in view, four out of view";
    EXPECT_GT(table.rowHeight(3), table.rowHeight(2)) << "three lines in view";
}

// A contacts grid as a category's tab shows it: put into a new tab page of the shown window before its layout ran,
// the table first shows in a viewport of a row or two. Rows of the same lines are then as high as each other, those
// in view first and those scrolled to alike.
TEST(CustomTableWidgetTest, RowsOfTheSameLinesAreAsHighWhereverTheyAre)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < 80; ++row)
        rows.push_back({ QStringLiteral("Contact %1").arg(row), QStringLiteral("Street %1\nTown").arg(row) });
    auto table = new CustomTableWidget(
        nullptr, std::make_unique<InMemoryGridSource>(QStringList { QStringLiteral("Name"), QStringLiteral("Address") }, rows));
    QWidget window;
    auto* tabs = new QTabWidget;
    (new QVBoxLayout(&window))->addWidget(tabs);
    window.resize(600, 400);
    ShowAndWait(window);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Contacts"));
    (new QVBoxLayout(page))->addWidget(table);
    table->show();
    WaitForLayouts(*table);
    const int twoLines = table->rowHeight(0);
    ASSERT_GT(twoLines, table->verticalHeader()->defaultSectionSize());
    const auto checkRowsInView = [&](const char* when) {
        SCOPED_TRACE(when);
        const int last = table->rowAt(table->viewport()->height() - 1);
        ASSERT_GT(last, 2);
        for (int row = table->rowAt(0); row <= last; ++row)
            EXPECT_EQ(table->rowHeight(row), twoLines) << row;
    };
    checkRowsInView("first shown");
    table->scrollToBottom();
    QApplication::processEvents();
    checkRowsInView("scrolled to the end");
}

QStyleOptionViewItem CellOption(const QRect& rect)
{
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = rect;
    option.textElideMode = Qt::ElideRight;
    return option;
}

TEST(CustomTableWidgetTest, DelegateDrawsLinesThatFitAndElidesWhatDoesNot)
{
    TableViewDelegate delegate;
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    const QString lines = QStringLiteral("line1\r\nline2");
    const auto roomy = delegate.TextToDraw(lines, CellOption(QRect(0, 0, 200, lineHeight * 3)));
    EXPECT_TRUE(roomy.fits);
    EXPECT_EQ(roomy.text, lines);

    const QString longText = QStringLiteral("first line\r\n") + QString(200, QLatin1Char('w')) + QStringLiteral("\nlast");
    const auto tight = delegate.TextToDraw(longText, CellOption(QRect(0, 0, 120, lineHeight * 2 + lineHeight / 2)));
    EXPECT_FALSE(tight.fits);
    EXPECT_FALSE(tight.text.contains(QLatin1Char('\n')));
    EXPECT_FALSE(tight.text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(tight.text.startsWith(QStringLiteral("first line w")));
    EXPECT_TRUE(tight.text.endsWith(QChar(0x2026)));
    EXPECT_LT(tight.text.size(), longText.size());

    EXPECT_FALSE(delegate.sizeHint(CellOption(QRect(0, 0, 40, 10)), QModelIndex()).isValid());
}

// A value cut short keeps the mark at its text's end in view however little of the text the cell has room for; a cell
// narrower than the mark elides it as any text.
TEST(CustomTableWidgetTest, DelegateKeepsTheCutMarkOfAValueCutShort)
{
    TableViewDelegate delegate;
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    const QString mark = QStringLiteral(" [cut here: 32784 of the value's 104857600 bytes are shown]");
    const QString text = QString(400, QLatin1Char('w')) + QStringLiteral("\nmore") + mark;
    const int markWidth = QFontMetrics(QApplication::font()).horizontalAdvance(mark);
    const auto drawn = delegate.TextToDraw(text, CellOption(QRect(0, 0, markWidth + 60, lineHeight * 2)), mark);
    EXPECT_FALSE(drawn.fits);
    EXPECT_TRUE(drawn.text.startsWith(QStringLiteral("ww")));
    EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026) + mark)) << drawn.text.toStdString();

    const auto narrow = delegate.TextToDraw(text, CellOption(QRect(0, 0, markWidth / 2, lineHeight)), mark);
    EXPECT_FALSE(narrow.text.endsWith(mark));
    EXPECT_TRUE(narrow.text.endsWith(QChar(0x2026)));
}

TEST(CustomTableWidgetTest, AnUnwrappedSizeIsMeasuredAgainInAnotherFont)
{
    auto made = MakeTable({ QStringLiteral("A") }, { { QStringLiteral("one\ntwo") } });
    const QModelIndex cell = made.table->model()->index(0, 0);
    TableViewDelegate delegate;
    QStyleOptionViewItem option = CellOption(QRect());
    const QSize first = delegate.UnwrappedSize(option, cell);

    // The size kept for the text must not stand for it in a larger font, nor be lost when the font comes back.
    QFont larger = option.font;
    larger.setPointSizeF(option.font.pointSizeF() * 2);
    option.font = larger;
    const QSize inLarger = delegate.UnwrappedSize(option, cell);
    EXPECT_GT(inLarger.height(), first.height());
    EXPECT_GT(inLarger.width(), first.width());
    EXPECT_EQ(delegate.UnwrappedSize(CellOption(QRect()), cell), first);
}

TEST(CustomTableWidgetTest, CellSizeGrowsWithItsLinesAndWrapsAtSpacesElseAnywhere)
{
    auto made = MakeTable({ QStringLiteral("A") },
        { { QStringLiteral("one") }, { QStringLiteral("one\ntwo") }, { QStringLiteral("abcdefghijklmnopqrstuvwxyz") },
            { QStringLiteral("mmmm mmmm mmmm") }, { QStringLiteral("mm mmmmmmmmmmmmmmmm") } });
    CustomTableWidget& table = *made.table;
    TableViewDelegate delegate;
    const auto sizeOf
        = [&](int row, int width) { return delegate.sizeHint(CellOption(QRect(0, 0, width, 10)), table.model()->index(row, 0)); };
    EXPECT_GT(sizeOf(1, 200).height(), sizeOf(0, 200).height());
    EXPECT_GT(sizeOf(2, 30).height(), sizeOf(2, 400).height());
    EXPECT_LE(sizeOf(2, 30).width(), 30);
    // Room for a word and two letters of the next: broken anywhere the text takes two lines ("mmmm mm" / "mm mmmm"),
    // at its spaces three, one word each; a word wider than the cell still breaks inside.
    const int room = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("mmmm mm")) + 2;
    const int twoLines = sizeOf(1, 400).height();
    EXPECT_GT(sizeOf(3, room).height(), twoLines);
    EXPECT_GT(sizeOf(4, room).height(), twoLines);
    EXPECT_LE(sizeOf(4, room).width(), room);
    // Measured without a cell width: one line of text with a margin.
    const QSize free = sizeOf(0, 0);
    EXPECT_EQ(free, QFontMetrics(QApplication::font()).boundingRect(QStringLiteral("one")).size() + QSize(5, 2));
}

TEST(CustomTableWidgetTest, LargeGridReadsOnlyTheRowsAndRowIdPagesItShows)
{
    const int pageRows = CustomTableModel::RowIdPageRows;
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(2 * pageRows + 37));
    CustomTableWidget& table = *made.table;
    const int rowsInView = table.viewport()->height() / table.verticalHeader()->minimumSectionSize() + 2;
    ShowAndWait(table);
    QApplication::processEvents();
    ASSERT_EQ(table.model()->rowCount(), 2 * pageRows + 37);
    ASSERT_FALSE(made.reads->rows.isEmpty());
    for (uint32_t rowId : qAsConst(made.reads->rows))
        EXPECT_LT(rowId - FirstRowId, static_cast<uint32_t>(rowsInView));
    EXPECT_EQ(made.reads->rowCounts, 1);
    EXPECT_EQ(made.reads->rowIds, (QList<QPair<int, int>> { { 0, pageRows } }));
    // The rows in view come in one read of the source, not one each.
    EXPECT_EQ(made.reads->rowReads, QList<int> { made.reads->rows.size() });

    // The end of the grid reads the last page alone, its rows in view together, and each row still shows its own
    // cells.
    table.scrollToBottom();
    table.viewport()->repaint();
    EXPECT_EQ(made.reads->rowReads.size(), 2);
    EXPECT_GT(made.reads->rowReads.last(), 1);
    EXPECT_EQ(made.reads->rowIds, (QList<QPair<int, int>> { { 0, pageRows }, { 2 * pageRows, 37 } }));
    EXPECT_EQ(Shown(table, 2 * pageRows + 36, 0), QStringLiteral("name %1").arg(2 * pageRows + 36));
    EXPECT_EQ(table.RowId(pageRows), FirstRowId + static_cast<uint32_t>(pageRows));
    EXPECT_EQ(made.reads->rowIds.size(), 3);
}

// Qt takes the rows out of view as the table ends: the table's end must read nothing of the grid, wherever it was.
TEST(CustomTableWidgetTest, TheEndOfAShownTableReadsNoRow)
{
    const int pageRows = CustomTableModel::RowIdPageRows;
    const struct {
        const char* where;
        void (*place)(CustomTableWidget&);
    } cases[] = {
        { "at its top", [](CustomTableWidget&) {} },
        { "in its middle",
            [](CustomTableWidget& table) { table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum() / 2); } },
        { "at its end", [](CustomTableWidget& table) { table.scrollToBottom(); } },
        { "hidden", [](CustomTableWidget& table) { table.hide(); } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.where);
        auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(4 * pageRows));
        ShowAndWait(*made.table);
        row.place(*made.table);
        made.table->viewport()->repaint();
        const int rowsRead = made.reads->rows.size();
        const int pagesRead = made.reads->rowIds.size();
        ASSERT_GT(rowsRead, 0);
        made.table.reset();
        EXPECT_EQ(made.reads->rows.size(), rowsRead);
        EXPECT_EQ(made.reads->rowIds.size(), pagesRead);
    }
}

struct UnreadableRowCase {
    const char* what;
    void (*raise)();
};

TEST(CustomTableWidgetTest, RowThatCannotBeReadShowsTheMarkerAndRaisesThroughTheInterface)
{
    const UnreadableRowCase cases[] = {
        { "stored data that cannot be deciphered", &RaiseCaseCorrupted },
        { "a value kind without a display", &RaiseUnknownDataType },
        { "a failed query", &RaiseQueryFailed },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.what);
        TestLog log("CustomTableWidgetTest");
        auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(4));
        made.source->FailRow(FirstRowId + 1, unreadable.raise);
        CustomTableWidget& table = *made.table;
        ShowAndWait(table);
        table.grab();
        table.viewport()->repaint();

        EXPECT_EQ(Shown(table, 1, 0), QStringLiteral("[UNREADABLE DATA]"));
        EXPECT_EQ(Shown(table, 1, 1), QStringLiteral("[UNREADABLE DATA]"));
        EXPECT_EQ(Shown(table, 0, 0), QStringLiteral("name 0"));
        EXPECT_EQ(Shown(table, 2, 1), QStringLiteral("14"));
        EXPECT_EQ(made.reads->rows.count(FirstRowId + 1), 1);
        EXPECT_EQ(log.CountLinesWith("row 2 of the grid cannot be read"), 1u);

        // The table interface reads it again and raises, so that no caller takes blank cells for the row.
        EXPECT_ANY_THROW(table.item(1, 0));
        EXPECT_EQ(made.reads->rows.count(FirstRowId + 1), 2);
        EXPECT_EQ(table.item(3, 0)->text(), QStringLiteral("name 3"));

        // A click on the row is logged and reports nothing.
        int clicks = 0;
        QObject::connect(&table, &CustomTableWidget::itemClicked, [&clicks] { ++clicks; });
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(2, table.rowViewportPosition(1) + 2));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(log.CountLinesWith("CustomTableWidget::slotEmitItemClicked"), 1u);
    }
}

TEST(CustomTableWidgetTest, RowsThatCannotBeReadTogetherAreReadAlone)
{
    TestLog log("CustomTableWidgetTest");
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(4),
        [](CountingGridSource& source) { source.FailReadsOfSeveralRows(&RaiseQueryFailed); });
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    table.viewport()->repaint();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Shown(table, row, 0), QStringLiteral("name %1").arg(row));
    ASSERT_GT(made.reads->rowReads.size(), 1);
    EXPECT_GT(made.reads->rowReads.first(), 1);
    EXPECT_EQ(made.reads->rowReads.count(1), 4);
    EXPECT_EQ(log.CountLinesWith("cannot be read"), 0u);
}

TEST(CustomTableWidgetTest, InterfaceRaisesTheErrorOfItsRowExactly)
{
    auto made = MakeTable({ QStringLiteral("A") }, NumberedRows(2));
    made.source->FailRow(FirstRowId, &RaiseCaseCorrupted);
    EXPECT_THROW(made.table->item(0, 0), Model::Utils::CaseCorruptedException);
    made.source->FailRow(FirstRowId, &RaiseUnknownDataType);
    try {
        made.table->item(0, 0);
        FAIL() << "read as if readable";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unknown data type.");
    }
}

TEST(CustomTableWidgetTest, GridWhoseRowsCannotBeCountedShowsEmptyAndTheInterfaceRaises)
{
    TestLog log("CustomTableWidgetTest");
    auto made = MakeTable(
        { QStringLiteral("A") }, NumberedRows(3), [](CountingGridSource& source) { source.FailRowCount(&RaiseQueryFailed); });
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    table.viewport()->repaint();
    table.grab();
    EXPECT_EQ(table.model()->rowCount(), 0);
    EXPECT_EQ(log.CountLinesWith("the grid's rows cannot be read: Error executing Query."), 1u);
    EXPECT_THROW(table.rowCount(), std::runtime_error);
    EXPECT_THROW(table.RowCount(), std::runtime_error);
}

TEST(CustomTableWidgetTest, RowIdsThatCannotBeReadShowTheMarkerAndTheInterfaceRaises)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TestLog log("CustomTableWidgetTest");
    auto made = MakeTable(
        { QStringLiteral("A") }, NumberedRows(3), [](CountingGridSource& source) { source.FailRowIds(&RaiseQueryFailed); });
    CustomTableWidget& table = *made.table;
    ShowAndWait(table);
    table.viewport()->repaint();
    EXPECT_EQ(table.model()->rowCount(), 3);
    EXPECT_EQ(Shown(table, 2, 0), QStringLiteral("[UNREADABLE DATA]"));
    EXPECT_EQ(log.CountLinesWith("row 3 of the grid cannot be read: Error executing Query."), 1u);
    EXPECT_THROW(table.RowId(0), std::runtime_error);
    EXPECT_THROW(table.item(0, 0), std::runtime_error);
    // A failed page is not kept: the interface reads it once it can be read.
    made.source->FailRowIds({});
    EXPECT_EQ(table.item(2, 0)->text(), QStringLiteral("name 2"));
    EXPECT_EQ(table.RowId(1), FirstRowId + 1);
}

TEST(CustomTableWidgetTest, TablesLookAlikeInEveryEdition)
{
    auto made = MakeTable({ QStringLiteral("A") }, {});
    EXPECT_TRUE(made.table->styleSheet().contains(QStringLiteral("rgb(255, 216, 20)")));
    EXPECT_EQ(made.table->iconSize(), QSize(30, 30));
    EXPECT_EQ(made.table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(made.table->verticalHeader()->defaultSectionSize(), made.table->verticalHeader()->minimumSectionSize());
}

// Columns sized to short contents leave the header's rest beside them: it wears the sections' colour, not the
// style's light default.
TEST(CustomTableWidgetTest, TheHeaderBesideNarrowColumnsIsTheSectionsColour)
{
    auto made = MakeTable({ QStringLiteral("A"), QStringLiteral("B") }, NumberedRows(1));
    CustomTableWidget& table = *made.table;
    table.resize(600, 200);
    ShowAndWait(table);
    QHeaderView& header = *table.horizontalHeader();
    const int rest = header.sectionViewportPosition(1) + header.sectionSize(1);
    ASSERT_LT(rest + 20, header.width());
    const QImage picture = header.grab().toImage();
    const QColor beside = picture.pixelColor(header.width() - 10, header.height() / 2);
    EXPECT_EQ(beside, QColor(60, 60, 60)) << beside.name().toStdString();
}

} // namespace
