#include "controls/GalleryView.h"

#include "controls/CustomGraphicsScene.h"
#include "controls/GraphicsItem.h"
#include "model/loaders/ImageHolder.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMutexLocker>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Controls {

namespace {

    const char* const MenuStyleSheet
        = "QMenu { background-color: rgb(43, 43, 43); border: 1px solid black; color: white; }"
          "QMenu::item { background-color: transparent; color: white; }"
          "QMenu::item:selected { background-color: rgba(10, 10, 10, 255); selection-color: rgb(255, 255, 255); }"
          "QMenu::item:enabled { color: white; }"
          "QMenu::item:disabled { color: rgb(174, 174, 174); }"
          "QMenu::separator { height: 1px; background: rgb(175, 175, 175); margin-left: 5px; margin-right: 5px; }";

    const QSize MinimumSize(470, 300);
    // Room left around a full-size picture that is scaled down to fit.
    const int FitRoomX = 40;
    const int FitRoomY = 50;

} // namespace

const char* const GalleryView::CorruptedResource = ":/VelmoraKR/Resources/Images/Corrupted.png";

GalleryView::GalleryView(QWidget* parent)
    : QGraphicsView(parent)
    , scene_(new CustomGraphicsScene(this))
    , coordinates_(CoordinateRows)
{
    TRACE_METHOD("Controls::GalleryView::GalleryView");
    connect(scene_, &CustomGraphicsScene::signalContextMenuShow, this, &GalleryView::slotSceneContextMenuShow);
    scene_->setSceneRect(0, 0, width(), height());
    setScene(scene_);
    columns_ = static_cast<int>(scene_->width()) / cellWidth_;
    setMinimumSize(MinimumSize);
    coordinatesJob_ = QtConcurrent::run([this] { ComputeCoordinates(0); });
    connect(this, &GalleryView::signalClearCurrentItem, this, &GalleryView::slotClearCurrentItem);
    CreateContextMenu();
}

GalleryView::~GalleryView()
{
    TRACE_METHOD("Controls::GalleryView::~GalleryView");
    if (coordinatesJob_.isRunning()) {
        stopCoordinates_ = true;
        coordinatesJob_.waitForFinished();
    }
    Clear();
}

void GalleryView::CreateContextMenu()
{
    contextMenu_ = new QMenu(this);
    openWithAction_ = new QAction(tr("Open With...", "ContextMenu"), this);
    addToBookmarksAction_ = new QAction(
        QIcon(QStringLiteral(":/VelmoraKR/Resources/Images/bookmark_add.png")), tr("Add to Bookmarks...", "ContextMenu"), this);
    addToBookmarksAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
    connect(addToBookmarksAction_, &QAction::triggered, this, &GalleryView::slotAddToBookmarks);
    // On the view as well, so that Ctrl+B works while the gallery has the focus.
    addAction(addToBookmarksAction_);
    exportAction_ = new QAction(tr("Export...", "ContextMenu"), this);
    exportAllAction_ = new QAction(tr("Export All...", "ContextMenu"), this);
    backToThumbnailsAction_ = new QAction(tr("Back to Thumbnails", "ContextMenu"), this);

    contextMenu_->addAction(openWithAction_);
    contextMenu_->addSeparator();
    contextMenu_->addAction(backToThumbnailsAction_);
    contextMenu_->addAction(addToBookmarksAction_);
    contextMenu_->addSeparator();
    contextMenu_->addAction(exportAction_);
    contextMenu_->addAction(exportAllAction_);
    contextMenu_->setStyleSheet(QString::fromLatin1(MenuStyleSheet));
}

void GalleryView::ComputeCoordinates(int firstRow)
{
    for (int row = firstRow; row < CoordinateRows && !stopCoordinates_; ++row) {
        QVector<QPoint> points(CoordinateColumns);
        for (int column = 0; column < CoordinateColumns; ++column)
            points[column] = QPoint(column * cellWidth_ + marginX_, RowTop(row));
        coordinates_[row] = points;
        rowsReady_.store(row + 1, std::memory_order_release);
    }
}

void GalleryView::AssignCell(int index)
{
    GalleryEntry& entry = *entries_[index];
    if (index == 0) {
        entry.row = 0;
        entry.column = 0;
    } else {
        entry.row = entries_[index - 1]->row;
        entry.column = entries_[index - 1]->column + 1;
    }
    // Applied to the first thumbnail too: a gallery narrower than one cell starts every thumbnail on a new row.
    if (entry.column >= columns_) {
        entry.column = 0;
        ++entry.row;
    }
}

// Every row is a cell and two margins below the one before: a caption under a thumbnail as high as its cell takes
// about one margin more than the cell, and each row's captions get the same room.
int GalleryView::RowTop(int row) const
{
    return marginY_ + row * RowPitch();
}

int GalleryView::RowPitch() const
{
    return cellHeight_ + 2 * marginY_;
}

int GalleryView::ScenePartBelow(int lastRow) const
{
    // Down to where a next row would start: the last row's captions are shown whole.
    return RowTop(lastRow) + RowPitch();
}

QPoint GalleryView::CellCorner(int row, int column) const
{
    if (row < CoordinateRows && row < rowsReady_.load(std::memory_order_acquire))
        return coordinates_.at(row).at(column);
    return QPoint(column * cellWidth_ + marginX_, RowTop(row));
}

QPoint GalleryView::CentredInCell(const QPoint& corner, const GraphicsItem& item) const
{
    const QSize size = item.GetSize();
    return QPoint(corner.x() + cellWidth_ / 2 - size.width() / 2, corner.y() + cellHeight_ / 2 - size.height() / 2);
}

void GalleryView::AddItem(int id, const QPixmap& thumbnail, const QString& caption, int nodeType, bool clickable,
    const QColor& background, const QColor& captionColour)
{
    TRACE_METHOD("Controls::GalleryView::AddItem");
    if (clearing_)
        return;
    const int index = entries_.size();
    // A view that names no colour for its gallery leaves it on its own background; a reflection fading into an
    // invalid colour would fade into black squares there.
    const QColor fade = background.isValid() ? background : viewport()->palette().color(viewport()->backgroundRole());
    // A view that names a colour shows its gallery on it: the reflections fade into it, and the captions are drawn
    // to be read on it.
    if (background.isValid() && backgroundBrush() != QBrush(background))
        setBackgroundBrush(background);
    auto* item = new GraphicsItem(id, thumbnail, caption, true, clickable, this, fade, captionColour);
    if (showMode_)
        item->hide();
    entries_.append(new GalleryEntry { 0, 0, item, nodeType });
    connect(item, &GraphicsItem::contextMenuShow, this, &GalleryView::contextMenuShow);
    connect(item, &GraphicsItem::showItem, this, &GalleryView::slotShowItem);
    connect(item, &GraphicsItem::howerEnter, this, &GalleryView::slotItemHowered);
    AssignCell(index);

    const GalleryEntry& entry = *entries_.last();
    if (entry.row < CoordinateRows && entry.column >= CoordinateColumns) {
        Tracer::PrintError("GalleryView::AddItem : coordinates_ column index is out of range");
        return;
    }
    const QPoint corner = CellCorner(entry.row, entry.column);
    if (scene_->height() < ScenePartBelow(entry.row))
        scene_->setSceneRect(0, 0, scene_->width(), ScenePartBelow(entry.row));
    // In the scene before it moves, so that its caption and reflection follow.
    scene_->addItem(item);
    item->setPos(CentredInCell(corner, *item));
}

void GalleryView::RecalculateItemsGeometry()
{
    TRACE_METHOD("Controls::GalleryView::RecalculateItemsGeometry");
    try {
        for (int index = 0; index < entries_.size(); ++index) {
            AssignCell(index);
            const GalleryEntry& entry = *entries_[index];
            // A column beyond the table's stays where it is: AddItem left it out of the scene.
            if (entry.row < CoordinateRows && entry.column >= CoordinateColumns)
                continue;
            const QPoint position = CentredInCell(CellCorner(entry.row, entry.column), *entry.item);
            entry.item->setPos(position);
            if (index == entries_.size() - 1 && ScenePartBelow(entry.row) > scene_->height())
                scene_->setSceneRect(0, 0, scene_->width(), ScenePartBelow(entry.row));
        }
    } catch (...) {
        Tracer::PrintError("CATCH: error");
    }
}

GraphicsItem* GalleryView::GetItem(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index]->item : nullptr;
}

int GalleryView::IndexOf(const GraphicsItem* item) const
{
    for (int index = entries_.size() - 1; index >= 0; --index) {
        if (entries_[index]->item == item)
            return index;
    }
    return -1;
}

void GalleryView::SelectItem(int index)
{
    if (index < 0 || index >= entries_.size())
        return;
    if (hoveredItem_)
        hoveredItem_->HoverLeave();
    hoveredItem_ = entries_[index]->item;
    centerOn(hoveredItem_);
    hoveredItem_->HoverEnter();
}

void GalleryView::slotShowItem(GraphicsItem* item)
{
    if (!item)
        return;
    if (showMode_) {
        ReturnToThumbnails(item);
        emit signalChangeToolbarButton(false);
        return;
    }
    const int index = IndexOf(item);
    const int nodeType = index >= 0 ? entries_[index]->nodeType : PictureNodeType;
    if (nodeType == PictureNodeType) {
        ShowItem(item);
        emit signalChangeToolbarButton(true);
    } else if (nodeType == RecoveredDataNodeType) {
        slotOpenItemWithRecoveryDataVeiwer(item);
        emit signalChangeToolbarButton(true);
    } else {
        slotOpenItemWith(item);
    }
}

void GalleryView::ShowItem(GraphicsItem* item)
{
    QMutexLocker locker(&shownMutex_);
    showMode_ = true;
    mode_ = 1;
    layoutEnabled_ = false;
    scene_->setSceneRect(0, 0, scene_->width(), ParentSize().height() - 20);
    layoutEnabled_ = true;
    for (GalleryEntry* entry : qAsConst(entries_)) {
        entry->item->setAcceptHoverEvents(false);
        entry->item->hide();
    }
    currentIndex_ = std::max(IndexOf(item), 0);
    DeleteShownItem();
    ShowFullImage(item->GetId());
}

QPixmap GalleryView::LoadFullImage(int id)
{
    // A failure here would otherwise leave through a graphics item's mouse handler and end the program.
    try {
        if (!imageHolder_)
            throw std::runtime_error("ImageHolder do not set.");
        QByteArray bytes;
        imageHolder_->Load(id, &bytes);
        QPixmap picture;
        if (picture.loadFromData(bytes))
            return picture;
        Tracer::PrintError("Controls::GalleryView: the picture %d does not decode; shown as corrupted.", id);
    } catch (const std::exception& error) {
        Tracer::PrintError("Controls::GalleryView: the picture %d cannot be shown: %s", id, error.what());
    } catch (...) {
        Tracer::PrintError("Controls::GalleryView: the picture %d cannot be shown: unknown error.", id);
    }
    return QPixmap(QString::fromLatin1(CorruptedResource));
}

void GalleryView::ShowFullImage(int id)
{
    const QPixmap picture = LoadFullImage(id);
    emit signalClearCurrentItem();
    shownItem_ = new GraphicsItem(id, picture, QString(), false, true, this, QColor(255, 255, 255), QColor(5, 5, 5));
    // Owned by the view as well, so that a picture waiting for deleteLater never outlives it.
    shownItem_->setParent(this);
    shownItem_->setAcceptHoverEvents(false);
    shownItem_->setZValue(1.0);
    shownItem_->setTransformationMode(Qt::SmoothTransformation);
    scene_->addItem(shownItem_);
    FitShownItem(shownItem_, ParentSize(), 0);
    connect(shownItem_, &GraphicsItem::showItem, this, &GalleryView::slotShowItem);
    connect(shownItem_, &GraphicsItem::contextMenuShow, this, &GalleryView::contextMenuShow);
}

QSize GalleryView::ParentSize() const
{
    return parentWidget() ? parentWidget()->size() : size();
}

void GalleryView::FitShownItem(GraphicsItem* item, const QSize& size, qreal rotation)
{
    if (!item || !shownItem_)
        return;
    const QSize itemSize = item->GetSize();
    qreal scale = 1;
    item->resetTransform();
    if ((size.width() < itemSize.width() || size.height() < itemSize.height()) && itemSize.width() > 0 && itemSize.height() > 0) {
        scale = std::min(qreal(size.width() - FitRoomX) / itemSize.width(), qreal(size.height() - FitRoomY) / itemSize.height());
        item->setTransform(QTransform().scale(scale, scale).rotate(rotation));
    }
    const QSize parent = ParentSize();
    item->setPos(
        parent.width() / 2 - itemSize.width() * scale / 2 - 10, parent.height() / 2 - itemSize.height() * scale / 2 - 10);
}

void GalleryView::DeleteShownItem()
{
    if (!shownItem_)
        return;
    shownItem_->Clear();
    // The click that leaves full-size mode may come from this picture's own event handler.
    scene_->removeItem(shownItem_);
    shownItem_->deleteLater();
    shownItem_ = nullptr;
}

void GalleryView::ReturnToThumbnails(GraphicsItem*)
{
    showMode_ = false;
    DeleteShownItem();
    for (GalleryEntry* entry : qAsConst(entries_)) {
        entry->item->setAcceptHoverEvents(true);
        entry->item->show();
    }
    mode_ = 0;
    if (!entries_.isEmpty()) {
        const int bottom = ScenePartBelow(entries_.last()->row);
        if (scene_->height() < bottom)
            scene_->setSceneRect(0, 0, scene_->width(), bottom);
    }
    if (GraphicsItem* current = GetItem(currentIndex_))
        centerOn(current);
}

void GalleryView::slotClearCurrentItem()
{
    DeleteShownItem();
}

void GalleryView::slotItemHowered(GraphicsItem* item)
{
    if (showMode_ && shownItem_)
        slotShowItem(shownItem_);
    if (hoveredItem_ && hoveredItem_ != item)
        hoveredItem_->HoverLeave();
    hoveredItem_ = item;
}

void GalleryView::contextMenuShow(GraphicsItem* item, QPoint position)
{
    const int index = IndexOf(item);
    if (index >= 0)
        currentIndex_ = index;
    backToThumbnailsAction_->setVisible(item == shownItem_);
    for (QAction* action : { addToBookmarksAction_, exportAction_, openWithAction_, exportAllAction_ })
        action->setEnabled(true);
    QAction* chosen = RunContextMenu(position);
    if (chosen == addToBookmarksAction_)
        slotAddToBookmarks();
    else if (chosen == exportAction_)
        emit signalExportItem(item->GetId());
    else if (chosen == exportAllAction_)
        emit signalExportAll();
    else if (chosen == backToThumbnailsAction_)
        slotShowItem(item);
    else if (chosen == openWithAction_)
        slotOpenItemWith(item);
}

QAction* GalleryView::RunContextMenu(const QPoint& position)
{
    // The menu answers with its entry, and the entry chosen is acted on from that answer alone: the bookmark
    // entry's own connection serves its shortcut, and the menu would trigger it as well.
    const QSignalBlocker shortcutOnly(addToBookmarksAction_);
    return RunMenu(*contextMenu_, position);
}

void GalleryView::slotSceneContextMenuShow(QPoint position)
{
    backToThumbnailsAction_->setVisible(false);
    addToBookmarksAction_->setEnabled(false);
    exportAction_->setEnabled(false);
    exportAllAction_->setEnabled(true);
    if (RunContextMenu(position) == exportAllAction_)
        emit signalExportAll();
}

void GalleryView::slotOpenItemWith(GraphicsItem* item)
{
    emit signalOpenFileWith(item->GetId());
}

void GalleryView::slotOpenItemWithRecoveryDataVeiwer(GraphicsItem* item)
{
    emit signalOpenFileWithRecoveryDataViewer(item->GetId());
}

void GalleryView::slotAddToBookmarks()
{
    const QPointer<GraphicsItem> item = hoveredItem_;
    if (!item)
        return;
    // The bookmark dialog opens over the gallery: the chosen thumbnail, kept grown under it, would show past its
    // edge. It rests while the dialog is open and grows again after, still the chosen one.
    item->HoverLeave();
    emit signalAddToBookmarks(item->GetId());
    if (item && hoveredItem_ == item)
        item->HoverEnter();
}

void GalleryView::slotBackToThumbNails()
{
    slotShowItem(shownItem_);
}

void GalleryView::Clear()
{
    TRACE_METHOD("Controls::GalleryView::Clear");
    {
        QMutexLocker locker(&mutex_);
        clearing_ = true;
        if (showMode_)
            ReturnToThumbnails(shownItem_);
        for (GalleryEntry* entry : qAsConst(entries_)) {
            entry->item->Clear();
            // A thumbnail left out of the scene is not the scene's to delete.
            if (!entry->item->scene())
                delete entry->item;
            delete entry;
        }
        scene_->clear();
        scene_->setSceneRect(0, 0, width(), height());
        entries_.clear();
        clearing_ = false;
        hoveredItem_ = nullptr;
        shownItem_ = nullptr;
        // The thumbnail last shown full size or right-clicked is gone: the next page's thumbnail of the same index
        // is none the examiner chose, and a resize would scroll the new page to it.
        currentIndex_ = 0;
    }
    emit signalChangeToolbarButton(false);
}

void GalleryView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
}

void GalleryView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
}

void GalleryView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void GalleryView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
}

void GalleryView::wheelEvent(QWheelEvent* event)
{
    QGraphicsView::wheelEvent(event);
}

void GalleryView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && showMode_) {
        event->accept();
        slotBackToThumbNails();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void GalleryView::resizeEvent(QResizeEvent* event)
{
    if (layoutEnabled_) {
        const int width = event->size().width();
        const int height = event->size().height();
        scene_->setSceneRect(0, 0, width, height);
        const int columns = width / cellWidth_;
        if (columns != columns_) {
            columns_ = columns;
            if (!clearing_)
                RecalculateItemsGeometry();
        } else if (mode_ == 0 && !entries_.isEmpty()) {
            const int bottom = ScenePartBelow(entries_.last()->row);
            scene_->setSceneRect(0, 0, width, std::max(bottom, height));
        }
        if (currentIndex_ > 0 && currentIndex_ < entries_.size() && !clearing_)
            centerOn(entries_[currentIndex_]->item);
        if (mode_ == 1 && shownItem_ && !clearing_)
            FitShownItem(shownItem_, event->size(), 0);
    }
    QGraphicsView::resizeEvent(event);
}

} // namespace Controls
