/*
 * Pins down the layout, life cycle and mouse behaviour of the device row, first on DevicesView
 * alone and then through DevicesViewWidget, which creates its view with the first device. The
 * fixture puts a view in a parent 800 pixels wide, so expected positions follow from a centre at x
 * = 400 and cells of 180 pixels. Devices are addressed by their index in the row, and removing or
 * clearing changes what later indexes mean. Hover and click tests also need the event loop to run,
 * or the window to be exposed.
 */
#include "controls/DevicesView.h"
#include "controls/DeviceItem.h"
#include "controls/DevicesViewWidget.h"
#include "controls/MainTreeView.h"
#include "tests/support/StyleSheetCheck.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Controls::DeviceItem;
using Controls::DevicesView;

// The first colour goes to the hint text and the second to the captions; they differ so that a
// mix-up shows.
const DevicesViewColors Colours { QColor(10, 20, 30), QColor(200, 100, 50) };

QPixmap Picture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::darkCyan);
    return picture;
}

QString Path(int i)
{
    // Counts from the letter b, so Path(0) is /dev/sdb and Path(2) is /dev/sdd.
    return QStringLiteral("/dev/sd%1").arg(QChar('b' + i));
}

// A view inside a parent 800 pixels wide, whose width centres the row.
class DevicesViewTest : public ::testing::Test {
protected:
    DevicesViewTest()
    {
        // The width has to be set before devices are added, since the row is centred on the
        // parent: one cell starts at 400 - 90 = 310.
        parent.resize(800, 400);
        // The parent owns the view and deletes it when the fixture goes, so no test may delete it.
        view = new DevicesView(Colours, &parent);
    }

    void AddDevices(int count)
    {
        // Works only on an empty view, because the index returned for each device has to equal the
        // loop counter. A failed ASSERT leaves this helper but not the test that called it.
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(view->AddDevice(Picture(64, 64), QStringLiteral("Device %1").arg(i), Path(i), 3), i);
    }

    std::vector<QPoint> Positions() const
    {
        std::vector<QPoint> positions;
        for (const DeviceItem* item : view->Items())
            positions.push_back(item->pos().toPoint());
        return positions;
    }

    QWidget parent;
    DevicesView* view;
};

// A row of n cells starts at 400 - 90 * n, so three cells start at 130 and five at -50. The scene
// is 50 + 180 * (n + 1) pixels wide: 410 for one device and 770 for three.
TEST_F(DevicesViewTest, RowIsCentredOnTheParentAndTheSceneGrowsForOneMoreCell)
{
    struct Case {
        int count;
        std::vector<QPoint> positions;
        qreal sceneWidth;
    };
    const Case cases[] = {
        { 1, { { 310, 35 } }, 410 },
        { 2, { { 220, 35 }, { 400, 35 } }, 590 },
        { 3, { { 130, 35 }, { 310, 35 }, { 490, 35 } }, 770 },
        // A row wider than the parent starts left of it.
        { 5, { { -50, 35 }, { 130, 35 }, { 310, 35 }, { 490, 35 }, { 670, 35 } }, 1130 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case starts from an empty row, as AddDevices requires; the wider scene of an
        // earlier case must not carry over either.
        view->Clear();
        AddDevices(c.count);
        EXPECT_EQ(Positions(), c.positions);
        EXPECT_EQ(view->scene()->width(), c.sceneWidth);
        EXPECT_EQ(view->scene()->height(), view->height());
    }
}

TEST_F(DevicesViewTest, RemovingReindexesAndLaysOutAgainWithoutShrinkingTheScene)
{
    AddDevices(3);
    view->RemoveDevice(0);
    EXPECT_EQ(view->GetDevices(), (QVector<QVariant> { Path(1), Path(2) }));
    // The two devices left move to the places a fresh row of two would have, 400 - 180 = 220 and
    // 400.
    EXPECT_EQ(Positions(), (std::vector<QPoint> { { 220, 35 }, { 400, 35 } }));
    // This is still the width for three devices; a row of two built from nothing would give 590.
    EXPECT_EQ(view->scene()->width(), 770);
    // The 1 is the hint text, and each of the two devices left accounts for an icon and its
    // caption.
    EXPECT_EQ(view->scene()->items().size(), 1 + 2 * 2) << "the removed icon took its caption with it";
}

TEST_F(DevicesViewTest, RemovingAnIndexOutsideTheRowChangesNothing)
{
    AddDevices(2);
    // One below the range, the first index past the end, and one far beyond it.
    for (int index : { -1, 2, 7 }) {
        SCOPED_TRACE(index);
        view->RemoveDevice(index);
        EXPECT_EQ(view->GetDevices(), (QVector<QVariant> { Path(0), Path(1) }));
        EXPECT_EQ(Positions(), (std::vector<QPoint> { { 220, 35 }, { 400, 35 } }));
    }
}

TEST_F(DevicesViewTest, ResizeWidensTheSceneToTheRowAndKeepsItsNegativeStart)
{
    AddDevices(5);
    parent.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so without an exposed
    // window the resize below would not reach the view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    view->resize(500, 200);
    // The view handles its viewport's resizes: the row's 900 pixels are wider than the viewport.
    EXPECT_EQ(view->scene()->sceneRect(), QRectF(0, 0, 900, view->viewport()->height()));
    // The row stays centred on the parent, which is still 800 wide, and not on the narrowed view.
    // The first cell therefore keeps its place left of the scene's origin.
    EXPECT_EQ(Positions().front(), QPoint(-50, 35));
    const QGraphicsTextItem* hint = view->HintText();
    // The hint follows the new scene width: its centre lies at 900 / 2 = 450.
    EXPECT_DOUBLE_EQ(hint->x(), 450 - hint->boundingRect().width() / 2);
}

// The hint exists before any device is added. Clear deletes it and a later AddDevice does not
// bring it back, so callers must be ready for a null HintText after a Clear.
TEST_F(DevicesViewTest, HintTextIsCentredUnderTheIconsUntilClearRemovesItForGood)
{
    const QGraphicsTextItem* hint = view->HintText();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->toPlainText(), QStringLiteral("If your device is not displayed, wait a bit and then try to reconnect it."));
    EXPECT_EQ(hint->defaultTextColor(), Colours.first);
    EXPECT_EQ(hint->zValue(), 0.1);
    EXPECT_DOUBLE_EQ(hint->x(), view->scene()->width() / 2 - hint->boundingRect().width() / 2);
    EXPECT_EQ(hint->y(), 0);

    AddDevices(2);
    view->Clear();
    EXPECT_EQ(view->HintText(), nullptr);
    EXPECT_TRUE(view->scene()->items().isEmpty());
    EXPECT_TRUE(view->GetDevices().isEmpty());

    EXPECT_EQ(view->AddDevice(Picture(10, 10), QStringLiteral("Again"), Path(0), 3), 0);
    // The row is laid out from the start again: the first device after a Clear gets index 0 and
    // the single-cell position.
    EXPECT_EQ(Positions(), (std::vector<QPoint> { { 310, 35 } }));
    EXPECT_EQ(view->HintText(), nullptr);
}

TEST_F(DevicesViewTest, ClearLogsItsStepsInOrder)
{
    TestLog log("devices_view_clear");
    AddDevices(2);
    view->RemoveDevice(1);
    view->Clear();
    std::vector<std::string> steps;
    // Keeps the lines that start with a step's name. The method traces end in [BEGIN] but start
    // with Controls::, so they drop out here and are counted separately below.
    for (const std::string& line : log.Lines())
        if (line.find("Begin ") == 0 || line.find("End ") == 0)
            steps.push_back(line);
    EXPECT_EQ(steps,
        (std::vector<std::string> { "Begin deleting items.", "Begin deleting WaitLabel.", "Begin Scene Clear.",
            "Begin Graphic Items clear.", "End Graphic Items clear." }));
    EXPECT_EQ(log.Count("Controls::DevicesView::AddDevice [BEGIN]"), 2u);
    EXPECT_EQ(log.Count("Controls::DevicesView::RemoveDevice [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("Controls::DevicesView::Clear [BEGIN]"), 1u);
    // One destructor trace comes from RemoveDevice and one from Clear, so each item is destroyed
    // exactly once.
    EXPECT_EQ(log.Count("Controls::DeviceItem::~DeviceItem [BEGIN]"), 2u);
}

TEST_F(DevicesViewTest, AddingWhileClearRunsIsRefused)
{
    AddDevices(1);
    std::vector<int> answers;
    // QObject emits destroyed from its destructor, so this lambda runs in the middle of Clear and
    // calls back into the view. By then the DeviceItem part of the object is gone, so a handler
    // here must not use the item.
    QObject::connect(view->Items().front(), &QObject::destroyed,
        [&] { answers.push_back(view->AddDevice(Picture(10, 10), QStringLiteral("Late"), Path(5), 3)); });
    view->Clear();
    // The single -1 shows both that the handler ran once and that the view refused the device. An
    // accepted one would have been added to a row that is being torn down.
    EXPECT_EQ(answers, std::vector<int> { -1 });
    EXPECT_TRUE(view->GetDevices().isEmpty());
    EXPECT_TRUE(view->scene()->items().isEmpty());
}

// Measures the caption in a second item with the same font and no text width set, so the text is
// not wrapped. The caption's own bounding rectangle would not do, because its text width is fixed
// at 180.
qreal NaturalWidth(const QGraphicsTextItem& caption)
{
    QGraphicsTextItem unwrapped(caption.toPlainText());
    unwrapped.setFont(caption.font());
    return unwrapped.boundingRect().width();
}

TEST_F(DevicesViewTest, PicturesAreStretchedToTheCellAndCaptionsCentredUnderIt)
{
    struct Case {
        QSize picture;
        QString caption;
    };
    const Case cases[] = {
        { { 64, 64 }, QStringLiteral("Phone") },
        { { 400, 100 }, QStringLiteral("A SIM-card reader with a name far longer than one cell can hold") },
        { { 20, 300 }, QStringLiteral("<b>not</b> markup") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        view->Clear();
        view->AddDevice(Picture(c.picture.width(), c.picture.height()), c.caption, Path(0), 3);
        const DeviceItem* item = view->Items().front();
        // The rectangle is the same for 64 x 64, 400 x 100 and 20 x 300, so the picture's
        // proportions are not kept.
        EXPECT_EQ(item->sceneBoundingRect(), QRectF(310, 35, 180, 180));
        EXPECT_EQ(item->zValue(), 0.5);

        const QGraphicsTextItem* caption = item->Caption();
        // Angle brackets have to survive as typed: a caption taken as HTML would come back here as
        // "not markup".
        EXPECT_EQ(caption->toPlainText(), c.caption);
        EXPECT_EQ(caption->defaultTextColor(), Colours.second);
        EXPECT_EQ(caption->font().family(), QStringLiteral("Trebuchet MS"));
        EXPECT_EQ(caption->font().pointSize(), 11);
        EXPECT_EQ(caption->textWidth(), 180);
        EXPECT_EQ(caption->zValue(), 0.2);
        const qreal width = std::min<qreal>(NaturalWidth(*caption), 180);
        // The text sits at the left edge of a 180-pixel item, so the item itself is moved to
        // centre it. A caption 60 pixels wide starts at 400 - 30 = 370; one wider than the cell
        // counts as 180 and starts at 310, where it wraps.
        EXPECT_DOUBLE_EQ(caption->x(), 310 + 90 - width / 2);
        EXPECT_EQ(caption->y(), 35 + 180 + 12);
    }
}

// A null pixmap has no size to scale from, yet the device still takes index 0 and can be removed
// like the others.
TEST_F(DevicesViewTest, EmptyPictureGivesAnItemOfNoSize)
{
    EXPECT_EQ(view->AddDevice(QPixmap(), QString(), QVariant(), 0), 0);
    const DeviceItem* item = view->Items().front();
    EXPECT_TRUE(item->sceneBoundingRect().isEmpty());
    view->RemoveDevice(0);
    EXPECT_TRUE(view->Items().isEmpty());
}

TEST_F(DevicesViewTest, FrameGrowsTheFittedPictureAboutItsCentre)
{
    AddDevices(1);
    DeviceItem* item = view->Items().front();
    // The middle of the single cell: 310 + 90 across and 35 + 90 down.
    const QPointF centre(400, 125);
    // Frame 300 gives 180 * (1 + 300 / 1800) = 210 pixels. It comes twice to show that a frame
    // sets the size outright instead of adding to the last one, and 90 and 0 show that it can
    // shrink back, to 189 and 180.
    for (int frame : { 300, 300, 90, 0 }) {
        SCOPED_TRACE(frame);
        item->setFrame(frame);
        const QRectF bounds = item->sceneBoundingRect();
        EXPECT_NEAR(bounds.width(), 180 * (1 + frame / 1800.0), 1e-9);
        EXPECT_NEAR(bounds.height(), 180 * (1 + frame / 1800.0), 1e-9);
        EXPECT_NEAR(bounds.center().x(), centre.x(), 1e-9);
        EXPECT_NEAR(bounds.center().y(), centre.y(), 1e-9);
    }
}

TEST_F(DevicesViewTest, HoverRaisesAtOnceAndLowersWhenTheAnimationEnds)
{
    AddDevices(1);
    DeviceItem* item = view->Items().front();
    // The item rises to 1.0 at once, above the 0.5 of its neighbours, so that the growing icon is
    // not covered by them.
    item->HoverEnter();
    EXPECT_EQ(item->zValue(), 1.0);
    EXPECT_EQ(view->HoveredItem(), item);
    item->HoverLeave();
    EXPECT_EQ(item->zValue(), 1.0) << "the lower value waits for the animation's end";
    // qWaitFor runs the event loop, which the animation needs to advance; a plain sleep would
    // leave the item raised.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->zValue() == 0.5; }, 5000));
    EXPECT_NEAR(item->sceneBoundingRect().width(), 180, 1e-9);
}

// Until the first AddDevice the widget has no view and no layout, so its other operations have to
// accept a null view.
TEST(DevicesViewWidgetTest, WithoutAViewOperationsDoNothing)
{
    DevicesViewWidget widget;
    widget.RemoveDevice(0);
    widget.Clear();
    EXPECT_TRUE(widget.GetDevices().isEmpty());
    EXPECT_EQ(widget.View(), nullptr);
    EXPECT_EQ(widget.layout(), nullptr);
}

TEST(DevicesViewWidgetTest, FirstDeviceCreatesTheViewWithTheColoursAndTheWidgetsSheet)
{
    DevicesViewWidget widget;
    // Colours and sheet are set while there is no view yet; the widget has to keep them and pass
    // them on when the first device creates it.
    widget.SetColors(Colours);
    widget.setStyleSheet(QStringLiteral("background-color: rgb(1, 2, 3);"));
    widget.AddDevice(Picture(10, 10), QStringLiteral("Phone"), Path(0), 3);
    widget.AddDevice(Picture(10, 10), QStringLiteral("Card"), Path(1), 37);
    DevicesView* view = widget.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), &widget);
    ASSERT_NE(widget.layout(), nullptr);
    EXPECT_EQ(widget.layout()->indexOf(view), 0);
    EXPECT_EQ(view->styleSheet(), widget.styleSheet());
    EXPECT_EQ(view->HintText()->defaultTextColor(), Colours.first);
    EXPECT_EQ(view->Items().back()->Caption()->defaultTextColor(), Colours.second);
    EXPECT_EQ(view->Items().back()->PluginId(), 37);
    EXPECT_EQ(widget.GetDevices(), (QVector<QVariant> { Path(0), Path(1) }));
    widget.RemoveDevice(0);
    EXPECT_EQ(widget.GetDevices(), QVector<QVariant> { Path(1) });
    widget.Clear();
    EXPECT_TRUE(widget.GetDevices().isEmpty());
}

TEST(DevicesViewWidgetTest, ClickAndDoubleClickReachTheWidgetWithTheDevice)
{
    DevicesViewWidget widget;
    widget.resize(800, 400);
    widget.AddDevice(Picture(10, 10), QStringLiteral("Phone"), Path(0), 3);
    widget.AddDevice(Picture(10, 10), QStringLiteral("Card"), Path(1), 37);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    DevicesView* view = widget.View();
    QSignalSpy selected(&widget, &DevicesViewWidget::signalItemSelected);
    // Mouse events go to the viewport, so the icon's centre in the scene has to be turned into
    // viewport coordinates first.
    const QPoint second = view->mapFromScene(view->Items()[1]->sceneBoundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    ASSERT_EQ(selected.size(), 1);
    // The event is built by hand so that a lone double-click arrives; QTest::mouseDClick would
    // send presses and releases as well and raise the count.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, second, view->viewport()->mapToGlobal(second), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &doubleClick);
    // Qt's own double-click handling of an item runs its press handling too, so the device comes twice more.
    ASSERT_EQ(selected.size(), 3);
    for (const QList<QVariant>& arguments : selected)
        EXPECT_EQ(arguments.at(0), QVariant(Path(1)));
}

// Qt drops the whole of a sheet it cannot parse, and with it the list's look.
TEST(ControlsStyleSheetTest, TheDeviceListsAndTheTreesSheetsParse)
{
    DevicesViewWidget widget;
    // Without a parent the view is owned by this scope, unlike the one in the fixture.
    const DevicesView view(Colours, nullptr);
    const Controls::MainTreeView tree(nullptr);
    EXPECT_EQ(StyleSheetWarnings(widget.styleSheet()), QStringList());
    EXPECT_EQ(StyleSheetWarnings(view.styleSheet()), QStringList());
    EXPECT_EQ(StyleSheetWarnings(tree.styleSheet()), QStringList());
}

} // namespace
