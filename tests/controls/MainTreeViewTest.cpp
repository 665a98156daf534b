/*
 * Checks a column of feature buttons at two levels: the view alone, driven by direct calls, and
 * the widget around it, driven partly by mouse and context-menu events sent to a shown window. The
 * view's tests add buttons through Add() and reach them by position through Item(), then compare
 * places, colours, fonts and stacking with fixed numbers. A selected button grows step by step, so
 * tests of its final size run the event loop through SettledSize() before they measure. Cases that
 * share one view clear it first.
 */
#include "controls/MainTreeView.h"
#include "controls/MainTreeItem.h"
#include "controls/MainTreeWidget.h"
#include "tests/support/TestLog.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Controls::MainTreeView;

// Three different colours let a check tell which one a caption took: the first when newly added,
// the second while selected, the third once the selection has moved on.
const MainTreeItemStyle Style { QString(), QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3) };

QPixmap Filled(int width, int height, Qt::GlobalColor colour)
{
    QPixmap picture(width, height);
    // A pixmap made from a size alone holds undefined pixels until it is filled.
    picture.fill(colour);
    return picture;
}

MainTreeItemStyle Captioned(const QString& caption)
{
    MainTreeItemStyle style = Style;
    style.caption = caption;
    return style;
}

// The view is never shown here; geometry is read from its scene items, which have their places
// without a window.
class MainTreeViewTest : public ::testing::Test {
protected:
    // Returns the new button's index in the view, which is separate from its id: after Clear(),
    // Add(8) gives 0.
    int Add(int id, const QString& caption = QStringLiteral("Messages"))
    {
        return view.AddItem(id, button, icon, Captioned(caption));
    }

    // Takes the index, not the id. The entry is looked up on each call, so a test that clears and
    // refills the view reaches the new button.
    MainTreeItem& Item(int index) { return *view.Entries().at(index)->item; }

    const QPixmap button = Filled(185, 28, Qt::darkBlue);
    const QPixmap icon = Filled(32, 32, Qt::yellow);
    MainTreeView view { nullptr };
};

TEST_F(MainTreeViewTest, ButtonsStackThirtyPixelsApartWithCaptionAndIconBeside)
{
    struct Case {
        int index;
        QPointF button;
        QPointF caption;
    };
    // Rows start at y = 5 and are 30 apart, and a caption sits 50 right of and 4 below its button:
    // row 2 gives 5 + 2 * 30 = 65 for the button and 69 for the caption.
    const Case cases[] = { { 0, { 15, 5 }, { 65, 9 } }, { 1, { 15, 35 }, { 65, 39 } }, { 2, { 15, 65 }, { 65, 69 } } };
    // Ids that differ from the indexes 0 to 2, so a mix-up of the two would show.
    for (int id : { 4, 8, 16 })
        Add(id, QStringLiteral("<b>A</b>&"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        MainTreeItem& item = Item(c.index);
        EXPECT_EQ(view.Entries().at(c.index)->row, c.index);
        EXPECT_EQ(item.pos(), c.button);
        EXPECT_EQ(item.sceneBoundingRect().size(), QSizeF(185, 28));
        EXPECT_EQ(item.zValue(), 0.0);
        EXPECT_EQ(item.Caption()->pos(), c.caption);
        EXPECT_EQ(item.FeatureItem()->pos(), c.button) << "the icon sits at the button's own position";
        // The picture is 32 by 32; the scene rectangle includes the item's scaling, so this checks
        // the size as drawn.
        EXPECT_EQ(item.FeatureItem()->sceneBoundingRect().size(), QSizeF(24, 24));
        // Above the 0.9 a selected button is raised to and below the caption's 1.0, so the icon
        // stays visible on a raised button and the text lies over both.
        EXPECT_EQ(item.FeatureItem()->zValue(), 0.91);
    }
    const QGraphicsTextItem& caption = *Item(0).Caption();
    EXPECT_EQ(caption.toPlainText(), QStringLiteral("<b>A</b>&")) << "captions are never markup";
    EXPECT_EQ(caption.defaultTextColor(), Style.first);
    EXPECT_EQ(caption.font().family(), QStringLiteral("Trebuchet MS"));
    EXPECT_EQ(caption.font().pointSize(), 11);
    EXPECT_EQ(caption.font().weight(), QFont::Bold);
    EXPECT_EQ(caption.zValue(), 1.0);
    // The third button starts at 65 and is 28 high, so the scene needs a height of at least 93.
    EXPECT_GE(view.scene()->height(), 65 + 28);
}

TEST_F(MainTreeViewTest, ButtonsPastTheThirtiethAllGoToTheTop)
{
    // Ids run from 0, so each equals its index. Stopping at the first mismatch keeps the lookups
    // below within the list.
    for (int id = 0; id < 32; ++id)
        ASSERT_EQ(Add(id), id);
    // Index 29 is the last with a row of its own, at y = 5 + 870 = 875; 30 and 31 share the first
    // button's place.
    EXPECT_EQ(Item(29).pos(), QPointF(15, 5 + 29 * 30));
    EXPECT_EQ(Item(30).pos(), QPointF(15, 5));
    EXPECT_EQ(Item(31).pos(), QPointF(15, 5));
    // Only the place falls back to the top; the entry keeps its own index.
    EXPECT_EQ(view.IndexOf(31), 31);
}

TEST_F(MainTreeViewTest, IndexOfFindsTheFirstEntryAndNothingAfterClear)
{
    // Created before the first Add() so that it records every call: three before Clear() and one
    // after make the four counted at the end.
    TestLog log("main_tree_view_clear");
    Add(4);
    Add(8);
    Add(4);
    EXPECT_EQ(view.IndexOf(4), 0);
    EXPECT_EQ(view.IndexOf(8), 1);
    EXPECT_EQ(view.IndexOf(2), -1);
    // Gives Clear() a selection to drop; without it the null check below would hold anyway.
    view.SelectItem(1);

    view.Clear();
    for (int id : { 4, 8, 2 })
        EXPECT_EQ(view.IndexOf(id), -1);
    EXPECT_EQ(view.SelectedItem(), nullptr);
    EXPECT_EQ(view.ContextIndex(), -1);
    EXPECT_TRUE(view.scene()->items().isEmpty());

    // Indexes and rows both start again from the top after Clear().
    EXPECT_EQ(Add(8), 0);
    EXPECT_EQ(Item(0).pos(), QPointF(15, 5));
    EXPECT_EQ(log.Count("Controls::MainTreeView::AddItem [BEGIN]"), 4u);
    EXPECT_EQ(log.Count("Controls::MainTreeView::Clear [BEGIN]"), 1u);
}

TEST_F(MainTreeViewTest, WaitPictureTurnsInPlaceOfTheIconUntilStopped)
{
    Add(4);
    Add(8);
    MainTreeItem& item = Item(1);
    view.StartWaitAnimation(1);
    ASSERT_FALSE(item.FeatureItem()->pixmap().isNull()) << "the wait picture is missing from the resources";
    EXPECT_EQ(item.FeatureItem()->pixmap().size(), QSize(24, 24));
    // The second button is at (15, 35), so the wait picture stands 15 right of and 4 below its
    // corner.
    EXPECT_EQ(item.FeatureItem()->pos(), QPointF(30, 39));
    EXPECT_EQ(item.FeatureItem()->zValue(), 0.91);
    EXPECT_TRUE(item.IsWaiting());
    EXPECT_TRUE(item.IsAnimated());

    // Taken before the turn: a rotation about any point but the picture's middle would move this
    // centre.
    const QPointF centre = item.FeatureItem()->sceneBoundingRect().center();
    // Called directly, without running the event loop, so the checks measure a single step.
    item.slotUpdateWaitPixmap();
    // QLineF::angle() counts counter-clockwise, so a clockwise step of 20 degrees turns the
    // horizontal unit line to 340.
    EXPECT_NEAR(item.FeatureItem()->transform().map(QLineF(0, 0, 1, 0)).angle(), 360 - 20, 1e-9);
    EXPECT_NEAR(item.FeatureItem()->sceneBoundingRect().center().x(), centre.x(), 1e-9);
    EXPECT_NEAR(item.FeatureItem()->sceneBoundingRect().center().y(), centre.y(), 1e-9);

    view.StopWaitAnimation(1);
    EXPECT_FALSE(item.IsWaiting());
    // The pixmap is the full 32 by 32 icon again, while the scene size below shows it still drawn
    // at 24 by 24.
    EXPECT_EQ(item.FeatureItem()->pixmap().size(), icon.size());
    EXPECT_EQ(item.FeatureItem()->pos(), QPointF(30, 35)) << "15 pixels right of the button's left edge";
    EXPECT_EQ(item.FeatureItem()->sceneBoundingRect().size(), QSizeF(24, 24));

    // Done waiting, the button keeps still until it has been selected and left.
    const QPointF captionPlace = item.Caption()->pos();
    // The hover must change neither the stacking nor the caption's place while the button is held
    // still.
    item.HoverEnter();
    EXPECT_EQ(item.zValue(), 0.0);
    EXPECT_EQ(item.Caption()->pos(), captionPlace);
    view.SelectItem(1);
    view.SelectItem(0);
    EXPECT_TRUE(item.IsAnimated());
}

TEST_F(MainTreeViewTest, SelectingHighlightsOneButtonAtATimeWithoutASignal)
{
    Add(4, QStringLiteral("Messages"));
    Add(8, QStringLiteral("Contacts"));
    // Watches the view for the whole test: a selection made by code must not be reported as if the
    // user had clicked.
    QSignalSpy selected(&view, &MainTreeView::signalItemSelected);
    MainTreeItem& first = Item(0);
    MainTreeItem& second = Item(1);
    const QPointF restingCaption = first.Caption()->pos();

    view.SelectItem(0);
    EXPECT_EQ(view.SelectedItem(), &first);
    EXPECT_EQ(first.Caption()->defaultTextColor(), Style.second);
    EXPECT_EQ(first.Caption()->toPlainText(), QStringLiteral("Messages"));
    EXPECT_EQ(first.Caption()->font().pointSize(), 13);
    // The larger font, 13 points against 11, goes with a lift of 4 pixels; leaving the selection
    // undoes both.
    EXPECT_EQ(first.Caption()->pos(), restingCaption - QPointF(0, 4));
    EXPECT_EQ(first.zValue(), 0.9);
    EXPECT_FALSE(first.IsAnimated());

    view.SelectItem(0);
    EXPECT_EQ(first.Caption()->defaultTextColor(), Style.second) << "selecting twice keeps it highlighted";

    view.SelectItem(1);
    EXPECT_EQ(view.SelectedItem(), &second);
    // A button that was selected and left takes the third colour, not the first one it was created
    // with.
    EXPECT_EQ(first.Caption()->defaultTextColor(), Style.third);
    EXPECT_EQ(first.Caption()->font().pointSize(), 11);
    EXPECT_EQ(first.Caption()->pos(), restingCaption);
    EXPECT_TRUE(first.IsAnimated());
    EXPECT_EQ(second.Caption()->defaultTextColor(), Style.second);

    // One below the first index and one past the last: both are ignored and the current selection
    // stays.
    for (int index : { -1, 2 }) {
        view.SelectItem(index);
        EXPECT_EQ(view.SelectedItem(), &second);
    }
    EXPECT_EQ(selected.size(), 0);
    // The colour and font change at once, but the z value waits for the animation, so the event
    // loop has to run; the wait ends as soon as the value is 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.zValue() == 0.0; }, 5000)) << "z drops when the shrinking ends";
}

// A search hit selects its category's button however the pointer stands: on that button already, or after a click
// that reached another button before the pointer's entry did. The selected button's caption is lifted once, in the
// larger font; every other caption rests where it began.
TEST_F(MainTreeViewTest, ASelectionFromASearchHitLiftsOneCaptionOnceAndLeavesTheOthersAtRest)
{
    // The steps are stored as functions because no buttons exist yet: Item() inside them is
    // resolved when they run, after each round has refilled the view.
    const struct {
        const char* name;
        std::function<void()> before;
    } ways[] = {
        { "the pointer already on the hit's button", [&] { Item(0).HoverEnter(); } },
        { "another button clicked before the pointer's entry reached it", [&] { emit Item(1).signalItemSelected(&Item(1)); } },
        { "the hit's button selected already", [&] { view.SelectItem(0); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        view.Clear();
        Add(4, QStringLiteral("Contacts"));
        Add(8, QStringLiteral("Graphics"));
        Add(16, QStringLiteral("Multimedia"));
        // Recorded before the round's first step, since that step may already move a caption.
        std::vector<QPointF> resting;
        for (int index = 0; index < 3; ++index)
            resting.push_back(Item(index).Caption()->pos());
        // Compares every caption with its recorded place, so a second lift shows as an error: a
        // caption resting at (65, 9) must be at (65, 5) when selected, not at (65, 1).
        const auto expectCaptions = [&](int selected) {
            for (int index = 0; index < 3; ++index) {
                SCOPED_TRACE(index);
                const QGraphicsTextItem& caption = *Item(index).Caption();
                EXPECT_EQ(caption.pos(), index == selected ? resting[index] - QPointF(0, 4) : resting[index]);
                EXPECT_EQ(caption.font().pointSize(), index == selected ? 13 : 11);
            }
        };
        way.before();
        view.SelectItem(0);
        expectCaptions(0);
        // The next hits, in another category and back.
        view.SelectItem(2);
        expectCaptions(2);
        view.SelectItem(0);
        expectCaptions(0);
    }
}

// A caption wider than the button picture (a font wider than the one the captions were made for) widens every
// button, earlier and later ones, to end past it; the view asks for that width and room for a button's growth,
// short captions leave the picture's width and the view still holds the whole button, and an emptied view goes back
// to its own minimum.
TEST_F(MainTreeViewTest, ButtonsAndTheViewGrowToTheWidestCaption)
{
    Add(4, QStringLiteral("A"));
    EXPECT_EQ(Item(0).sceneBoundingRect().width(), 185);
    // Scene x counts from the view's left edge here, so the button's right edge is also the width
    // needed to show it.
    EXPECT_GE(view.minimumWidth(), Item(0).sceneBoundingRect().right());

    Add(8, QStringLiteral("A caption much longer than any feature's name"));
    Add(16, QStringLiteral("Short"));
    const QRectF caption = Item(1).Caption()->sceneBoundingRect();
    // Guards the test itself: with the button at x = 15 the caption must pass 200, or nothing
    // would need widening and the checks below would prove little.
    ASSERT_GT(caption.right(), Item(1).sceneBoundingRect().x() + 185);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const QRectF button = Item(index).sceneBoundingRect();
        EXPECT_GE(button.right(), caption.right());
        // An upper limit too, so that the buttons end just past the caption rather than at some
        // arbitrary large width.
        EXPECT_LE(button.right(), caption.right() + 10);
        EXPECT_EQ(button.height(), 28);
    }
    EXPECT_GE(view.minimumWidth(), Item(1).sceneBoundingRect().right());
    // The spare room is at most a quarter of the button's width: a button 400 wide at x = 15 ends
    // at 415, so the minimum must lie between 415 and 515.
    EXPECT_LE(view.minimumWidth(), Item(1).sceneBoundingRect().right() + Item(1).sceneBoundingRect().width() / 4);

    view.Clear();
    EXPECT_EQ(view.minimumWidth(), 100);
    Add(4, QStringLiteral("A"));
    // The width forced by the long caption must not outlive Clear().
    EXPECT_EQ(Item(0).sceneBoundingRect().width(), 185);
}

// The size a button settles at once its growing or shrinking has stopped for longer than the animation's steps.
QSizeF SettledSize(const MainTreeItem& item)
{
    // A default QSizeF is invalid, with both sides -1, so the first poll differs from it and
    // restarts the timer.
    QSizeF last;
    QElapsedTimer still;
    still.start();
    // qWaitFor() processes events between polls, which lets the animation advance. A button
    // already at rest still takes the 300 ms; one that keeps changing for 5 seconds records a
    // failure, and the last size seen is returned.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QSizeF size = item.sceneBoundingRect().size();
            if (size != last) {
                last = size;
                still.restart();
            }
            return still.elapsed() > 300;
        },
        5000));
    return last;
}

// The view at its narrowest, as a full page leaves it, still holds a button grown, its rounded right end included:
// with captions shorter than the button picture (a reopened case of contacts and pictures) as with one longer.
TEST_F(MainTreeViewTest, AButtonGrownStaysInsideTheNarrowestView)
{
    const std::vector<std::vector<QString>> captionSets = {
        { QStringLiteral("Contacts"), QStringLiteral("Graphics") },
        { QStringLiteral("A") },
        { QStringLiteral("Messages"), QStringLiteral("A caption much longer than any feature's name") },
    };
    for (const auto& captions : captionSets) {
        SCOPED_TRACE(captions.back().toStdString());
        view.Clear();
        // Buttons of one set share an id, which does no harm because they are reached by index
        // alone.
        for (const QString& caption : captions)
            Add(static_cast<int>(captions.size()), caption);
        // The last caption is the one tested, which in the third set is the long one.
        const int last = static_cast<int>(captions.size()) - 1;
        EXPECT_LE(Item(last).sceneBoundingRect().right(), view.minimumWidth()) << "at rest";
        view.SelectItem(last);
        const QSizeF grown = SettledSize(Item(last));
        // A button at rest is 28 high. Without this check a button that never grew would pass the
        // next one.
        ASSERT_GT(grown.height(), 28.5);
        EXPECT_LE(Item(last).sceneBoundingRect().right(), view.minimumWidth()) << "grown";
    }
}

TEST_F(MainTreeViewTest, ASelectedButtonKeepsItsGrowthWhenAWiderCaptionWidensTheButtons)
{
    Add(4, QStringLiteral("Messages"));
    Add(8, QStringLiteral("Contacts"));
    view.SelectItem(0);
    const QSizeF grown = SettledSize(Item(0));
    ASSERT_GT(grown.height(), 28.5);
    // Growth as a factor: a height of 30.8 would give 1.1, and with buttons widened to 400 the
    // selected one should then measure 440.
    const double growth = grown.height() / 28;

    Add(16, QStringLiteral("A caption much longer than any feature's name"));
    // Read from the new, unselected button, so this is the resting width without any growth.
    const double widened = SettledSize(Item(2)).width();
    ASSERT_GT(widened, 185);
    const QSizeF selected = SettledSize(Item(0));
    EXPECT_NEAR(selected.height(), grown.height(), 0.01);
    EXPECT_NEAR(selected.width(), widened * growth, 0.01);
    EXPECT_EQ(SettledSize(Item(1)), QSizeF(widened, 28)) << "a button at rest stays at rest";
}

// Holds a shown widget with two buttons, ids 4 and 8 at indexes 0 and 1.
class MainTreeWidgetTest : public ::testing::Test {
protected:
    MainTreeWidgetTest()
    {
        // Set before the buttons are added, because AddItem() here passes a caption but no
        // colours.
        widget.SetItemStyle(Style);
        widget.resize(300, 400);
        for (int id : { 4, 8 })
            widget.AddItem(id, Filled(185, 28, Qt::darkBlue), Filled(32, 32, Qt::yellow), QStringLiteral("Feature %1").arg(id));
        widget.show();
        // Clicks are aimed at places in the laid-out view, so the window must be up first. EXPECT
        // is used because ASSERT cannot return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    // The result is in viewport coordinates, so events aimed with it go to viewport(), not to the
    // view.
    QPoint CentreOf(int index) const
    {
        MainTreeView* view = widget.View();
        return view->mapFromScene(view->Entries().at(index)->item->sceneBoundingRect().center());
    }

    MainTreeWidget widget;
};

TEST_F(MainTreeWidgetTest, MakesItsViewOnFirstUseAndGivesEachButtonItsCaption)
{
    EXPECT_EQ(widget.objectName(), QStringLiteral("mainTree"));
    MainTreeView* view = widget.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(widget.layout()->indexOf(view), 0);
    EXPECT_EQ(view->Entries().at(0)->item->GetCaption(), QStringLiteral("Feature 4"));
    EXPECT_EQ(view->Entries().at(1)->item->GetCaption(), QStringLiteral("Feature 8"));
    EXPECT_EQ(widget.IndexOf(8), 1);

    // An index of -1, which IndexOf() gives for an unknown id, is ignored.
    widget.StartWaitAnimation(-1);
    EXPECT_FALSE(view->Entries().at(0)->item->IsWaiting());
    widget.StartWaitAnimation(0);
    EXPECT_TRUE(view->Entries().at(0)->item->IsWaiting());
    widget.StopWaitAnimation(0);
    EXPECT_FALSE(view->Entries().at(0)->item->IsWaiting());

    widget.Clear();
    EXPECT_EQ(widget.IndexOf(4), -1);

    // IndexOf() is asked before View(), so it has to answer -1 on a widget that nobody has filled.
    MainTreeWidget fresh;
    EXPECT_EQ(fresh.IndexOf(4), -1);
    EXPECT_NE(fresh.View(), nullptr);
}

TEST_F(MainTreeWidgetTest, LeftClickSelectsAndReportsTheIndex)
{
    QSignalSpy selected(&widget, &MainTreeWidget::signalItemSelected);
    // The right button comes first, while nothing has been reported, so a wrong report shows as a
    // count of 1.
    QTest::mouseClick(widget.View()->viewport(), Qt::RightButton, Qt::NoModifier, CentreOf(1));
    EXPECT_EQ(selected.size(), 0);
    QTest::mouseClick(widget.View()->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(1));
    ASSERT_EQ(selected.size(), 1);
    // The signal carries the index, 1, not the id, 8.
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(widget.View()->SelectedItem(), widget.View()->Entries().at(1)->item);
}

TEST_F(MainTreeWidgetTest, ContextMenuRunsThroughTheMenuSeamAndNamesTheButton)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Export"));
    QAction* open = menu.addAction(QStringLiteral("Open"));
    widget.SetContextMenu(&menu);
    std::vector<std::pair<QAction*, QString>> clicked;
    QObject::connect(&widget, &MainTreeWidget::signalContextMenuItemClicked,
        [&](QAction* action, const QString& item) { clicked.emplace_back(action, item); });
    // Answers in the user's place with the second action, so no menu waits for input.
    ScopedMenuHandler pick([&](QMenu& shown, const QPoint&) {
        EXPECT_EQ(&shown, &menu);
        return open;
    });

    const QPoint place = CentreOf(1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, place, widget.View()->viewport()->mapToGlobal(place));
    // sendEvent() delivers before it returns, so the click is already recorded on the next line.
    QCoreApplication::sendEvent(widget.View()->viewport(), &event);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front().first, open);
    // The signal names the button by its caption, not by index or id.
    EXPECT_EQ(clicked.front().second, QStringLiteral("Feature 8"));
    EXPECT_EQ(widget.View()->ContextIndex(), 1);
}

} // namespace
