/*
 * Checks how the main tree and the data tabs follow the case model's signals. Reports of found
 * kinds add items to the tree, the last one added gets a waiting animation, and the acquired and
 * loaded signals stop it. The grid tests send sets of tables that become tabs and look at who owns
 * the tables once a new set arrives. The signals are emitted on the fake controller's objects, so
 * the tests go through the view's own connections, and the results are read back from the form.
 */
#include "controls/MainTreeItem.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "mvc/MVC_Constants.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/GridSources.h"
#include "widgets/CustomTableWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using ModelViewController::GridModel;

// The content bits of the tree's items in their order, and those whose item waits.
std::vector<int> Ids(MainTreeWidget& tree)
{
    std::vector<int> ids;
    // The widget can be without a view; that counts as a tree without items, so callers can
    // compare with an empty list.
    if (tree.View()) {
        for (const MainTreeEntry* entry : tree.View()->Entries())
            ids.push_back(entry->id);
    }
    return ids;
}

std::vector<int> Waiting(MainTreeWidget& tree)
{
    std::vector<int> ids;
    if (tree.View()) {
        for (const MainTreeEntry* entry : tree.View()->Entries()) {
            if (entry->item->IsWaiting())
                ids.push_back(entry->id);
        }
    }
    return ids;
}

// The tree's order, which is not that of the bits: 0x2 stands before 0x1 and 0x10 before 0x8. The
// bit 0x400 is missing because it names no kind, so 0xFFF yields these eleven items.
const std::vector<int> AllKinds = { 0x2, 0x1, 0x4, 0x10, 0x8, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800 };

TEST(ViewTreeTest, EachReportAddsItsMissingKindsInTheTreeOrderAndAnimatesTheLastAdded)
{
    // Each row lists the reports in turn, then the expected items and those still waiting. In the
    // last row 0x4 comes first and waits; the report 0x21 then appends 0x1 and 0x20 in tree order
    // behind it, and only 0x20, the last added, starts waiting. The order holds within one report,
    // and earlier items are not moved.
    const struct {
        const char* name;
        std::vector<int> reports;
        std::vector<int> ids;
        std::vector<int> waiting;
    } cases[] = {
        { "messages and contacts", { 0x2 | 0x1 }, { 0x2, 0x1 }, { 0x1 } },
        { "a kind reported again", { 0x2 | 0x1, 0x1 }, { 0x2, 0x1 }, { 0x1 } },
        { "a bit that names no kind", { 0x400 }, {}, {} },
        { "every bit", { 0xFFF }, AllKinds, { 0x800 } },
        { "two reports", { 0x4, 0x20 | 0x1 }, { 0x4, 0x1, 0x20 }, { 0x4, 0x20 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ViewWindow window;
        MainTreeWidget& tree = *window.Form().mainTree;
        for (int report : test.reports)
            emit window.Controller().model.signalContentFeatureFound(report);
        EXPECT_EQ(Ids(tree), test.ids);
        EXPECT_EQ(Waiting(tree), test.waiting);
    }
}

TEST(ViewTreeTest, ItemsCarryTheSharedCaptionsAndTheirAnimationsStopWhenTheirKindComes)
{
    ViewWindow window;
    MainTreeWidget& tree = *window.Form().mainTree;
    FakeCaseModel& model = window.Controller().model;
    emit model.signalContentFeatureFound(0xFFF);
    for (size_t index = 0; index < AllKinds.size(); ++index) {
        EXPECT_EQ(tree.View()->Entries().at(static_cast<int>(index))->item->GetCaption(),
            ModelViewController::MVC_Constants::Instance()->FeatureName(static_cast<uint32_t>(AllKinds[index])));
    }
    // Both kinds are in the tree already, so they add nothing and start no animation; 0x800, the
    // last added by the full report, stays the only one waiting.
    emit model.signalContentFeatureFound(0x2);
    emit model.signalContentFeatureFound(0x1);
    EXPECT_EQ(Waiting(tree), (std::vector<int> { 0x800 }));

    // A kind stops its own item's animation once found again after the tree was cleared.
    tree.Clear();
    emit model.signalContentFeatureFound(0x2);
    emit model.signalContentFeatureFound(0x1);
    emit model.signalContentFeatureFound(0x10);
    // Three separate reports, each with one new kind: each kind is the last added of its own
    // report, so all three wait.
    EXPECT_EQ(Waiting(tree), (std::vector<int> { 0x2, 0x1, 0x10 }));
    emit window.Controller().acquisition.signalContentFeatureAcquired(0x1);
    EXPECT_EQ(Waiting(tree), (std::vector<int> { 0x2, 0x10 }));
    // Loading ends the wait just as acquiring does, and again only for the kind named.
    emit model.signalContentFeatureLoaded(0x10);
    EXPECT_EQ(Waiting(tree), (std::vector<int> { 0x2 }));
    // Reported again after its animation stopped, a kind starts none.
    emit model.signalContentFeatureFound(0x1);
    EXPECT_EQ(Waiting(tree), (std::vector<int> { 0x2 }));
}

// The window at its narrowest with every kind in the tree: the acquisition panel and the details panel end inside
// the window, and the tree keeps the width its widest button asks for, grown included.
TEST(ViewTreeTest, TheWidestTreeLeavesBothPanelsInsideTheNarrowestWindow)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    QMainWindow& main = window.Window();
    main.resize(main.minimumWidth(), main.minimumHeight());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    form.stackedMainPage->setCurrentWidget(form.page_ViewData);
    // Sent one by one, so that each kind is the last added of its own report and its item waits.
    for (const int kind : AllKinds)
        window.View().slotContentFeatureFound(kind);
    // The x just past the widget's last pixel, in the window's coordinates, so a widget flush with
    // the window's edge gives exactly the window's width and still passes.
    const auto rightEdge = [&main](const QWidget* widget) { return widget->mapTo(&main, QPoint(widget->width(), 0)).x(); };
    // One panel is looked at while the other is hidden. The last box is the widget whose right
    // edge is measured for that panel.
    const struct {
        const char* panel;
        QWidget* shown;
        QWidget* hidden;
        QWidget* lastBox;
    } panels[] = {
        { "acquisition", form.widgetAcquisition, form.widgetPropertiesView, form.frameTimeAndSize },
        { "details", form.widgetPropertiesView, form.widgetAcquisition, form.dockWidget },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.panel);
        panel.hidden->hide();
        panel.shown->show();
        // The layouts settle in turns: the tree's width reaches the page, then the page's reaches the panels.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        // Content that needs more room could push the window wider, and the edge checks would then
        // pass in a window that is no longer the narrowest.
        EXPECT_EQ(main.width(), main.minimumWidth());
        EXPECT_LE(rightEdge(panel.lastBox), main.width());
        const Controls::MainTreeView* tree = form.mainTree->View();
        EXPECT_GE(tree->width(), tree->minimumWidth());
        EXPECT_LE(rightEdge(tree), rightEdge(form.mainTree));
    }
}

TEST(ViewTreeTest, PickingAnItemAsksTheModelAndSendsTheGalleryBackToItsThumbnails)
{
    ViewWindow window;
    emit window.Controller().model.signalContentFeatureFound(0x3);
    int backToThumbnails = 0;
    QObject::connect(
        window.Form().GraphicsViewWidgetClass, &GraphicsViewWidget::signalBackToThumbNails, [&] { ++backToThumbnails; });
    // The report above may have been recorded too; after clearing, the list holds only what the
    // pick causes.
    window.Controller().ClearCalls();
    window.Form().mainTree->slotItemSelected(1);
    EXPECT_EQ(window.Controller().Calls(), QStringList { "model slotSetSelected 1" });
    EXPECT_EQ(backToThumbnails, 1);
}

// Gives each test a fresh window and small grids of its own. The model reference points into the
// window, so the window must stay declared before it: members are initialised in the order of
// their declaration.
class ViewGridsTest : public ::testing::Test {
protected:
    static GridModel Grid(const QString& name, int id)
    {
        auto source = std::make_unique<InMemoryGridSource>(QStringList { "Name" }, std::vector<QStringList> { { name } });
        // The table starts without a parent; the page that shows it becomes its parent, which the
        // first test relies on.
        return GridModel(name, new CustomTableWidget(nullptr, std::move(source)), id);
    }

    QStringList TabTitles()
    {
        QStringList titles;
        for (int index = 0; index < Tabs().count(); ++index)
            titles << Tabs().tabText(index);
        return titles;
    }
    QTabWidget& Tabs() { return *window.Form().tabWidgetViewData; }
    int DataPage() { return window.Form().stackedWidgetData->currentIndex(); }

    ViewWindow window;
    FakeCaseModel& model = window.Controller().model;
};

TEST_F(ViewGridsTest, ANewSetOfGridsReplacesTheTabsAndLeavesTheOldTablesToTheirGrids)
{
    QVector<GridModel> first { Grid("Inbox", 1), Grid("Sent", 2) };
    emit model.signalGridModelsChanged(first);
    EXPECT_EQ(TabTitles(), (QStringList { "Inbox", "Sent" }));
    EXPECT_EQ(DataPage(), 1);
    // Guarded pointers turn null when their widget is deleted, which lets the test see the old
    // pages go without touching freed memory.
    const std::vector<QPointer<QWidget>> firstPages(window.View().GridTabPages().begin(), window.View().GridTabPages().end());
    EXPECT_EQ(first[0].table->parentWidget(), Tabs().widget(0));
    EXPECT_TRUE(first[1].table->isVisibleTo(Tabs().widget(1)));

    const QVector<GridModel> second { Grid("Calls", 3) };
    emit model.signalGridModelsChanged(second);
    EXPECT_EQ(TabTitles(), QStringList { "Calls" });
    // No events are processed in between, so the old pages must be gone when the signal returns,
    // not at some later turn of the event loop.
    for (const QPointer<QWidget>& page : firstPages)
        EXPECT_TRUE(page.isNull());
    // The first set's tables live on with their grids, out of any page; AddressSanitizer sees every use below.
    for (const GridModel& grid : first) {
        // Deleting a page deletes its child widgets. The tables must therefore have been taken out
        // of their pages beforehand, or the grids still held here would point to deleted tables.
        EXPECT_EQ(grid.table->parent(), nullptr);
        EXPECT_TRUE(grid.table->isHidden());
        EXPECT_EQ(grid.table->rowCount(), 1);
    }
    EXPECT_EQ(second[0].table->parentWidget(), window.View().GridTabPages().at(0));
}

TEST_F(ViewGridsTest, NoGridsShowTheEmptyPageWithoutTabs)
{
    emit model.signalGridModelsChanged({ Grid("Inbox", 1) });
    emit model.signalRecoveredDataModelsBeginChanging(3);
    // One tab is the grid's and the other came with the recovered data signal, so the empty set
    // below has to remove both sorts.
    ASSERT_EQ(Tabs().count(), 2);
    emit model.signalGridModelsChanged({});
    EXPECT_EQ(Tabs().count(), 0);
    EXPECT_EQ(DataPage(), 0);
    EXPECT_TRUE(window.View().GridTabPages().empty());
}

TEST_F(ViewGridsTest, GoingToAGridHighlightsTheKindAndPicksTheTabWhenItExists)
{
    emit model.signalContentFeatureFound(0x7);
    emit model.signalGridModelsChanged({ Grid("A", 1), Grid("B", 2), Grid("C", 3) });
    window.Form().stackedWidgetData->setCurrentIndex(0);
    Tabs().setCurrentIndex(1);
    // The report 0x7 put 0x2, 0x1 and 0x4 into the tree, so the entry at position 2 is 0x4. There
    // are only three tabs, so the grid number 5 finds none and the current tab stays at 1, yet the
    // data page still comes forward.
    emit model.signalCurrentGridChanged(2, 5, 0, 0);
    EXPECT_EQ(window.Form().mainTree->View()->SelectedItem(), window.Form().mainTree->View()->Entries().at(2)->item);
    EXPECT_EQ(DataPage(), 1);
    EXPECT_EQ(Tabs().currentIndex(), 1);
    emit model.signalCurrentGridChanged(0, 2, 4, 1);
    EXPECT_EQ(Tabs().currentIndex(), 2);
    // A grid number of -1 picks nothing: the tab chosen by the signal before stays current.
    emit model.signalCurrentGridChanged(0, -1, 0, 0);
    EXPECT_EQ(Tabs().currentIndex(), 2);
}

} // namespace
