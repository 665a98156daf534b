/*
 * Checks the bookmark table of the main window from both sides. Signals of the fake case model
 * fill, extend and shorten the table, and requests emitted by the table must arrive at the
 * controller, whose log of calls is compared as text. For deletion the two sides are joined by
 * AnswerAsTheCaseModel, which sends the model's answer back to the view. The Manage button is
 * followed throughout, as it has to be enabled exactly while there are bookmarks.
 */
#include "mainwindow/FormPages.h"
#include "tests/mainwindow/ViewWindow.h"
#include "widgets/BookmarkTableWidget.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace {

constexpr int BookmarksTab = FormPages::PanelTab::Bookmarks;
using FormPages::PanelTab::Properties;

// Derives each text from the name so that the columns cannot be mistaken for one another: Photo
// gives an item reading item of Photo, the name Photo and the description Photo in detail. The
// summary maps item roles to values, and 42 is there just to be found again on the table's item.
Model::BookmarkData Bookmark(const QString& name, const QIcon& icon = QIcon())
{
    Model::BookmarkData bookmark;
    bookmark.name = name;
    bookmark.description = name + QStringLiteral(" in detail");
    bookmark.summary.insert(Qt::DisplayRole, QStringLiteral("item of ") + name);
    bookmark.summary.insert(Qt::DecorationRole, icon);
    bookmark.summary.insert(Qt::UserRole, 42);
    return bookmark;
}

QVector<Model::BookmarkData> Bookmarks(const QStringList& names)
{
    QVector<Model::BookmarkData> bookmarks;
    for (const QString& name : names)
        bookmarks.append(Bookmark(name));
    return bookmarks;
}

// QIcon has no comparison of its own, so icons are compared by the pixels they draw at one fixed
// size.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

class ViewBookmarksTest : public ::testing::Test {
protected:
    ViewWindow window;

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    BookmarkTableWidget* Table() { return Form().tableWidgetBookmarksView; }
    FakeCaseModel& CaseModel() { return window.Controller().model; }
    bool ManageEnabled() { return Form().pushButtonBookmarksOptions->isEnabled(); }

    QStringList ShortDescriptions()
    {
        // Column 1 holds the bookmark's name; column 0 is the copied item and column 2 the
        // description.
        QStringList names;
        for (int row = 0; row < Table()->rowCount(); ++row)
            names.append(Table()->item(row, 1)->text());
        return names;
    }

    // The case model's answers: it removes the rows while the view asks it to delete them, and empties the list
    // when every bookmark goes.
    void AnswerAsTheCaseModel()
    {
        // The model's signal is emitted from within the view's request, so the rows are gone by
        // the time the emit in the test returns. The positions are handed back as they came.
        QObject::connect(&window.View(), &ModelViewController::IView::signalDeleteBookmark, &CaseModel(),
            [this](const QVector<int>& rows) { emit CaseModel().signalDeleteBookmarkView(rows); });
        QObject::connect(&window.View(), &ModelViewController::IView::signalDeleteAllBookmarks, &CaseModel(),
            [this] { emit CaseModel().signalBookmarksLoaded({}); });
    }
};

TEST_F(ViewBookmarksTest, ANewBookmarkComesToTheFrontAsACopyOfItsItem)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon(red);
    // Another tab is put in front first, so that the switch to the bookmarks can be seen.
    Form().tabWidgetPanel->setCurrentIndex(Properties);
    ASSERT_FALSE(ManageEnabled());
    emit CaseModel().signalBookmarkAdded(Bookmark(QStringLiteral("Call to Bob"), icon));
    EXPECT_EQ(Form().tabWidgetPanel->currentIndex(), BookmarksTab);
    EXPECT_FALSE(Form().widgetPropertiesView->isHidden());
    EXPECT_TRUE(ManageEnabled());
    ASSERT_EQ(Table()->rowCount(), 1);
    const QTableWidgetItem* item = Table()->item(0, 0);
    EXPECT_EQ(item->text(), QStringLiteral("item of Call to Bob"));
    EXPECT_EQ(Picture(item->icon()), Picture(icon));
    EXPECT_EQ(item->data(Qt::UserRole).toInt(), 42);
    EXPECT_EQ(Table()->item(0, 1)->text(), QStringLiteral("Call to Bob"));
    EXPECT_EQ(Table()->item(0, 2)->text(), QStringLiteral("Call to Bob in detail"));

    emit CaseModel().signalBookmarkAdded(Bookmark(QStringLiteral("Photo")));
    // A new bookmark is added below the ones already there.
    EXPECT_EQ(ShortDescriptions(), QStringList({ "Call to Bob", "Photo" }));
}

TEST_F(ViewBookmarksTest, ALoadedListRefillsTheTableAndAnEmptyOneTurnsManageOff)
{
    // The old row must be gone after the load. Adding it also brought the bookmarks tab to the
    // front, so the test goes back to Properties to show that a load, unlike an addition, leaves
    // the current tab alone.
    emit CaseModel().signalBookmarkAdded(Bookmark(QStringLiteral("old")));
    Form().tabWidgetPanel->setCurrentIndex(Properties);
    emit CaseModel().signalBookmarksLoaded(Bookmarks({ "one", "two" }));
    EXPECT_EQ(ShortDescriptions(), QStringList({ "one", "two" }));
    EXPECT_EQ(Table()->item(1, 0)->text(), QStringLiteral("item of two"));
    EXPECT_TRUE(ManageEnabled());
    EXPECT_EQ(Form().tabWidgetPanel->currentIndex(), Properties);
    emit CaseModel().signalBookmarksLoaded({});
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_FALSE(ManageEnabled());
}

TEST_F(ViewBookmarksTest, DeletedPositionsCountOnTheTableAsEachRemovalLeftIt)
{
    AnswerAsTheCaseModel();
    emit CaseModel().signalBookmarksLoaded(Bookmarks({ "a", "b", "c", "d", "e" }));
    window.Controller().ClearCalls();
    // Removing 1 from a, b, c, d, e leaves a, c, d, e, where position 3 is now e, so a, c, d
    // remain. Counting both positions on the original list would have removed d instead.
    emit Table()->signalDeleteBookmark({ 1, 3 });
    EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotDeleteBookmark 1,3") });
    EXPECT_EQ(ShortDescriptions(), QStringList({ "a", "c", "d" }));
    EXPECT_TRUE(ManageEnabled());
    // A position the table does not have removes nothing.
    emit CaseModel().signalDeleteBookmarkView({ 3 });
    EXPECT_EQ(ShortDescriptions(), QStringList({ "a", "c", "d" }));
}

TEST_F(ViewBookmarksTest, DeletingTheLastBookmarkOrAllOfThemTurnsManageOff)
{
    AnswerAsTheCaseModel();
    emit CaseModel().signalBookmarksLoaded(Bookmarks({ "only" }));
    // The table is emptied here by removing its last row and not by loading an empty list, and
    // Manage has to go off on this path too.
    emit Table()->signalDeleteBookmark({ 0 });
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_FALSE(ManageEnabled());

    // The refill turns Manage on again, so the check at the end is about the removal of all
    // bookmarks, which is answered with an empty list.
    emit CaseModel().signalBookmarksLoaded(Bookmarks({ "x", "y" }));
    window.Controller().ClearCalls();
    emit Table()->signalDeleteAllBookmarks();
    EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotDeleteAllBookmarks") });
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_FALSE(ManageEnabled());
}

TEST_F(ViewBookmarksTest, ViewingAndEditingNameTheItemsRow)
{
    emit CaseModel().signalBookmarksLoaded(Bookmarks({ "a", "b", "c" }));
    // Pairs each request the table can make with the log line expected from it. A double click and
    // the view request must end in the same call.
    const struct {
        std::function<void(QTableWidgetItem*)> request;
        const char* line;
    } requests[] = {
        { [this](QTableWidgetItem* item) { emit Table()->itemDoubleClicked(item); }, "model slotBookmarkCurrentIndexChanged 2" },
        { [this](QTableWidgetItem* item) { emit Table()->signalViewBookmark(item); }, "model slotBookmarkCurrentIndexChanged 2" },
        { [this](QTableWidgetItem* item) { emit Table()->signalEditBookmark(item); }, "model slotOnBookmarkEdit 2" },
    };
    for (const auto& request : requests) {
        window.Controller().ClearCalls();
        // The item comes from row 2 and column 1, so the 2 in the log can only be the row.
        request.request(Table()->item(2, 1));
        EXPECT_EQ(window.Controller().Calls(), QStringList { QString::fromLatin1(request.line) });
    }
}

} // namespace
