/*
 * Shows devices as icons in a graphics scene and reports the one chosen. DevicesViewWidget builds
 * the view with its colours, hands devices to AddDevice and listens to signalItemSelected, which
 * carries a device's QVariant rather than its DeviceItem, so listeners need not know the item
 * type.
 */
#pragma once

#include "controls/DevicesViewColors.h"

#include <QColor>
#include <QGraphicsView>
#include <QMutex>
#include <QPoint>
#include <QSize>
#include <QVariant>
#include <QVector>

class QGraphicsScene;
class QGraphicsTextItem;

namespace Controls {

class DeviceItem;

// The row of device icons, centred on the parent widget's width, above a fixed hint text.
class DevicesView : public QGraphicsView {
    Q_OBJECT

public:
    DevicesView(const DevicesViewColors& colours, QWidget* parent);
    ~DevicesView() override;

    // The new icon's index, or -1 while Clear runs.
    int AddDevice(const QPixmap& picture, QString caption, QVariant deviceInfo, int pluginId);
    void RemoveDevice(int index);
    void Clear();
    QVector<QVariant> GetDevices() const;
    QSize GetCellSize() const;

    // A reference to the live list, not a snapshot: it must not be kept past the view's life.
    const QVector<DeviceItem*>& Items() const { return items; }
    QGraphicsTextItem* HintText() const { return hintText; }
    DeviceItem* HoveredItem() const { return hoveredItem; }

signals:
    void signalItemSelected(QVariant deviceInfo);

public slots:
    void slotItemSelected(DeviceItem* item);
    void slotItemHowered(DeviceItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutItems();
    void MoveItemsToPositions();
    void CentreHintText();

    // Not mutable, so the const GetDevices cannot lock it.
    QMutex mutex;
    QGraphicsScene* viewScene;
    QVector<DeviceItem*> items;
    DeviceItem* hoveredItem = nullptr;
    bool clearing = false;
    // Hides QWidget::parentWidget() inside this class; calling that function here needs the
    // QWidget:: prefix.
    QWidget* parentWidget;
    QGraphicsTextItem* hintText = nullptr;
    QColor captionColour;
    QVector<QVector<QPoint>> positions;
    int marginX = 25;
    int marginY = 35;
    int cellWidth = 180;
    int cellHeight = 180;
};

} // namespace Controls
