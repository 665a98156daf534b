/*
 * Shared transform and view helpers for graphics items, where scaling sets the resting size that
 * growth then builds on.
 */
#include "controls/GraphicsItemTransforms.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTransform>

namespace Controls {

void ScaleToSize(QGraphicsItem& item, double width, double height)
{
    const QRectF bounds = item.boundingRect();
    if (bounds.width() <= 0.0 || bounds.height() <= 0.0) {
        item.setTransform(QTransform());
        return;
    }
    // The bounds ignore the item's transform, so repeated calls don't accumulate: a 200 wide item
    // asked for 100 gets 0.5 each time.
    item.setTransform(QTransform::fromScale(width / bounds.width(), height / bounds.height()));
}

void GrowAboutCentre(QGraphicsItem& item, double factor)
{
    const QPointF centre = item.boundingRect().center();
    QTransform transform = item.transform();
    // The last call acts on a point first: centre to origin, scale, then back. A 100 wide item
    // grown by 1.07 spans -3.5 to 103.5.
    transform.translate(centre.x(), centre.y()).scale(factor, factor).translate(-centre.x(), -centre.y());
    item.setTransform(transform);
}

void RunHoverAnimation(QTimeLine& timeLine, QTimeLine::Direction direction)
{
    timeLine.setDirection(direction);
    // Direction comes first because start() begins at the end for Backward.
    if (timeLine.state() != QTimeLine::Running)
        timeLine.start();
}

void SetSmoothRendering(QGraphicsView& view)
{
    view.setCacheMode(QGraphicsView::CacheNone);
    view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // High-quality antialiasing is part of plain antialiasing in Qt 5.15 (its own flag is deprecated).
    view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace Controls
