/*
 * Checks the bookmark table's context menu, its keys and the signals it emits for viewing, editing
 * and deleting. The fixture shows a small filled table and records the items of the view and edit
 * signals, while QSignalSpy objects catch the deletions. Menus and questions do not wait for a
 * user: a scoped handler stands in for each and lasts until the end of its scope. Tests that
 * compare translated texts install the translator first and then build a table of their own, as
 * the fixture's table already exists by then and shows keys such as Menu.View.
 */
#include "widgets/BookmarkTableWidget.h"

#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"
#include "tests/widgets/ViewClicks.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// What a menu showed: the enabled state of each action, separators left out.
std::vector<bool> EnabledStates(const QMenu& menu)
{
    std::vector<bool> enabled;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            enabled.push_back(action->isEnabled());
    return enabled;
}

// Gives the first action with exactly this text, or null when there is none. The text depends on
// the translator: an untranslated menu is searched by key, such as Menu.Delete, a translated one
// by its wording, such as Delete All.
QAction* MenuAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A table of three rows and two columns with nothing selected by the test itself. Rows and texts
// share their number, so the item at row 1, column 0 reads "bookmark 1".
class BookmarkTableWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_.setColumnCount(2);
        table_.setRowCount(3);
        for (int row = 0; row < 3; ++row) {
            table_.setItem(row, 0, new QTableWidgetItem(QStringLiteral("bookmark %1").arg(row)));
            table_.setItem(row, 1, new QTableWidgetItem(QStringLiteral("details %1").arg(row)));
        }
        QObject::connect(
            &table_, &BookmarkTableWidget::signalViewBookmark, [this](QTableWidgetItem* item) { views_.push_back(item); });
        QObject::connect(
            &table_, &BookmarkTableWidget::signalEditBookmark, [this](QTableWidgetItem* item) { edits_.push_back(item); });
        // Given a fixed size and shown before a test begins, because the tests turn cell positions
        // into mouse clicks and need room below a single row.
        table_.resize(400, 300);
        table_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table_));
    }

    // As the main window's form sets the bookmarks page's table.
    void SelectWholeRowsSeveralAtATime()
    {
        table_.setSelectionBehavior(QAbstractItemView::SelectRows);
        table_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    // A point two pixels right of and below the cell's top left corner, in viewport coordinates,
    // so that it lies in the cell and not on its border.
    QPoint InsideCell(int row, int column) const
    {
        return { table_.columnViewportPosition(column) + 2, table_.rowViewportPosition(row) + 2 };
    }

    // Constructed before the test body runs, thus before any translator that the body installs.
    BookmarkTableWidget table_;
    // The items of the view and edit signals.
    std::vector<QTableWidgetItem*> views_;
    std::vector<QTableWidgetItem*> edits_;
};

TEST_F(BookmarkTableWidgetTest, MenuHoldsTheTranslatedActionsInOrderAndTheTableNone)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    // Built after the translator is in place; the fixture's table was made too early to serve for
    // the translated texts.
    const BookmarkTableWidget table;
    const QMenu& menu = *table.GetContextMenu();
    struct Entry {
        QString text;
        QString statusTip;
        QKeySequence shortcut;
        bool separator;
    };
    // In menu order. The separator counts as an action too, so it has its own entry with empty
    // texts and no shortcut, and Delete All is at index 4.
    const std::vector<Entry> expected = {
        { "View", "Show data associated with this bookmark", QKeySequence(Qt::Key_Enter), false },
        { "Edit", "Edit bookmark", QKeySequence(Qt::Key_Insert), false },
        { "Delete", "Delete current item", QKeySequence(Qt::Key_Delete), false },
        { "", "", QKeySequence(), true },
        { "Delete All", "Delete all bookmarks", QKeySequence(), false },
    };
    // Fatal on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(menu.actions().size(), int(expected.size()));
    for (int i = 0; i < menu.actions().size(); ++i) {
        const QAction& action = *menu.actions()[i];
        EXPECT_EQ(action.text(), expected[i].text) << i;
        EXPECT_EQ(action.statusTip(), expected[i].statusTip) << i;
        EXPECT_EQ(action.shortcut(), expected[i].shortcut) << i;
        EXPECT_EQ(action.isSeparator(), expected[i].separator) << i;
        // Delete, at index 2, is the one action with an icon.
        EXPECT_EQ(action.icon().isNull(), i != 2) << i;
    }
    EXPECT_TRUE(menu.styleSheet().isEmpty());
    // On the table the menu's shortcuts would take Delete and Enter from the keys the table handles itself.
    EXPECT_TRUE(table.actions().isEmpty());
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table.iconSize(), QSize(30, 30));
    // Asked of the fixture's table, since the local one was given no columns or rows whose resize
    // mode could be read.
    EXPECT_EQ(table_.horizontalHeader()->sectionResizeMode(1), QHeaderView::ResizeToContents);
    EXPECT_EQ(table_.verticalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
}

// Each view key must emit the view signal exactly once, while the base class still does its own
// part: Return and Enter emit activated, and Down moves the current row from 1 to 2. Space views
// the bookmark without an activation.
TEST_F(BookmarkTableWidgetTest, ViewKeysViewTheSelectedBookmarkOnceAndStillReachTheItemView)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int activations;
        int currentRowAfter;
    } cases[] = {
        { "Return", Qt::Key_Return, Qt::NoModifier, 1, 1 },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1, 1 },
        { "Space", Qt::Key_Space, Qt::NoModifier, 0, 1 },
        { "Down", Qt::Key_Down, Qt::NoModifier, 0, 2 },
    };
    for (const auto& c : cases) {
        // Every case starts again from row 1, as the Down key leaves another row current.
        table_.setCurrentCell(1, 0);
        views_.clear();
        QSignalSpy activations(&table_, &QAbstractItemView::activated);
        QTest::keyClick(&table_, c.key, c.modifiers);
        const bool viewKey = c.key != Qt::Key_Down;
        // Comparing the whole list catches a missing signal, a doubled one and a wrong item alike.
        EXPECT_EQ(views_, viewKey ? std::vector<QTableWidgetItem*> { table_.item(1, 0) } : std::vector<QTableWidgetItem*> {})
            << c.name;
        // Fatal, so that the first activation is read below only when it exists.
        ASSERT_EQ(activations.size(), c.activations) << c.name;
        if (c.activations) {
            EXPECT_EQ(activations[0][0].toModelIndex(), table_.model()->index(1, 0)) << c.name;
        }
        EXPECT_EQ(table_.currentRow(), c.currentRowAfter) << c.name;
    }
}

TEST_F(BookmarkTableWidgetTest, TwoSelectedRowsDisableViewAndEditAndAreDeletedInSelectionOrder)
{
    SelectWholeRowsSeveralAtATime();
    table_.selectRow(2);
    // Select without Clear adds row 0 to row 2 and keeps the order in which they were chosen.
    table_.selectionModel()->select(table_.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Two whole rows of two columns make four selected items.
    ASSERT_EQ(table_.selectedItemCount(), 4);
    EXPECT_FALSE(table_.IsSelectionInOneRow());

    QTest::keyClick(&table_, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(views_.empty());

    QSignalSpy deletions(&table_, &BookmarkTableWidget::signalDeleteBookmark);
    std::vector<std::vector<bool>> shown;
    ScopedMenuHandler choose([&shown](QMenu& menu, const QPoint&) {
        shown.push_back(EnabledStates(menu));
        // Even when triggered, View and Edit find no selection in one row.
        QAction* chosen = nullptr;
        for (const char* text : { "Menu.View", "Menu.Edit", "Menu.Delete" }) {
            chosen = MenuAction(menu, QString::fromLatin1(text));
            chosen->trigger();
        }
        // The last action of the loop, Delete, has been triggered already and is returned as the
        // choice as well; the single deletion signal expected below shows that it does not run
        // twice.
        return chosen;
    });
    // On an already selected row the right button keeps the selection.
    RightClick(table_, InsideCell(0, 1));

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<bool> { false, false, true, true }));
    EXPECT_TRUE(views_.empty());
    EXPECT_TRUE(edits_.empty());
    ASSERT_EQ(deletions.size(), 1);
    // Row 2 was selected before row 0, so the list is 2, 0 and not sorted. A receiver that removes
    // rows one by one cannot count on descending or ascending numbers.
    EXPECT_EQ(deletions[0][0].value<QVector<int>>(), (QVector<int> { 2, 0 }));
}

// Delete still emits once when nothing is selected, so a receiver must cope with a list without
// rows.
TEST_F(BookmarkTableWidgetTest, DeleteWithNothingSelectedEmitsAnEmptyList)
{
    SelectWholeRowsSeveralAtATime();
    table_.clearSelection();
    QSignalSpy deletions(&table_, &BookmarkTableWidget::signalDeleteBookmark);
    MenuAction(*table_.GetContextMenu(), QStringLiteral("Menu.Delete"))->trigger();
    ASSERT_EQ(deletions.size(), 1);
    EXPECT_TRUE(deletions[0][0].value<QVector<int>>().isEmpty());
}

// Selecting row 1 selects both of its cells, and the signals carry the one in column 0.
TEST_F(BookmarkTableWidgetTest, ViewAndEditFromTheMenuGiveTheFirstSelectedItem)
{
    SelectWholeRowsSeveralAtATime();
    table_.selectRow(1);
    MenuAction(*table_.GetContextMenu(), QStringLiteral("Menu.View"))->trigger();
    MenuAction(*table_.GetContextMenu(), QStringLiteral("Menu.Edit"))->trigger();
    EXPECT_EQ(views_, std::vector<QTableWidgetItem*> { table_.item(1, 0) });
    EXPECT_EQ(edits_, std::vector<QTableWidgetItem*> { table_.item(1, 0) });

    // Nothing selected: nothing to view or edit.
    table_.clearSelection();
    MenuAction(*table_.GetContextMenu(), QStringLiteral("Menu.View"))->trigger();
    MenuAction(*table_.GetContextMenu(), QStringLiteral("Menu.Edit"))->trigger();
    // The counts stay at one from the calls above: an empty selection emits no signal at all, not
    // one with a null item.
    EXPECT_EQ(views_.size(), 1u);
    EXPECT_EQ(edits_.size(), 1u);
}

// Each case answers the question in another way and counts the resulting signals. Yes and the
// Return key, which presses the default button, give one; No, Escape and the close button give
// none.
TEST_F(BookmarkTableWidgetTest, DeleteAllAsksAndOnlyYesDeletesAll)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    BookmarkTableWidget table;
    QAction* deleteAll = MenuAction(*table.GetContextMenu(), QStringLiteral("Delete All"));
    // Fatal, because the action is triggered in the loop; a changed translation would make the
    // search by text return null.
    ASSERT_NE(deleteAll, nullptr);
    const struct {
        const char* name;
        ModalHandler answer;
        int deletions;
    } cases[] = {
        { "Yes", [](QDialog&) { return int(QMessageBox::Yes); }, 1 },
        { "No", [](QDialog&) { return int(QMessageBox::No); }, 0 },
        { "Escape", AnswerInsideExec(PressEscape), 0 },
        { "close button", AnswerInsideExec(CloseFromTitleBar), 0 },
        { "default button", AnswerInsideExec([](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); }), 1 },
    };
    for (const auto& c : cases) {
        // Counted because a question that never appeared would also give the zero deletions that
        // No, Escape and the close button expect.
        int asked = 0;
        // Installed anew for each case and removed at the end of the loop's pass, so one case's
        // answer cannot serve the next.
        ScopedModalHandler answer([&](QDialog& dialog) {
            ++asked;
            const auto* box = qobject_cast<CustomMessageBox*>(&dialog);
            EXPECT_NE(box, nullptr) << c.name;
            // A dialog of another type fails the expectation above and is still answered below, so
            // the run goes on.
            if (box) {
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Deleting Bookmarks"));
                EXPECT_EQ(box->text(), QStringLiteral("Do you really want to delete all bookmarks?"));
                EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                // The cast gives both sides the same pointer type, since defaultButton() returns a
                // QPushButton and button() a QAbstractButton.
                EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
                EXPECT_EQ(box->windowModality(), Qt::WindowModal);
                EXPECT_EQ(box->parentWidget(), &table);
            }
            return c.answer(dialog);
        });
        QSignalSpy deletions(&table, &BookmarkTableWidget::signalDeleteAllBookmarks);
        deleteAll->trigger();
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(deletions.size(), c.deletions) << c.name;
    }
}

TEST_F(BookmarkTableWidgetTest, NoMenuWhereThereIsNoItem)
{
    // Drops rows 1 and 2 to leave empty space under row 0.
    table_.setRowCount(1);
    int menus = 0;
    ScopedMenuHandler count([&menus](QMenu&, const QPoint&) {
        ++menus;
        return nullptr;
    });
    // Five pixels past the lower edge of the only row.
    const int belowLastRow = table_.rowViewportPosition(0) + table_.rowHeight(0) + 5;
    // Makes sure that the point is still inside the viewport; otherwise the missing menu would
    // prove nothing.
    ASSERT_LT(belowLastRow, table_.viewport()->height());
    RightClick(table_, QPoint(5, belowLastRow));
    EXPECT_EQ(menus, 0);
    // The counterpart on a real cell shows that the handler does count menus, so the zero above is
    // meaningful.
    RightClick(table_, InsideCell(0, 0));
    EXPECT_EQ(menus, 1);
}

// The enabled states are set when the table opens the menu, not when the selection changes. Code
// that takes the menu from GetContextMenu() and shows it elsewhere therefore sees the states of
// the last opening.
TEST_F(BookmarkTableWidgetTest, HandedOutMenuKeepsTheStateOfItsLastOpeningFromTheTable)
{
    QMenu& menu = *table_.GetContextMenu();
    // Before the first opening everything is enabled, although nothing has been selected. There
    // are four values because the separator is left out.
    EXPECT_EQ(EnabledStates(menu), (std::vector<bool> { true, true, true, true }));

    SelectWholeRowsSeveralAtATime();
    int opened = 0;
    ScopedMenuHandler note([&opened](QMenu&, const QPoint&) {
        ++opened;
        return nullptr;
    });
    table_.selectRow(0);
    table_.selectionModel()->select(table_.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 1 belongs to the selection, so the click keeps both rows and the menu opens for two.
    RightClick(table_, InsideCell(1, 0));
    EXPECT_EQ(EnabledStates(menu), (std::vector<bool> { false, false, true, true }));

    // A new selection alone changes nothing until the table opens the menu again.
    table_.selectRow(2);
    EXPECT_EQ(EnabledStates(menu), (std::vector<bool> { false, false, true, true }));
    RightClick(table_, InsideCell(2, 0));
    EXPECT_EQ(EnabledStates(menu), (std::vector<bool> { true, true, true, true }));

    // Confirms that both right clicks reached the menu, so the states compared above come from
    // real openings.
    EXPECT_EQ(opened, 2);
}

} // namespace
