/*
 * Sends a right button press, a context menu event and the release to a view's viewport, all at
 * the same point.
 */
#include "tests/widgets/ViewClicks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

void RightClick(QAbstractItemView& view, const QPoint& pos)
{
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, pos);
    // Takes the point in viewport and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &event);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, pos);
}
