#pragma once

#include <QRectF>
#include <QVector>

// The part of a map that its controls leave free, in which the map frames a document: the map's rectangle less a gap
// at its edges, cut past each control (and the gap beside it) from the side that keeps the largest picture of the
// map's shape. A control outside the map, or in a part already cut away, cuts nothing; controls that leave nothing
// free give an empty rectangle.
QRectF MapFreeArea(const QRectF& map, const QVector<QRectF>& controls, qreal gap);
