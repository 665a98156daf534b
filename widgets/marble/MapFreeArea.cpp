#include "widgets/marble/MapFreeArea.h"

#include <algorithm>

namespace {

// How large a picture of the map's shape the free part shows, as a share of the map's own size.
qreal FreeAreaScale(const QRectF& map, const QRectF& free)
{
    if (map.isEmpty() || free.isEmpty())
        return 0;
    return std::min(free.width() / map.width(), free.height() / map.height());
}

} // namespace

QRectF MapFreeArea(const QRectF& map, const QVector<QRectF>& controls, qreal gap)
{
    QRectF free = map.adjusted(gap, gap, -gap, -gap);
    for (const QRectF& control : controls) {
        if (!control.intersects(free))
            continue;
        // Each way past the control; the one that keeps the most of a picture framed in the map wins.
        QRectF cuts[] = { free, free, free, free };
        cuts[0].setLeft(control.right() + gap);
        cuts[1].setRight(control.left() - gap);
        cuts[2].setTop(control.bottom() + gap);
        cuts[3].setBottom(control.top() - gap);
        free = *std::max_element(std::begin(cuts), std::end(cuts),
            [&map](const QRectF& a, const QRectF& b) { return FreeAreaScale(map, a) < FreeAreaScale(map, b); });
    }
    return free.isValid() ? free : QRectF();
}
