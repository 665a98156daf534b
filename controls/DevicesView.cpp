/*
 * Shows the devices as one centred row in the view's own scene and passes a click on one on as
 * signalItemSelected with that device's info. Adding, removing and resizing each recompute the row
 * with LayoutItems and then apply it with MoveItemsToPositions, which relies on the positions just
 * filled. The view deletes the items itself, although the scene holds them too, so its list and
 * the scene have to be emptied in step.
 */
#include "controls/DevicesView.h"

#include "controls/DeviceItem.h"
#include "controls/GraphicsItemTransforms.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/PlastiqueStyle.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QResizeEvent>

#include <algorithm>

namespace Controls {

DevicesView::DevicesView(const DevicesViewColors& colours, QWidget* parent)
    : QGraphicsView(parent)
    , viewScene(new QGraphicsScene(this))
    , parentWidget(parent)
    , captionColour(colours.second)
{
    viewScene->setSceneRect(0, 0, width(), height());
    setScene(viewScene);

    setMinimumSize(300, 150);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetSmoothRendering(*this);
    // The view's own declarations go in a rule of their own: beside the scroll-bar rules, bare ones would not parse.
    setStyleSheet(QStringLiteral("* { background-image: url(:/VelmoraKR/Resources/Images/TransparentButton.png);"
                                 " border-top: 0px solid white; border-left: 0px solid white;"
                                 " border-right: 0px solid white; border-bottom: 0px solid white; }"
                                 " QScrollBar:horizontal { background: rgb(90, 90, 90); }"
                                 " QScrollBar:vertical { background: rgb(90, 90, 90); }"));
    ApplyPlastiqueStyle(*this);

    hintText = viewScene->addText(QStringLiteral("If your device is not displayed, wait a bit and then try to reconnect it."));
    hintText->setDefaultTextColor(colours.first);
    hintText->setFont(QFont(QStringLiteral("Trebuchet MS"), 10));
    // Below the captions at 0.2 and the pictures at 0.5, so devices are drawn over the hint.
    hintText->setZValue(0.1);
    CentreHintText();
}

DevicesView::~DevicesView()
{
    TRACE_METHOD("Controls::DevicesView::~DevicesView");
    // The scene is a child of the view and outlives this body. Items deleted here take themselves
    // out of it, so it does not delete them a second time.
    qDeleteAll(items);
    items.clear();
}

// Returns the new item's index in the list, or -1 while Clear is running. A later RemoveDevice
// shifts the indices of the items behind the removed one.
int DevicesView::AddDevice(const QPixmap& picture, QString caption, QVariant deviceInfo, int pluginId)
{
    TRACE_METHOD("Controls::DevicesView::AddDevice");
    if (clearing)
        return -1;

    auto* item
        = new DeviceItem(picture, DeviceItemCaption { std::move(caption), captionColour }, std::move(deviceInfo), pluginId, this);
    items.append(item);
    viewScene->addItem(item);
    connect(item, &DeviceItem::showItem, this, &DevicesView::slotItemSelected);
    connect(item, &DeviceItem::howerEnter, this, &DevicesView::slotItemHowered);

    const int count = items.size();
    // Room for one cell more than there are devices, plus both margins: three devices ask for four
    // cells. The scene is only widened here, never narrowed.
    const int neededWidth = (count + 1) * cellWidth + 2 * marginX;
    if (viewScene->width() < neededWidth)
        viewScene->setSceneRect(0, 0, neededWidth, viewScene->height());

    LayoutItems();
    MoveItemsToPositions();
    return count - 1;
}

void DevicesView::RemoveDevice(int index)
{
    TRACE_METHOD("Controls::DevicesView::RemoveDevice");
    if (index < 0 || index >= items.size())
        return;
    // Taken out of the list before it is deleted, so that the new layout counts only the remaining
    // devices and closes the gap.
    DeviceItem* item = items.takeAt(index);
    if (hoveredItem == item)
        hoveredItem = nullptr;
    delete item;
    LayoutItems();
    MoveItemsToPositions();
}

// Empties the view, the hint text included. The items and the hint are deleted and their pointers
// reset before the scene is cleared, because QGraphicsScene::clear deletes whatever it still holds
// and would leave those pointers dangling.
void DevicesView::Clear()
{
    TRACE_METHOD("Controls::DevicesView::Clear");
    QMutexLocker lock(&mutex);
    clearing = true;

    Tracer::PrintLevel1("Begin deleting items.");
    for (DeviceItem*& item : items) {
        item->Clear();
        delete item;
        item = nullptr;
    }

    Tracer::PrintLevel1("Begin deleting WaitLabel.");
    delete hintText;
    hintText = nullptr;

    Tracer::PrintLevel1("Begin Scene Clear.");
    hoveredItem = nullptr;
    viewScene->clear();
    viewScene->setSceneRect(0, 0, width(), height());

    Tracer::PrintLevel1("Begin Graphic Items clear.");
    items.clear();
    Tracer::PrintLevel1("End Graphic Items clear.");

    clearing = false;
}

// Lists the infos in the order of the items, so a position here is also the index RemoveDevice
// takes.
QVector<QVariant> DevicesView::GetDevices() const
{
    QVector<QVariant> devices;
    devices.reserve(items.size());
    for (const DeviceItem* item : items)
        devices.append(item->GetInfo());
    return devices;
}

QSize DevicesView::GetCellSize() const
{
    return QSize(cellWidth, cellHeight);
}

void DevicesView::slotItemSelected(DeviceItem* item)
{
    emit signalItemSelected(item->GetInfo());
}

void DevicesView::slotItemHowered(DeviceItem* item)
{
    // Keeps the last item entered, since leaving an item does not reset it; RemoveDevice and Clear
    // reset it when they delete that item.
    hoveredItem = item;
}

void DevicesView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    QGraphicsView::mousePressEvent(event);
}

void DevicesView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QGraphicsView::mouseReleaseEvent(event);
}

void DevicesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DevicesView::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    viewScene->setSceneRect(0, 0, size.width(), size.height());
    if (!items.isEmpty()) {
        // The scene is at least as wide as the row: six devices in cells of 180 need 1080, even in
        // a view 900 wide.
        viewScene->setSceneRect(0, 0, std::max(items.size() * cellWidth, size.width()), size.height());
        LayoutItems();
        MoveItemsToPositions();
    }
    // Comes after the scene rectangle is settled, as the hint is centred on the scene's width.
    CentreHintText();
    QGraphicsView::resizeEvent(event);
}

// Computes one row centred on the parent's width, or on the view's own without a parent. With a
// width of 1000 and cells of 180, four devices start at 500 - 360 = 140, and three at 500 - (180 +
// 90) = 230, which puts the middle one's centre at 500. With no devices the row is empty.
void DevicesView::LayoutItems()
{
    positions.clear();
    const int count = items.size();
    const double parentWidth = parentWidget ? parentWidget->width() : width();
    const int half = count / 2;
    const double left
        = count % 2 == 0 ? parentWidth / 2 - half * cellWidth : parentWidth / 2 - (half * cellWidth + cellWidth / 2.0);
    const int x0 = int(left);
    QVector<QPoint> row;
    for (int i = 0; i < count; ++i)
        row.append(QPoint(x0 + i * cellWidth, marginY));
    positions.append(row);
}

void DevicesView::MoveItemsToPositions()
{
    // Each setPos also moves the item's caption, through DeviceItem::itemChange.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setPos(positions[0][i]);
}

void DevicesView::CentreHintText()
{
    // The hint is gone after Clear, while later resizes still come through here.
    if (hintText)
        hintText->setPos(viewScene->width() / 2 - hintText->boundingRect().width() / 2, 0);
}

} // namespace Controls
