#include "mainwindow/VelmoraKR.h"

#include <QMouseEvent>

// A window embedded in another widget can be dragged inside it; the top-level window moves only through its frame.

bool VelmoraKR::event(QEvent* event)
{
    return QMainWindow::event(event);
}

void VelmoraKR::mousePressEvent(QMouseEvent* event)
{
    if (!isWindow())
        dragOffset = event->pos();
    event->accept();
}

void VelmoraKR::mouseMoveEvent(QMouseEvent* event)
{
    if (!isWindow())
        move(mapToParent(event->pos()) - dragOffset);
    event->accept();
}

void VelmoraKR::mouseReleaseEvent(QMouseEvent* event)
{
    dragOffset = QPoint();
    event->accept();
}
