#pragma once

#include <QTimeLine>

class QGraphicsItem;
class QGraphicsView;

namespace Controls {

// Replaces the item's transform by the pure scale that stretches its untransformed bounding rectangle to
// width x height. An item of no size (an empty picture) gets the identity: there is nothing to stretch.
void ScaleToSize(QGraphicsItem& item, double width, double height);

// Scales the item by factor about the centre of its bounding rectangle, on top of its current transform.
void GrowAboutCentre(QGraphicsItem& item, double factor);

// Turns the hover animation the given way, starting it unless it runs (a running one goes on from its frame).
void RunHoverAnimation(QTimeLine& timeLine, QTimeLine::Direction direction);

// The look both picture views share: no cache, full viewport updates and every smoothing render hint.
void SetSmoothRendering(QGraphicsView& view);

} // namespace Controls
