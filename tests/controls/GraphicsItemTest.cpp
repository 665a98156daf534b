/*
 * Checks one gallery item by itself: a picture with a caption and a reflection that exist as
 * separate scene items and have to follow it. PlacedItem puts the item into a shown gallery's
 * scene at (100, 200), and the expected positions are worked out from that point. The tests cover
 * the thumbnail's size and stacking order, the growing and shrinking on hover, the clicks and menu
 * requests passed on as signals, and the clearing of the attached items. The hover test waits in
 * an event loop because the animation needs time to run.
 */
#include "controls/GraphicsItem.h"
#include "controls/GalleryView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <cmath>
#include <memory>

using Controls::GraphicsItem;

namespace {

// White adds equally to every colour channel, so blending a reflection into it does not change
// which channel is strongest.
const QColor Background(255, 255, 255);
const QColor CaptionColour(5, 5, 5);

QPixmap Picture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::red);
    return picture;
}

// An item placed in a shown gallery's scene, as the gallery places its thumbnails.
struct PlacedItem {
    PlacedItem(const QPixmap& picture, const QString& caption, bool clickable = true, bool thumbnail = true)
    {
        // The view is declared before the item, so the item is destroyed first. Deleting it takes
        // it out of the scene, which would otherwise delete it a second time.
        view.resize(800, 600);
        view.show();
        item = std::make_unique<GraphicsItem>(7, picture, caption, thumbnail, clickable, &view, Background, CaptionColour);
        view.scene()->addItem(item.get());
        item->setPos(100, 200);
    }

    QPoint ViewPoint(const QPointF& scenePoint) const { return view.mapFromScene(scenePoint); }

    Controls::GalleryView view;
    std::unique_ptr<GraphicsItem> item;
};

struct ThumbnailCase {
    QSize picture;
    QSize display;
    int fade;
};

TEST(GraphicsItemTest, ThumbnailShowsThreeQuartersWithCaptionAboveAReflectionThatFades)
{
    for (const ThumbnailCase& c : { ThumbnailCase { { 160, 120 }, { 120, 90 }, 18 }, ThumbnailCase { { 80, 60 }, { 60, 45 }, 9 },
             ThumbnailCase { { 101, 61 }, { 75, 45 }, 9 } }) {
        SCOPED_TRACE(c.picture.height());
        PlacedItem placed(Picture(c.picture.width(), c.picture.height()), "IMG_0001.JPG");
        GraphicsItem& item = *placed.item;
        EXPECT_EQ(item.GetSize(), c.display);
        EXPECT_EQ(item.GetPixmapSize(), c.picture);
        EXPECT_EQ(item.sceneBoundingRect().size().toSize(), c.display);

        const QGraphicsTextItem& caption = *item.GetCaptionItem();
        // The caption starts 3 pixels above the picture's lower edge, at 200 + 90 - 3 = 287 in the
        // first case, and the reflection 1 pixel below that edge, at 291.
        EXPECT_EQ(caption.y(), 200 + c.display.height() - 3);
        // Wrapped at 240 pixels, the text itself is as wide as the document's ideal width.
        EXPECT_EQ(caption.textWidth(), 240);
        EXPECT_NEAR(caption.x() + caption.document()->idealWidth() / 2, 100 + c.display.width() / 2, 1.0);
        EXPECT_EQ(caption.font().family(), QStringLiteral("Trebuchet MS"));
        EXPECT_EQ(caption.font().pointSize(), 8);
        EXPECT_EQ(caption.defaultTextColor(), CaptionColour);

        const QGraphicsPixmapItem& reflection = *item.GetReflection();
        EXPECT_EQ(reflection.pos(), QPointF(100, 200 + c.display.height() + 1));
        const QImage image = reflection.pixmap().toImage();
        ASSERT_EQ(image.height(), c.display.height());
        // The picture shows through above the fade's end, the background from there on.
        EXPECT_NE(image.pixelColor(5, 0).rgb(), Background.rgb());
        EXPECT_NE(image.pixelColor(5, c.fade - 2).rgb(), Background.rgb());
        EXPECT_EQ(image.pixelColor(5, c.fade).rgb(), Background.rgb());
        EXPECT_EQ(image.pixelColor(5, image.height() - 1).rgb(), Background.rgb());

        // The picture lies over its caption, and the caption over the reflection. A hovered
        // picture rises to 1.0, above its resting neighbours at 0.5.
        EXPECT_DOUBLE_EQ(reflection.zValue(), 0.1);
        EXPECT_DOUBLE_EQ(caption.zValue(), 0.2);
        EXPECT_DOUBLE_EQ(item.zValue(), 0.5);
    }
}

// The green strip is at the picture's bottom, so a mirrored reflection has it on top. The channels
// are compared, not matched to pure green, because the fade mixes in the background.
TEST(GraphicsItemTest, ReflectionMirrorsThePicturesLowerEdge)
{
    QPixmap picture(160, 120);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 110, 160, 10, Qt::green);
    PlacedItem placed(picture, QString());
    const QColor top = placed.item->GetReflection()->pixmap().toImage().pixelColor(5, 0);
    EXPECT_GT(top.green(), top.blue());
}

// Thirty characters stay as they are, and a thirty-first is replaced by "...". GetCaption still
// returns the full text, and markup appears as typed.
TEST(GraphicsItemTest, CaptionIsCutAfterThirtyCharactersAndShownAsPlainText)
{
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const struct {
        QString caption;
        QString shown;
    } cases[] = { { thirty, thirty }, { thirty + "4", thirty + "..." }, { "<b>a&amp;b</b>", "<b>a&amp;b</b>" }, { "", "" } };
    for (const auto& c : cases) {
        PlacedItem placed(Picture(160, 120), c.caption);
        EXPECT_EQ(placed.item->GetCaptionItem()->toPlainText(), c.shown);
        EXPECT_EQ(placed.item->GetCaption(), c.caption);
    }
}

TEST(GraphicsItemTest, CaptionAndReflectionFollowThePictureAndItsVisibility)
{
    PlacedItem placed(Picture(160, 120), "name");
    GraphicsItem& item = *placed.item;
    // Measured, not computed, because the caption's horizontal place depends on the width of its
    // text in the font used.
    const qreal captionOffset = item.GetCaptionItem()->x() - item.x();
    item.setPos(300, 50);
    EXPECT_EQ(item.GetCaptionItem()->pos(), QPointF(300 + captionOffset, 50 + 87));
    EXPECT_EQ(item.GetReflection()->pos(), QPointF(300, 50 + 91));
    item.hide();
    EXPECT_FALSE(item.GetCaptionItem()->isVisible());
    EXPECT_FALSE(item.GetReflection()->isVisible());
    item.show();
    EXPECT_TRUE(item.GetCaptionItem()->isVisible());
    EXPECT_TRUE(item.GetReflection()->isVisible());
}

TEST(GraphicsItemTest, HoverGrowsTheThumbnailAboutItsCentreAndLeavingShrinksItBack)
{
    PlacedItem placed(Picture(160, 120), "name");
    GraphicsItem& item = *placed.item;
    QSignalSpy hovered(&item, &GraphicsItem::howerEnter);
    const QPointF centre = item.sceneBoundingRect().center();

    item.HoverEnter();
    EXPECT_EQ(hovered.count(), 1);
    EXPECT_DOUBLE_EQ(item.zValue(), 1.0);
    EXPECT_FALSE(item.GetReflection()->isVisible());
    // At frame 150 the scale is 1 + 150 / 430, about 1.349, so 120 x 90 grows to about 161.9 x
    // 121.4.
    const qreal grown = 120 * (1 + 150 / 430.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(item.sceneBoundingRect().width() - grown) < 0.01; }, 2000));
    EXPECT_NEAR(item.sceneBoundingRect().height(), 90 * (1 + 150 / 430.0), 0.01);
    EXPECT_NEAR(item.sceneBoundingRect().center().x(), centre.x(), 0.01);
    EXPECT_NEAR(item.sceneBoundingRect().center().y(), centre.y(), 0.01);

    item.HoverLeave();
    EXPECT_TRUE(item.GetReflection()->isVisible());
    // The reflection is back at once, but the item stays on top until it has shrunk. The drop to
    // 0.5 marks the animation's end, so the wait below watches for it before the size is checked.
    EXPECT_DOUBLE_EQ(item.zValue(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.zValue() == 0.5; }, 2000));
    EXPECT_EQ(item.sceneBoundingRect().size(), QSizeF(120, 90));
}

// Frame 43 must give 120 * 1.1 = 132. If scales built up from frame to frame, it would follow
// frame 150 with about 178, and frame 0 would not return to 120.
TEST(GraphicsItemTest, EveryFrameStartsAgainFromTheDisplaySize)
{
    PlacedItem placed(Picture(160, 120), "name");
    GraphicsItem& item = *placed.item;
    for (int frame : { 150, 43, 0 }) {
        item.setFrame(frame);
        EXPECT_NEAR(item.sceneBoundingRect().width(), 120 * (1 + frame / 430.0), 0.001) << frame;
    }
}

TEST(GraphicsItemTest, LeftClickOpensAClickableItemAndRightClickAsksOnlyForTheMenu)
{
    for (bool clickable : { true, false }) {
        PlacedItem placed(Picture(160, 120), "name", clickable);
        GraphicsItem& item = *placed.item;
        QSignalSpy shown(&item, &GraphicsItem::showItem);
        QSignalSpy menu(&item, &GraphicsItem::contextMenuShow);
        const QPoint point = placed.ViewPoint(item.sceneBoundingRect().center());

        // A right press and release sends no menu request, so the single menu signal counted below
        // comes from the request sent next. It is expected from the item that is not clickable
        // too.
        QTest::mouseClick(placed.view.viewport(), Qt::RightButton, {}, point);
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, placed.view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(placed.view.viewport(), &request);
        EXPECT_EQ(shown.count(), 0);
        ASSERT_EQ(menu.count(), 1);
        EXPECT_EQ(menu.at(0).at(0).value<GraphicsItem*>(), &item);
        EXPECT_EQ(menu.at(0).at(1).toPoint(), placed.view.viewport()->mapToGlobal(point));

        QTest::mouseClick(placed.view.viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(shown.count(), clickable ? 1 : 0) << clickable;
    }
}

TEST(GraphicsItemTest, EmptyThumbnailHasNoSize)
{
    PlacedItem placed(QPixmap(), QString(), false);
    EXPECT_EQ(placed.item->GetSize(), QSize(0, 0));
    EXPECT_TRUE(placed.item->GetReflection()->pixmap().isNull());
    // Half way through the growth, a size of zero must still give an empty rectangle.
    placed.item->setFrame(75);
    EXPECT_TRUE(placed.item->sceneBoundingRect().isEmpty());
}

// With the thumbnail flag off, the three-quarter scale is not applied, and the picture starts
// without any transform.
TEST(GraphicsItemTest, FullSizePictureKeepsItsSizeAndDoesNotAnimate)
{
    PlacedItem placed(Picture(640, 480), QString(), true, false);
    GraphicsItem& item = *placed.item;
    EXPECT_EQ(item.GetSize(), QSize(640, 480));
    EXPECT_TRUE(item.transform().isIdentity());
    EXPECT_EQ(item.sceneBoundingRect().size(), QSizeF(640, 480));
}

TEST(GraphicsItemTest, ClearDeletesCaptionAndReflection)
{
    PlacedItem placed(Picture(160, 120), "name");
    const int before = placed.view.scene()->items().size();
    // Removes the two attached items and leaves the picture in the scene. The getters must return
    // null afterwards, not pointers to deleted items.
    placed.item->Clear();
    EXPECT_EQ(placed.item->GetCaptionItem(), nullptr);
    EXPECT_EQ(placed.item->GetReflection(), nullptr);
    EXPECT_EQ(placed.view.scene()->items().size(), before - 2);
}

} // namespace
