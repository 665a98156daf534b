/*
 * Combines a device's picture, caption and info value in one scene item that reports hovers and
 * clicks by signal. The item owns its caption, while the view that creates the item also deletes
 * it. The hover state is shared between the time line and pendingZ, which the hover handlers set
 * together.
 */
#pragma once

#include "controls/DevicesViewColors.h"

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QSize>
#include <QTimeLine>
#include <QVariant>

class QGraphicsTextItem;

namespace Controls {

class DevicesView;

// One device of the device list: its picture stretched to the cell, its caption below, and a hover animation
// that grows the picture about its centre.
class DeviceItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT

public:
    DeviceItem(const QPixmap& picture, const DeviceItemCaption& caption, QVariant info, int pluginId, DevicesView* view);
    ~DeviceItem() override;

    void Clear();
    QVariant GetInfo() const;
    void PlaceCaption(int x, int y);
    void FitToCell();

    void HoverEnter();
    void HoverLeave();
    void SetAnimated(bool animated);
    void SetCellSize(int width, int height);
    void SetDuration(int milliseconds);
    void SetFrameCount(int frameCount);
    void SetGrowthDivisor(double divisor);
    QSize GetCellSize() const;
    QSize GetPixmapSize() const;

    QGraphicsTextItem* Caption() const { return caption; }
    int PluginId() const { return pluginId; }

signals:
    void showItem(DeviceItem* thisItem);
    void howerEnter(DeviceItem* thisItem);

public slots:
    void setFrame(int frame);
    // Applies pendingZ when the animation ends; it changes the stacking depth, not the position.
    void updateItemPosition();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QTimeLine timeLine;
    // The depth the item is to have once the running animation has finished; it may differ from
    // the current one while the picture shrinks.
    double pendingZ = 0.5;
    bool animated = true;
    int duration = 100;
    int frameCount = 300;
    // The growth is the frame number divided by this, so it must not be zero.
    double growthDivisor = 1800.0;
    // The constructor replaces both defaults with the view's cell size.
    int cellWidth = 180;
    int cellHeight = 180;
    QGraphicsTextItem* caption = nullptr;
    // Not owned, but PlaceCaption asks it for the cell size, so it must still exist whenever the
    // item moves.
    DevicesView* view;
    bool initialised = false;
    QVariant info;
    int pluginId;
};

} // namespace Controls
