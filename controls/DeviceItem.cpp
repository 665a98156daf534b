/*
 * Draws one device as a picture fitted to its cell and keeps a separate caption item in step with
 * it. Hovering runs a time line forwards or backwards; each frame refits the picture and enlarges
 * it, while the stacking depth changes at the start of growth and at the end of shrinking. Moves
 * and visibility changes reach the caption through itemChange. A press or double click starts the
 * shrinking and then emits showItem.
 */
#include "controls/DeviceItem.h"

#include "controls/DevicesView.h"
#include "controls/GraphicsItemTransforms.h"
#include "platform/tracing/Tracing.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>

#include <algorithm>

namespace Controls {

namespace {
    // Captions lie below resting pictures and these below the hovered one, so a growing picture
    // covers its neighbours and their captions.
    constexpr double RestingZ = 0.5;
    constexpr double HoveredZ = 1.0;
    constexpr double CaptionZ = 0.2;
} // namespace

DeviceItem::DeviceItem(
    const QPixmap& picture, const DeviceItemCaption& captionText, QVariant info, int pluginId, DevicesView* view)
    : QGraphicsPixmapItem(picture)
    , view(view)
    , info(std::move(info))
    , pluginId(pluginId)
{
    // Without this flag Qt does not report ItemPositionHasChanged, and the caption would stay
    // behind when the item moves.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setTransformationMode(Qt::SmoothTransformation);

    const QSize cell = view->GetCellSize();
    cellWidth = cell.width();
    cellHeight = cell.height();
    timeLine.setDuration(duration);
    timeLine.setFrameRange(0, frameCount);
    connect(&timeLine, &QTimeLine::frameChanged, this, &DeviceItem::setFrame);
    connect(&timeLine, &QTimeLine::finished, this, &DeviceItem::updateItemPosition);

    FitToCell();

    // The caption is added to the view's scene as an item of its own, not as a child, so the
    // picture's scaling leaves it alone. The view must already have its scene here, although this
    // item joins it only later.
    caption = view->scene()->addText(captionText.text);
    caption->setDefaultTextColor(captionText.colour);
    caption->setFont(QFont(QStringLiteral("Trebuchet MS"), 11));
    caption->setZValue(CaptionZ);

    PlaceCaption(int(pos().x()), int(pos().y()));
    initialised = true;
    setZValue(RestingZ);
}

DeviceItem::~DeviceItem()
{
    TRACE_METHOD("Controls::DeviceItem::~DeviceItem");
    Clear();
}

// Deleting the caption also takes it out of the scene. The pointer is reset because the destructor
// calls this again after an explicit Clear.
void DeviceItem::Clear()
{
    TRACE_METHOD("Controls::DeviceItem::Clear");
    delete caption;
    caption = nullptr;
}

QVariant DeviceItem::GetInfo() const
{
    return info;
}

// Centres the caption under the picture. A text width of -1 turns wrapping off to measure the
// natural width, then the text is wrapped at the cell's width and the smaller of the two widths is
// centred. In a cell of 180 by 180, a caption 100 wide starts 90 - 50 = 40 right of x and 15 + 177
// = 192 below y.
void DeviceItem::PlaceCaption(int x, int y)
{
    if (!caption)
        return;
    caption->setTextWidth(-1);
    const double naturalWidth = caption->boundingRect().width();
    caption->setTextWidth(view->GetCellSize().width());
    const double wrappedWidth = caption->boundingRect().width();
    caption->setPos(QPointF(x, y + 15) + QPointF(cellWidth / 2 - std::min(naturalWidth, wrappedWidth) / 2, cellHeight - 3));
}

void DeviceItem::FitToCell()
{
    ScaleToSize(*this, cellWidth, cellHeight);
}

void DeviceItem::HoverEnter()
{
    hoverEnterEvent(nullptr);
}

void DeviceItem::HoverLeave()
{
    hoverLeaveEvent(nullptr);
}

void DeviceItem::SetAnimated(bool on)
{
    animated = on;
}

// Only stores the size: the picture takes it at the next FitToCell, which each animation frame
// calls, and the caption's offset at the next PlaceCaption.
void DeviceItem::SetCellSize(int width, int height)
{
    cellWidth = width;
    cellHeight = height;
}

void DeviceItem::SetDuration(int milliseconds)
{
    duration = milliseconds;
    timeLine.setDuration(duration);
}

void DeviceItem::SetFrameCount(int count)
{
    frameCount = count;
    timeLine.setFrameRange(0, frameCount);
}

void DeviceItem::SetGrowthDivisor(double divisor)
{
    growthDivisor = divisor;
}

QSize DeviceItem::GetCellSize() const
{
    return QSize(cellWidth, cellHeight);
}

QSize DeviceItem::GetPixmapSize() const
{
    return pixmap().size();
}

void DeviceItem::setFrame(int frame)
{
    // Each frame starts from the fitted picture, so the size depends on the frame number alone.
    FitToCell();
    // With the default divisor of 1800, frame 0 gives a factor of 1.0 and frame 300 about 1.17.
    GrowAboutCentre(*this, 1.0 + frame / growthDivisor);
}

void DeviceItem::updateItemPosition()
{
    setZValue(pendingZ);
}

void DeviceItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    if (!animated)
        return;
    if (pendingZ != HoveredZ) {
        pendingZ = HoveredZ;
        setZValue(HoveredZ);
    }
    RunHoverAnimation(timeLine, QTimeLine::Forward);
    emit howerEnter(this);
}

void DeviceItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    if (!animated)
        return;
    // Only the pending depth drops now; updateItemPosition applies it when the time line finishes,
    // so the picture stays on top while it shrinks.
    pendingZ = RestingZ;
    RunHoverAnimation(timeLine, QTimeLine::Backward);
}

void DeviceItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    hoverLeaveEvent(nullptr);
    event->accept();
    QGraphicsPixmapItem::mousePressEvent(event);
    emit showItem(this);
}

void DeviceItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    hoverLeaveEvent(nullptr);
    QGraphicsPixmapItem::mouseDoubleClickEvent(event);
    emit showItem(this);
}

QVariant DeviceItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Changes made before the constructor is done, or before the item is in a scene, are not
    // passed to the caption.
    if (scene() && initialised) {
        if (change == ItemPositionHasChanged) {
            const QPointF position = value.toPointF();
            PlaceCaption(int(position.x()), int(position.y()));
        } else if (change == ItemVisibleHasChanged && caption) {
            caption->setVisible(value.toBool());
        }
    }
    return QGraphicsPixmapItem::itemChange(change, value);
}

} // namespace Controls
