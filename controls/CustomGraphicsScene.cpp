#include "controls/CustomGraphicsScene.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QTransform>

namespace Controls {

void CustomGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // A caption or a reflection under the click is no empty space, though it asks for no menu itself.
    if (itemAt(event->scenePos(), QTransform())) {
        QGraphicsScene::contextMenuEvent(event);
        return;
    }
    emit signalContextMenuShow(event->screenPos());
}

} // namespace Controls
