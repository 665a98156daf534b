#include "controls/MainTreeView.h"

#include "controls/GraphicsItemTransforms.h"
#include "controls/MainTreeItem.h"
#include "platform/tracing/Tracing.h"
#include "widgets/ModalSeam.h"

#include <QGraphicsScene>
#include <QMenu>
#include <QMutexLocker>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Controls {

namespace {
    constexpr int RowCount = 30;
    constexpr int RowHeight = 30;
    // Buttons sit this far right of the coordinates table's column.
    constexpr int ButtonIndent = 10;
    // Room between a caption's end (its text box already holds a few pixels after the last letter) and its button's
    // right edge.
    constexpr int CaptionEndMargin = 4;
    const QSize MinimumSize(100, 200);
    // A hovered or selected button grows about its centre: each step of its 100 ms time line (at most three at the
    // line's 40 ms interval) multiplies its size by up to 1 + 140 / 2000. The view keeps room for that growth on the right.
    const double MaximumGrowth = std::pow(1.0 + 140.0 / 2000.0, 3);
} // namespace

MainTreeView::MainTreeView(QWidget* parent)
    : QGraphicsView(parent)
    , viewScene(new QGraphicsScene(this))
{
    viewScene->setSceneRect(0, 0, width(), height());
    setScene(viewScene);
    setMinimumSize(MinimumSize);
    BuildCoordinates();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetSmoothRendering(*this);
    setStyleSheet(QStringLiteral("background-image: url(:/VelmoraKR/Resources/Images/TransparentButton.png);"
                                 "                  border-top: 0px solid #C2C7CB;"
                                 "                  border-left: 0px solid #C2C7CB;"
                                 "                  border-right: 0px solid #C2C7CB;"
                                 "                  border-bottom: 0px solid #C2C7CB;"));
}

MainTreeView::~MainTreeView()
{
    TRACE_METHOD("Controls::MainTreeView::~MainTreeView");
    // The scene, a child of the view, deletes the buttons.
    qDeleteAll(entries);
    entries.clear();
}

int MainTreeView::AddItem(int id, const QPixmap& buttonPicture, const QPixmap& featureIcon, const MainTreeItemStyle& style)
{
    TRACE_METHOD("Controls::MainTreeView::AddItem");
    if (clearing)
        return -1;

    const int count = entries.size();
    auto* entry = new MainTreeEntry;
    entry->item = new MainTreeItem(buttonPicture, featureIcon, style, this, viewScene);
    entry->id = id;
    viewScene->addItem(entry->item);
    entries.append(entry);
    connect(entry->item, &MainTreeItem::signalContextMenuShow, this, &MainTreeView::slotContextMenuShow);
    connect(entry->item, &MainTreeItem::signalItemSelected, this, &MainTreeView::slotItemSelected);
    connect(entry->item, &MainTreeItem::signalItemHoverEnter, this, &MainTreeView::slotItemHowered);

    AssignRow(*entry);
    const QPoint place = count < positions.size() ? positions[entry->row][0] : QPoint(marginX, marginY);
    entry->item->SetPosition(place.x() + ButtonIndent, place.y());
    // A font wider than the one the captions were made for would run a caption past its button and cut it at the
    // view's edge: every button grows to the widest caption, and the view to the buttons.
    captionReach = std::max(captionReach, static_cast<int>(std::ceil(entry->item->CaptionReach())));
    const int width
        = std::max({ buttonWidth, buttonPicture.width(), captionReach - static_cast<int>(entry->item->x()) + CaptionEndMargin });
    if (width == buttonWidth) {
        entry->item->SetButtonWidth(buttonWidth);
    } else {
        buttonWidth = width;
        for (MainTreeEntry* other : entries)
            other->item->SetButtonWidth(buttonWidth);
    }
    // The view holds the whole button, its rounded right end and its growth, whether the button was widened to a
    // caption or keeps its picture's width for short captions.
    const int growthRoom = static_cast<int>(std::ceil(buttonWidth * (MaximumGrowth - 1.0) / 2.0));
    const int buttonRight = static_cast<int>(entry->item->x()) + buttonWidth;
    setMinimumWidth(std::max(MinimumSize.width(), buttonRight + growthRoom + marginX));

    const qreal bottom = place.y() + buttonPicture.height();
    if (viewScene->height() < bottom)
        viewScene->setSceneRect(0, 0, viewScene->width(), bottom);
    return count;
}

void MainTreeView::Clear()
{
    TRACE_METHOD("Controls::MainTreeView::Clear");
    QMutexLocker lock(&mutex);
    clearing = true;
    for (MainTreeEntry* entry : entries) {
        entry->item->Clear();
        delete entry;
    }
    selectedItem = nullptr;
    contextIndex = -1;
    hoveredItem = nullptr;
    viewScene->clear();
    viewScene->setSceneRect(0, 0, width(), height());
    entries.clear();
    captionReach = 0;
    buttonWidth = 0;
    setMinimumWidth(MinimumSize.width());
    clearing = false;
}

void MainTreeView::StartWaitAnimation(int index)
{
    if (index >= 0 && index < entries.size())
        entries[index]->item->StartWaitAnimation();
}

void MainTreeView::StopWaitAnimation(int index)
{
    if (index >= 0 && index < entries.size())
        entries[index]->item->StopWaitAnimation();
}

int MainTreeView::IndexOf(int id) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->id == id)
            return i;
    return -1;
}

void MainTreeView::SelectItem(int index)
{
    if (index < 0 || index >= entries.size())
        return;
    if (selectedItem)
        selectedItem->Unselect();
    selectedItem = entries[index]->item;
    selectedItem->Select();
}

void MainTreeView::SetContextMenu(QMenu* menu)
{
    contextMenu = menu;
}

void MainTreeView::EnableContextMenu()
{
    if (!contextMenu)
        return;
    for (QAction* action : contextMenu->actions())
        action->setEnabled(true);
}

void MainTreeView::slotContextMenuShow(MainTreeItem* item, QPoint position)
{
    contextIndex = LastIndexOf(item);
    if (!contextMenu)
        return;
    if (QAction* action = RunMenu(*contextMenu, position))
        emit signalContextMenuItemClicked(action, item->GetCaption());
}

void MainTreeView::slotItemSelected(MainTreeItem* item)
{
    if (selectedItem)
        selectedItem->Unselect();
    selectedItem = item;
    // The mouse is over it, so it has already grown.
    item->Highlight();
    emit signalItemSelected(LastIndexOf(item));
}

void MainTreeView::slotItemHowered(MainTreeItem* item)
{
    hoveredItem = item;
}

void MainTreeView::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    viewScene->setSceneRect(0, 0, size.width(), size.height());
    if (!entries.isEmpty()) {
        const MainTreeItem* last = entries.back()->item;
        const int bottom = int(last->y() + last->pixmap().height());
        viewScene->setSceneRect(0, 0, size.width(), std::max(bottom, size.height()));
    }
    QGraphicsView::resizeEvent(event);
}

void MainTreeView::BuildCoordinates()
{
    positions.clear();
    for (int row = 0; row < RowCount; ++row)
        positions.append(QVector<QPoint> { QPoint(marginX, row * RowHeight + marginY) });
}

void MainTreeView::AssignRow(MainTreeEntry& entry) const
{
    const int count = entries.size();
    // The entry is already appended: its row follows the one before it.
    entry.row = count <= 1 ? 0 : entries[count - 2]->row + 1;
}

int MainTreeView::LastIndexOf(const MainTreeItem* item) const
{
    for (int i = entries.size() - 1; i >= 0; --i)
        if (entries[i]->item == item)
            return i;
    return -1;
}

} // namespace Controls
