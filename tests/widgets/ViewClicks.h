#pragma once

#include <QPoint>

class QAbstractItemView;

// Right-clicks the view's viewport at the position as a mouse does: the press selects, then the context menu is
// asked for.
void RightClick(QAbstractItemView& view, const QPoint& pos);
