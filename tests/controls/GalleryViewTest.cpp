/*
 * Checks the thumbnail gallery from outside: how it places thumbnails in cells, which signals
 * clicks and menu choices send, and how it switches to one full-size picture and back. The first
 * group of tests drives a bare GalleryView that stays hidden and gets its size through ResizeTo.
 * The ShownGalleryTest group drives a GraphicsViewWidget on screen, with three thumbnails added in
 * SetUp and FakeHolder supplying the picture bytes. Input goes as synthetic events to the
 * viewport, at points ViewPoint maps from the scene, and signal spies read the outcome. A
 * ScopedMenuHandler has to be in place before RightClick, since the menu opens and is answered
 * within that call.
 */
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "model/loaders/ImageHolder.h"
#include "tests/support/TestLog.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <stdexcept>

using Controls::GalleryView;
using Controls::GraphicsItem;

namespace {

// Differs from the tiles' cyan and from the viewport colour (250, 240, 200) set further down, so
// that a sampled pixel tells which of the three was painted.
const QColor Background(26, 26, 26);
const QColor CaptionColour(255, 255, 255);
// A loader's tile (240 x 180) is shown at 180 x 135, centred in its cell 30 and 23 pixels in.
const QPoint TileOffset(30, 23);

// Built on each call, because a QPixmap needs a QGuiApplication and one at namespace scope would
// be constructed before main has made it. Three quarters of 240 x 180 is 180 x 135, which leaves
// (240 - 180) / 2 = 30 pixels beside it and (180 - 135) / 2 = 22.5, rounded to 23, above it.
QPixmap Tile()
{
    QPixmap tile(240, 180);
    tile.fill(Qt::darkCyan);
    return tile;
}

// Gives real PNG data, so that the gallery's decoding runs as it would on a stored picture. The
// QBuffer writes straight into the array, which is therefore complete once save has returned.
QByteArray Png(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Hands the loading to a function chosen by the test, which may append bytes, append nothing or
// throw, and keeps the ids it was asked for.
class FakeHolder : public Controls::ImageHolder {
public:
    explicit FakeHolder(std::function<void(QByteArray*)> load)
        : load_(std::move(load))
    {
    }
    void Load(int binaryId, QByteArray* out) override
    {
        // Recorded before the load, so that a request whose load throws is still counted.
        ids.append(binaryId);
        load_(out);
    }
    QList<int> ids;

private:
    std::function<void(QByteArray*)> load_;
};

// Each call counts its ids from 100 and its captions from IMG_0 again, so two calls on one gallery
// repeat them; the tests find these thumbnails by index.
void AddTiles(GalleryView& view, int count, int nodeType = GalleryView::PictureNodeType)
{
    for (int index = 0; index < count; ++index)
        view.AddItem(100 + index, Tile(), QStringLiteral("IMG_%1.JPG").arg(index), nodeType, true, Background, CaptionColour);
}

// ASSERT_TRUE needs a function that returns void. When the wait fails it leaves ShowAt alone, and
// the caller runs on with the failure recorded.
void ShowAt(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// A hidden gallery takes its new size at once: the platform resizes a shown window when it gets to it, and a
// screen may hold no window as wide as 16 cells.
// The gallery lays out on its viewport's resize events, which reach its resizeEvent.
void ResizeTo(GalleryView& view, const QSize& size)
{
    const QSize old = view.size();
    view.resize(size);
    // Qt holds back the resize event of a hidden widget until it is shown, so one is sent by hand.
    // sendEvent delivers it before returning, and the column count and positions can be read
    // straight afterwards.
    QResizeEvent resize(size, old);
    QApplication::sendEvent(view.viewport(), &resize);
}

// Scene positions do not move when the view scrolls, but mouse events need viewport coordinates,
// so the point has to be mapped anew after any scrolling or resizing.
QPoint ViewPoint(const GalleryView& view, const QPointF& scenePoint)
{
    return view.mapFromScene(scenePoint);
}

// The click goes to the viewport, as a real one would, and the view passes it on to whatever lies
// under that point. The item's centre therefore has to be scrolled into sight first.
void Click(GalleryView& view, const GraphicsItem& item)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ViewPoint(view, item.sceneBoundingRect().center()));
}

// QTest::mouseClick with the right button sends a press and a release but no context menu request,
// so the request is built here. It is delivered at once: by the time this returns, the menu has
// been answered.
void RightClick(GalleryView& view, const QPoint& point)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(view.viewport(), &request);
}

// The menu's entries as the examiner sees them: visible ones, with a "-" before a disabled one.
QStringList Entries(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        // Separators are left out and hidden entries dropped, so a test's list shows both the
        // order and the state: a disabled "Export..." reads "-Export...".
        if (!action->isSeparator() && action->isVisible())
            entries << (action->isEnabled() ? QString() : QStringLiteral("-")) + action->text();
    }
    return entries;
}

// Compares the whole text, so "Export..." does not find "Export All...". Returns null when no
// entry has that text; the search includes hidden and disabled entries.
QAction* ActionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A cell is 240 pixels wide and 210 high, and the first one's corner is at (20, 15). A width of
// 1000 holds 1000 / 240 = 4 whole cells, so index 8 is in row 2, column 0, at y = 15 + 2 * 210 =
// 435.
TEST(GalleryViewTest, PlacesThumbnailsInAsManyColumnsAsTheWidthHolds)
{
    QWidget parent;
    GalleryView view(&parent);
    ResizeTo(view, { 1000, 400 });
    ASSERT_EQ(view.GetColumns(), 4);
    AddTiles(view, 9);
    ASSERT_EQ(view.GetItemCount(), 9);
    const struct {
        int index;
        QPoint corner;
    } cells[] = { { 0, { 20, 15 } }, { 1, { 260, 15 } }, { 2, { 500, 15 } }, { 3, { 740, 15 } }, { 4, { 20, 225 } },
        { 8, { 20, 435 } } };
    for (const auto& cell : cells)
        EXPECT_EQ(view.GetItem(cell.index)->pos().toPoint(), cell.corner + TileOffset) << cell.index;
    // The scene ends one row height below the last row's corner, at 645, which leaves that row
    // space for its captions.
    EXPECT_EQ(view.sceneRect().height(), 435 + 210);

    // A few pixels more keep the columns: only the scene's height follows the last thumbnail.
    ResizeTo(view, { 1010, 400 });
    EXPECT_EQ(view.GetColumns(), 4);
    EXPECT_EQ(view.GetItem(4)->pos().toPoint(), QPoint(20, 225) + TileOffset);
    EXPECT_EQ(view.sceneRect(), QRectF(0, 0, 1010, 435 + 210));

    // 1200 / 240 is exactly 5, and thumbnails already placed move: index 4 goes up into the first
    // row at x = 4 * 240 + 20 = 980, and index 8 becomes row 1, column 3, at x = 3 * 240 + 20 =
    // 740.
    ResizeTo(view, { 1200, 400 });
    EXPECT_EQ(view.GetColumns(), 5);
    EXPECT_EQ(view.GetItem(4)->pos().toPoint(), QPoint(980, 15) + TileOffset);
    EXPECT_EQ(view.GetItem(5)->pos().toPoint(), QPoint(20, 225) + TileOffset);
    EXPECT_EQ(view.GetItem(8)->pos().toPoint(), QPoint(740, 225) + TileOffset);
}

// Rows follow each other at one distance, and every caption lies whole in the scene below its thumbnail and above
// the next row's thumbnails, also in the last row and under portrait pictures, which fill their cells' height.
TEST(GalleryViewTest, RowsAreEvenlySpacedAndEveryCaptionShowsWhole)
{
    QWidget parent;
    GalleryView view(&parent);
    ResizeTo(view, { 760, 400 });
    ASSERT_EQ(view.GetColumns(), 3);
    // Three quarters of 180 x 240 is 135 x 180. With rows 210 apart, that leaves 30 pixels between
    // a picture and the one below it, the tightest fit for a caption.
    QPixmap portrait(180, 240);
    portrait.fill(Qt::darkCyan);
    for (int index = 0; index < 9; ++index)
        view.AddItem(100 + index, portrait, QStringLiteral("IMG_%1.JPG").arg(index), GalleryView::PictureNodeType, true,
            Background, CaptionColour);
    const double pitch = view.GetItem(3)->y() - view.GetItem(0)->y();
    EXPECT_EQ(view.GetItem(6)->y() - view.GetItem(3)->y(), pitch);
    EXPECT_EQ(view.GetItem(0)->y(), view.GetItem(3)->y() - pitch);
    for (int index = 0; index < 9; ++index) {
        const QRectF caption = view.GetItem(index)->GetCaptionItem()->sceneBoundingRect();
        EXPECT_LE(caption.bottom(), view.sceneRect().bottom()) << index;
        // Indexes 6 to 8 have no row beneath them; for those the scene's bottom edge, checked
        // above, is the limit.
        if (index + 3 < 9) {
            EXPECT_LE(caption.bottom(), view.GetItem(index + 3)->sceneBoundingRect().top()) << index;
        }
    }
}

// A child widget that was never resized has Qt's default width of 100, less than one cell. With no
// column to fill, even the first thumbnail wraps, so row 0 stays empty and the two land at y = 15
// + 210 = 225 and 15 + 2 * 210 = 435.
TEST(GalleryViewTest, GalleryNarrowerThanACellStartsEveryThumbnailOnANewRow)
{
    QWidget parent;
    GalleryView view(&parent);
    ASSERT_EQ(view.GetColumns(), 0);
    AddTiles(view, 2);
    EXPECT_EQ(view.GetItem(0)->pos().toPoint(), QPoint(20, 225) + TileOffset);
    EXPECT_EQ(view.GetItem(1)->pos().toPoint(), QPoint(20, 435) + TileOffset);
}

// 3840 / 240 gives 16 columns, yet the thumbnail for column index 15 is kept out of the scene and
// logged. It still takes up its place: it counts as an item, and index 16 starts the next row.
TEST(GalleryViewTest, SixteenthColumnIsLeftOutOfTheScene)
{
    TestLog log("SixteenthColumnIsLeftOutOfTheScene");
    QWidget parent;
    GalleryView view(&parent);
    ResizeTo(view, { 3840, 400 });
    ASSERT_EQ(view.GetColumns(), 16);
    AddTiles(view, 17);
    EXPECT_EQ(view.GetItem(14)->pos().toPoint(), QPoint(14 * 240 + 20, 15) + TileOffset);
    EXPECT_EQ(view.GetItem(15)->scene(), nullptr);
    EXPECT_EQ(view.GetItem(16)->pos().toPoint(), QPoint(20, 225) + TileOffset);
    EXPECT_EQ(view.GetItemCount(), 17);
    EXPECT_EQ(log.CountLinesWith("GalleryView::AddItem : coordinates_ column index is out of range"), 1u);
    // Clear has to drop the thumbnail without a scene as well, which emptying the scene alone
    // would miss.
    view.Clear();
    EXPECT_EQ(view.GetItemCount(), 0);
}

// A null pixmap, an empty caption and invalid colours must be accepted. Across AddItem and Clear
// together the toolbar signal comes exactly once, carrying false.
TEST(GalleryViewTest, EmptyThumbnailOfTheGallerysCreationLeavesNothingBehind)
{
    GalleryView view;
    QSignalSpy toolbar(&view, &GalleryView::signalChangeToolbarButton);
    view.AddItem(-1, QPixmap(), QString(), GalleryView::PictureNodeType, false, QColor(), QColor());
    EXPECT_EQ(view.GetItem(0)->GetSize(), QSize(0, 0));
    view.Clear();
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_TRUE(view.scene()->items().isEmpty());
    ASSERT_EQ(toolbar.count(), 1);
    EXPECT_FALSE(toolbar.at(0).at(0).toBool());
}

// A view that gives no colour leaves the gallery on its own background: reflections fade into that, not into black
// squares under the captions. A given colour is kept.
TEST(GalleryViewTest, ReflectionFadesIntoTheGallerysOwnBackgroundWhenNoColourIsGiven)
{
    GalleryView view;
    QPalette palette = view.viewport()->palette();
    // Set through the viewport's own backgroundRole, since the role a scroll area's viewport
    // paints with need not be the Window role.
    palette.setColor(view.viewport()->backgroundRole(), QColor(250, 240, 200));
    view.viewport()->setPalette(palette);
    view.AddItem(1, Tile(), QStringLiteral("IMG_1.JPG"), GalleryView::PictureNodeType, true, QColor(), QColor());
    AddTiles(view, 1);
    const struct {
        int index;
        QColor faded;
    } cases[] = { { 0, QColor(250, 240, 200) }, { 1, Background } };
    for (const auto& c : cases) {
        const QImage reflection = view.GetItem(c.index)->GetReflection()->pixmap().toImage();
        // The fade ends well above the reflection's last row, so a pixel there is the plain ground
        // colour with none of the picture mixed in.
        EXPECT_EQ(reflection.pixelColor(5, reflection.height() - 1), c.faded) << c.index;
    }
}

// The gallery shows on the colour its reflections fade into, so that no band of that colour stands under each row
// on another ground: a named colour (the dark edition's) or, without one, the viewport's own. Looked at between two
// thumbnails of a row and under a thumbnail.
TEST(GalleryViewTest, TheGalleryShowsOnTheColourItsReflectionsFadeInto)
{
    const QColor viewportColour(250, 240, 200);
    const struct {
        const char* name;
        QColor given;
        QColor ground;
    } cases[] = { { "a colour named", Background, Background }, { "no colour named", QColor(), viewportColour } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        GalleryView view(&parent);
        QPalette palette = view.viewport()->palette();
        palette.setColor(view.viewport()->backgroundRole(), viewportColour);
        view.viewport()->setPalette(palette);
        // 760 / 240 gives 3 columns, so the six thumbnails fill two rows and the sampled spots
        // have neighbours both beside and below them.
        ResizeTo(view, { 760, 500 });
        for (int index = 0; index < 6; ++index)
            view.AddItem(100 + index, Tile(), QStringLiteral("IMG_%1.JPG").arg(index), GalleryView::PictureNodeType, true,
                c.given, CaptionColour);
        const QImage shown = view.viewport()->grab().toImage();
        const QRectF first = view.GetItem(0)->sceneBoundingRect();
        const QRectF second = view.GetItem(1)->sceneBoundingRect();
        // The first thumbnail ends at x = 20 + 30 + 180 = 230 and the second starts at 260 + 30 =
        // 290, so the sample is taken at x = 260.
        const QPoint betweenThumbnails = ViewPoint(view, QPointF((first.right() + second.left()) / 2, first.center().y()));
        EXPECT_EQ(shown.pixelColor(betweenThumbnails), c.ground);
        // Under the thumbnail, past its reflection's fade and its caption.
        const QPoint underThumbnail = ViewPoint(view, QPointF(first.center().x(), first.bottom() + 40));
        // The thumbnail's lower edge is at y = 15 + 23 + 135 = 173, so this samples y = 213, still
        // above the next row's cell, which starts at 225.
        EXPECT_EQ(shown.pixelColor(underThumbnail), c.ground);
    }
}

// The handler runs while the first thumbnail is being destroyed and calls back into AddItem. An
// item accepted at that moment would outlast the clearing or upset the list being emptied, so the
// count must end at 0.
TEST(GalleryViewTest, AddItemDuringClearAddsNothing)
{
    GalleryView view;
    AddTiles(view, 2);
    QObject::connect(view.GetItem(0), &QObject::destroyed, &view, [&view] { AddTiles(view, 1); });
    view.Clear();
    EXPECT_EQ(view.GetItemCount(), 0);
}

// A gallery in the form's widget, shown at 800 x 600, with one thumbnail of each node type.
class ShownGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget is shown and its events are processed before any thumbnail is added, so that
        // the gallery has its final width when it places them. All three then fit in the first
        // row.
        ShowAt(widget_, { 800, 600 });
        widget_.SetImageHolder(&holder_);
        ASSERT_NE(widget_.GetView(), nullptr);
        QApplication::processEvents();
        widget_.AddItem(11, Tile(), "recovered", GalleryView::RecoveredDataNodeType, true, Background, CaptionColour);
        widget_.AddItem(12, Tile(), "video", 7, true, Background, CaptionColour);
        widget_.AddItem(13, Tile(), "picture", GalleryView::PictureNodeType, true, Background, CaptionColour);
    }

    GalleryView& View() { return *widget_.GetView(); }
    GraphicsItem& Item(int index) { return *View().GetItem(index); }
    // Gives the toolbar signals in the order they came, so that a comparison catches a repeated or
    // missing one as well as a wrong value.
    QStringList ToolbarStates() const
    {
        QStringList states;
        for (const auto& emission : toolbar_)
            states << (emission.at(0).toBool() ? "true" : "false");
        return states;
    }

    // Read by the holder at each load rather than copied into it, so a test can assign another
    // picture before it clicks. Members are destroyed in reverse order, so the bytes and the
    // holder outlive the widget that was given the holder's address.
    QByteArray picture_ = Png(100, 50);
    FakeHolder holder_ { [this](QByteArray* out) { out->append(picture_); } };
    GraphicsViewWidget widget_;
    QSignalSpy toolbar_ { &widget_, &GraphicsViewWidget::signalChangeToolbarButton };
};

// The clicks run in one sequence, so each check also shows what the previous click left alone. The
// second adds no toolbar signal, the third adds another "true", and the sum of 2 shows that the
// picture click sent neither of the other signals.
TEST_F(ShownGalleryTest, ClickOpensByNodeType)
{
    QSignalSpy recovered(&widget_, &GraphicsViewWidget::signalOpenFileWithRecoveryDataViewer);
    QSignalSpy openWith(&widget_, &GraphicsViewWidget::signalOpenFileWith);

    Click(View(), Item(0));
    ASSERT_EQ(recovered.count(), 1);
    EXPECT_EQ(recovered.at(0).at(0).toInt(), 11);
    EXPECT_EQ(ToolbarStates(), QStringList { "true" });
    EXPECT_FALSE(View().IsShowingFullSize());

    Click(View(), Item(1));
    ASSERT_EQ(openWith.count(), 1);
    EXPECT_EQ(openWith.at(0).at(0).toInt(), 12);
    EXPECT_EQ(ToolbarStates(), QStringList { "true" });

    Click(View(), Item(2));
    EXPECT_TRUE(View().IsShowingFullSize());
    EXPECT_EQ(holder_.ids, QList<int> { 13 });
    EXPECT_EQ(ToolbarStates(), (QStringList { "true", "true" }));
    EXPECT_EQ(recovered.count() + openWith.count(), 2);
    EXPECT_FALSE(Item(0).isVisible());
}

// The 2000 x 1000 picture is shrunk by 0.38 to 760 x 380. For the 100 x 50 one the same formula
// would give 7.6, but a picture is not enlarged, so it keeps its size. Both positions are centred
// and then moved 10 pixels left and up, giving (10, 100) and (340, 265).
TEST_F(ShownGalleryTest, PictureIsFittedIntoTheGalleryOrShownAtItsSizeCentred)
{
    const struct {
        QSize picture;
        QSizeF shown;
        QPointF position;
    } cases[] = {
        // s = min((800 - 40) / 2000, (600 - 50) / 1000) = 0.38
        { { 2000, 1000 }, { 760, 380 }, { 400 - 380 - 10, 300 - 190 - 10 } },
        { { 100, 50 }, { 100, 50 }, { 400 - 50 - 10, 300 - 25 - 10 } },
    };
    for (const auto& c : cases) {
        picture_ = Png(c.picture.width(), c.picture.height());
        Click(View(), Item(2));
        GraphicsItem* shown = View().GetShownItem();
        ASSERT_NE(shown, nullptr);
        // The pixmap keeps the loaded picture's size; the fitting shows up only in the bounding
        // rectangle in the scene.
        EXPECT_EQ(shown->GetPixmapSize(), c.picture);
        EXPECT_EQ(shown->sceneBoundingRect().size(), c.shown);
        EXPECT_EQ(shown->pos(), c.position);
        EXPECT_DOUBLE_EQ(shown->zValue(), 1.0);
        widget_.slotBackToThumbNails();
    }
}

// Each way starts from a fresh click on the picture. "Clear" has to stay last because it removes
// the thumbnails, and a way after it would find no Item(2) to click.
TEST_F(ShownGalleryTest, EveryWayBackReturnsToTheThumbnails)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "click on the picture", [this] { Click(View(), *View().GetShownItem()); } },
        { "Escape", [this] { QTest::keyClick(&View(), Qt::Key_Escape); } },
        { "Back to Thumbnails",
            [this] {
                // Must live until RightClick has returned, because the menu asks for its answer
                // during that call. "Back to Thumbnails" is listed here but hidden in the menu of
                // a thumbnail.
                ScopedMenuHandler pick([](QMenu& menu, const QPoint&) {
                    EXPECT_EQ(Entries(menu),
                        (QStringList {
                            "Open With...", "Back to Thumbnails", "Add to Bookmarks...", "Export...", "Export All..." }));
                    return ActionNamed(menu, "Back to Thumbnails");
                });
                GraphicsItem& shown = *View().GetShownItem();
                RightClick(View(), ViewPoint(View(), shown.sceneBoundingRect().center()));
            } },
        { "the widget's back signal", [this] { widget_.slotBackToThumbNails(); } },
        { "Clear", [this] { widget_.Clear(); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        Click(View(), Item(2));
        ASSERT_TRUE(View().IsShowingFullSize());
        // Drops the "true" sent when the picture opened, leaving just what the way back sends.
        toolbar_.clear();
        way.second();
        EXPECT_FALSE(View().IsShowingFullSize());
        EXPECT_EQ(View().GetShownItem(), nullptr);
        EXPECT_EQ(ToolbarStates(), QStringList { "false" });
        // After "Clear" the item count is 0, so this loop checks nothing for that way.
        for (int index = 0; index < View().GetItemCount(); ++index)
            EXPECT_TRUE(Item(index).isVisible());
        // The picture that was clicked is deleted once its handler has returned.
        QApplication::processEvents();
    }
}

// Whatever goes wrong, the gallery still opens, with a 256 x 256 picture in place of the wanted
// one. An exception from the holder must not leave the click handler; its text goes to the log.
TEST_F(ShownGalleryTest, PictureThatCannotBeShownShowsTheCorruptedPicture)
{
    const std::pair<const char*, std::function<void(QByteArray*)>> failures[] = {
        { "bytes that do not decode", [](QByteArray* out) { out->append("not a picture"); } },
        { "nothing to show", [](QByteArray*) {} },
        { "holder that throws", [](QByteArray*) -> void { throw std::runtime_error("Model was not set."); } },
    };
    TestLog log("PictureThatCannotBeShown");
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.first);
        FakeHolder holder(failure.second);
        // The widget keeps a pointer to a holder that lives for one pass of the loop, so another
        // has to be set before the next click; after the loop, null takes the last one's place.
        widget_.SetImageHolder(&holder);
        Click(View(), Item(2));
        ASSERT_NE(View().GetShownItem(), nullptr);
        EXPECT_EQ(View().GetShownItem()->GetPixmapSize(), QSize(256, 256));
        widget_.slotBackToThumbNails();
    }
    widget_.SetImageHolder(nullptr);
    Click(View(), Item(2));
    ASSERT_NE(View().GetShownItem(), nullptr);
    EXPECT_EQ(View().GetShownItem()->GetPixmapSize(), QSize(256, 256));
    // Two lines, because empty data fails in decoding just as the unreadable bytes do.
    EXPECT_EQ(log.CountLinesWith("does not decode"), 2u);
    EXPECT_EQ(log.CountLinesWith("Model was not set."), 1u);
    EXPECT_EQ(log.CountLinesWith("ImageHolder do not set."), 1u);
}

// Each entry is acted on once, from the menu's answer, whether or not the menu also triggers it (QMenu::exec does;
// a test's answer need not).
TEST_F(ShownGalleryTest, ThumbnailMenuSendsTheChosenRequestWithItsId)
{
    QSignalSpy exported(&widget_, &GraphicsViewWidget::signalExportItem);
    QSignalSpy exportedAll(&widget_, &GraphicsViewWidget::signalExportAll);
    QSignalSpy openWith(&widget_, &GraphicsViewWidget::signalOpenFileWith);
    QSignalSpy bookmarked(&widget_, &GraphicsViewWidget::signalAddToBookmarks);
    const struct {
        const char* entry;
        QSignalSpy* spy;
    } choices[] = { { "Export...", &exported }, { "Export All...", &exportedAll }, { "Open With...", &openWith },
        { "Add to Bookmarks...", &bookmarked } };
    View().SelectItem(2);
    for (const bool triggered : { true, false }) {
        for (const auto& choice : choices) {
            SCOPED_TRACE(std::string(choice.entry) + (triggered ? " triggered" : " answered only"));
            // Asking for exactly one signal after each choice shows that an entry both triggered
            // and returned as the answer is not carried out twice.
            choice.spy->clear();
            ScopedMenuHandler pick([&](QMenu& menu, const QPoint&) {
                EXPECT_EQ(Entries(menu), (QStringList { "Open With...", "Add to Bookmarks...", "Export...", "Export All..." }));
                QAction* action = ActionNamed(menu, choice.entry);
                if (triggered)
                    action->trigger();
                return action;
            });
            RightClick(View(), ViewPoint(View(), Item(2).sceneBoundingRect().center()));
            ASSERT_EQ(choice.spy->count(), 1);
            if (choice.spy != &exportedAll) {
                EXPECT_EQ(choice.spy->at(0).at(0).toInt(), 13);
            }
        }
        // Each spy was emptied just before its own entry was chosen, so four in all means that no
        // later choice also sent an earlier one's signal.
        EXPECT_EQ(exported.count() + exportedAll.count() + openWith.count() + bookmarked.count(), 4);
    }
    EXPECT_EQ(ToolbarStates(), QStringList {});
}

// With no thumbnail under the pointer, "Add to Bookmarks..." and "Export..." are disabled, while
// "Open With..." and "Export All..." stay enabled. The point 5 pixels inside the lower right
// corner is far from the single row of thumbnails.
TEST_F(ShownGalleryTest, RightClickOnEmptySpaceOffersOnlyExportAll)
{
    QSignalSpy exportedAll(&widget_, &GraphicsViewWidget::signalExportAll);
    ScopedMenuHandler pick([](QMenu& menu, const QPoint&) {
        EXPECT_EQ(Entries(menu), (QStringList { "Open With...", "-Add to Bookmarks...", "-Export...", "Export All..." }));
        return ActionNamed(menu, "Export All...");
    });
    RightClick(View(), QPoint(View().viewport()->width() - 5, View().viewport()->height() - 5));
    EXPECT_EQ(exportedAll.count(), 1);
}

// The caption and the reflection are scene items of their own, so they must open neither the
// thumbnail's menu nor the one for empty space.
TEST_F(ShownGalleryTest, RightClickOnACaptionOrAReflectionOpensNoMenu)
{
    int menus = 0;
    ScopedMenuHandler count([&menus](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    const GraphicsItem& item = Item(2);
    const QRectF caption = item.GetCaptionItem()->sceneBoundingRect();
    const QRectF reflection = item.GetReflection()->sceneBoundingRect();
    // The caption's top overlaps the picture by a few pixels; this makes sure that the point near
    // its bottom edge lies outside the picture, where a menu would be expected.
    ASSERT_FALSE(item.sceneBoundingRect().contains(QPointF(caption.center().x(), caption.bottom() - 2)));
    RightClick(View(), ViewPoint(View(), QPointF(caption.center().x(), caption.bottom() - 2)));
    RightClick(View(), ViewPoint(View(), QPointF(reflection.center().x(), reflection.bottom() - 5)));
    EXPECT_EQ(menus, 0);
}

// The shortcut's action is triggered directly, so the result does not depend on keyboard focus.
// Without a hovered thumbnail there is no id to send, and nothing is emitted.
TEST_F(ShownGalleryTest, AddToBookmarksNeedsAHoveredThumbnail)
{
    QSignalSpy bookmarked(&widget_, &GraphicsViewWidget::signalAddToBookmarks);
    QAction* shortcut = nullptr;
    for (QAction* action : View().actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL + Qt::Key_B))
            shortcut = action;
    }
    ASSERT_NE(shortcut, nullptr);
    shortcut->trigger();
    EXPECT_EQ(bookmarked.count(), 0);
    View().SelectItem(1);
    EXPECT_EQ(View().GetHoveredItem(), &Item(1));
    shortcut->trigger();
    ASSERT_EQ(bookmarked.count(), 1);
    EXPECT_EQ(bookmarked.at(0).at(0).toInt(), 12);
}

// The bookmark dialog opens over the gallery: while it is open the chosen thumbnail rests at its size, so that no
// part of it shows past the dialog's edge; afterwards it is grown again, still the chosen one. By the menu and by
// the shortcut.
TEST_F(ShownGalleryTest, TheChosenThumbnailRestsWhileTheBookmarkDialogIsOpen)
{
    // Measured before anything is hovered. The two limits below, more than 1 pixel above this
    // width and less than 0.5 from it, do not overlap, so no size counts as both grown and
    // resting.
    const double restingWidth = Item(1).sceneBoundingRect().width();
    const auto grown = [this, restingWidth] { return Item(1).sceneBoundingRect().width() > restingWidth + 1; };
    const auto resting = [this, restingWidth] { return qAbs(Item(1).sceneBoundingRect().width() - restingWidth) < 0.5; };
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        { "the menu",
            [this] {
                ScopedMenuHandler pick([](QMenu& menu, const QPoint&) { return ActionNamed(menu, "Add to Bookmarks..."); });
                RightClick(View(), ViewPoint(View(), Item(1).sceneBoundingRect().center()));
            } },
        { "the shortcut",
            [this] {
                for (QAction* action : View().actions()) {
                    if (action->shortcut() == QKeySequence(Qt::CTRL + Qt::Key_B))
                        action->trigger();
                }
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        View().SelectItem(1);
        ASSERT_TRUE(QTest::qWaitFor(grown, 5000));
        bool restedWhileOpen = false;
        // As the view's dialog runs: its own event loop, until the thumbnail has come to rest or the wait ends.
        const QMetaObject::Connection dialog = QObject::connect(&widget_, &GraphicsViewWidget::signalAddToBookmarks, &widget_,
            [&restedWhileOpen, &resting] { restedWhileOpen = QTest::qWaitFor(resting, 5000); });
        way.ask();
        // The connection refers to this pass's restedWhileOpen, so it has to go before the
        // variable does. The slot runs inside the emission, so way.ask() has returned only after
        // the wait for rest ended.
        QObject::disconnect(dialog);
        EXPECT_TRUE(restedWhileOpen);
        EXPECT_EQ(View().GetHoveredItem(), &Item(1));
        EXPECT_TRUE(QTest::qWaitFor(grown, 5000)) << "grown again once the dialog has closed";
    }
}

// Choosing another thumbnail ends the hover of the first, whose reflection returns. -1 and 3 lie
// just outside the valid indexes 0 to 2 and leave the hover where it was.
TEST_F(ShownGalleryTest, SelectItemMovesTheHoverAndIgnoresOtherIndexes)
{
    View().SelectItem(0);
    View().SelectItem(2);
    EXPECT_EQ(View().GetHoveredItem(), &Item(2));
    EXPECT_DOUBLE_EQ(Item(2).zValue(), 1.0);
    EXPECT_FALSE(Item(2).GetReflection()->isVisible());
    EXPECT_TRUE(Item(0).GetReflection()->isVisible());
    for (int index : { -1, 3 })
        View().SelectItem(index);
    EXPECT_EQ(View().GetHoveredItem(), &Item(2));
}

// The examiner turns to the next page after looking at a picture far down this one: the thumbnail of the old page
// that was shown full size or right-clicked names no thumbnail of the new one, so the new page, laid out again when
// the gallery's size changes, opens at its top.
TEST_F(ShownGalleryTest, ANewPageOpensAtItsTopWhateverThePreviousPageShowed)
{
    constexpr int FarDown = 20;
    const std::pair<const char*, std::function<void(GraphicsItem&)>> ways[] = {
        { "shown full size and back",
            [this](GraphicsItem& item) {
                Click(View(), item);
                ASSERT_TRUE(View().IsShowingFullSize());
                widget_.slotBackToThumbNails();
            } },
        { "right-clicked, menu closed",
            [this](GraphicsItem& item) {
                ScopedMenuHandler close([](QMenu&, const QPoint&) { return nullptr; });
                RightClick(View(), ViewPoint(View(), item.sceneBoundingRect().center()));
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        widget_.Clear();
        // Thirty tiles in 3 columns make 10 rows, far higher than the view. Index 20 is in row 6,
        // at y = 15 + 6 * 210 = 1275, so centring on it has to scroll.
        AddTiles(View(), 30);
        View().centerOn(&Item(FarDown));
        ASSERT_GT(View().verticalScrollBar()->value(), 0) << "the examiner scrolled down the old page";
        way.second(Item(FarDown));

        widget_.Clear();
        AddTiles(View(), 30);
        // Each change of height makes the gallery lay out again, which is when a remembered
        // thumbnail could pull the view down. The second one also restores the size for the next
        // way.
        ResizeTo(View(), View().size() - QSize(0, 40));
        EXPECT_EQ(View().verticalScrollBar()->value(), 0);
        ResizeTo(View(), View().size() + QSize(0, 40));
        EXPECT_EQ(View().verticalScrollBar()->value(), 0);
    }
}

// Aimed at the second thumbnail because a single click there sends signalOpenFileWith, so a double
// click treated as a click would show in the spy.
TEST_F(ShownGalleryTest, DoubleClickIsSwallowed)
{
    QSignalSpy openWith(&widget_, &GraphicsViewWidget::signalOpenFileWith);
    const QPoint point = ViewPoint(View(), Item(1).sceneBoundingRect().center());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, point, View().viewport()->mapToGlobal(point), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View().viewport(), &doubleClick);
    EXPECT_EQ(openWith.count(), 0);
    EXPECT_TRUE(doubleClick.isAccepted());
}

} // namespace
