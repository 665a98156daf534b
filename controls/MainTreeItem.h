#pragma once

#include "controls/MainTreeItemStyle.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QTimeLine>

class QGraphicsScene;
class QGraphicsTextItem;
class QTimer;

namespace Controls {
class MainTreeView;
}

// One feature button of the evidence tree: the button picture, the feature icon on its left (or a turning wait
// picture while the feature is still coming) and the caption beside it. It grows while hovered.
class MainTreeItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT

public:
    // The caption and the feature icon go into the scene at once; the view adds the button itself.
    MainTreeItem(const QPixmap& buttonPicture, const QPixmap& featureIcon, const MainTreeItemStyle& style,
        Controls::MainTreeView* view, QGraphicsScene* scene);

    void SetPosition(double x, double y);
    void StartWaitAnimation();
    void StopWaitAnimation();
    void Select();
    void Unselect();
    void Highlight();
    void Unhighlight();
    void Clear();
    QString GetCaption() const;
    void HoverEnter();
    void SetAnimated(bool on);

    QGraphicsPixmapItem* FeatureItem() const { return featureItem; }
    QGraphicsTextItem* Caption() const { return caption; }
    bool IsAnimated() const { return animated; }
    bool IsWaiting() const;
    // The scene's x of the caption's right end in the font of a button at rest.
    qreal CaptionReach() const;
    // Stretches the button picture to the given width; its height stays.
    void SetButtonWidth(int width);

signals:
    void signalContextMenuShow(MainTreeItem* thisItem, QPoint coordinates);
    void signalItemSelected(MainTreeItem* thisItem);
    void signalItemHoverEnter(MainTreeItem* thisItem);

public slots:
    void slotSetFrame(int frame);
    void slotUpdateItemPosition();
    void slotUpdateWaitPixmap();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void CreateCaption(QGraphicsScene& scene);
    void PlaceCaption();
    void CreateFeatureIcon(const QPixmap& icon);
    static QFont CaptionFont(int pointSize);
    void SetCaptionFont(int pointSize);
    void SetCaptionColour(const QColor& colour);

    QGraphicsPixmapItem* featureItem = nullptr;
    Controls::MainTreeView* view;
    QTimer* waitTimer;
    QGraphicsTextItem* caption = nullptr;
    MainTreeItemStyle style;
    QTimeLine timeLine;
    bool animated = true;
    double growthDivisor = 2000.0;
    int frameCount = 140;
    int featureWidth;
    int featureHeight;
    bool leaving = false;
    // Grown and its caption lifted: between a hover's entry and its leave.
    bool hovered = false;
    int duration = 100;
    QPixmap featureIcon;
    int buttonHeight;
    int buttonWidth;
    double pendingZ = 0.0;
    QGraphicsScene* ownScene;
};
