#pragma once

#include <QGraphicsScene>
#include <QPoint>

namespace Controls {

// The gallery's scene: reports a right click on empty space, so that the gallery offers what applies to all.
class CustomGraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

signals:
    void signalContextMenuShow(QPoint point);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
};

} // namespace Controls
