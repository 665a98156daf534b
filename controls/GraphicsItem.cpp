/*
 * Draws one gallery picture, as a thumbnail or full size, with a caption and a fading mirror image
 * below it. Those two are separate scene items, not children, so itemChange carries moves and
 * visibility over to them and Clear deletes them. Hovering runs a time line that rescales the
 * thumbnail, while clicks and context menus leave as signals for GalleryView. The view must have
 * its scene before an item is built, because the constructor adds the caption and reflection to
 * it.
 */
#include "controls/GraphicsItem.h"
#include "controls/GraphicsItemTransforms.h"

#include "controls/GalleryView.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace Controls {

namespace {

    // Thumbnails are drawn at three quarters of the loader's tile.
    const double ThumbnailScale = 0.75;
    const int LongestFade = 18;
    const int FadeAlpha = 155;
    // Stacking order, lowest first: reflection, caption, resting thumbnail, hovered thumbnail.
    // Caption and reflection overlap just below the picture, so the caption has to be the higher
    // one.
    const double RestZ = 0.5;
    const double HoveredZ = 1.0;
    const double ReflectionZ = 0.1;
    const double CaptionZ = 0.2;

} // namespace

GraphicsItem::GraphicsItem(int id, const QPixmap& picture, QString caption, bool thumbnail, bool clickable, GalleryView* view,
    QColor background, QColor captionColour)
    : QGraphicsPixmapItem(picture, nullptr)
    , caption_(std::move(caption))
    , id_(id)
    , view_(view)
    , clickable_(clickable)
    , background_(background)
    , captionColour_(captionColour)
{
    // Without this flag Qt does not report position changes to itemChange, and the caption and
    // reflection would stay behind.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setTransformationMode(Qt::SmoothTransformation);
    if (thumbnail) {
        // The pixmap keeps its full resolution and only the transform shrinks it: a 200 x 160
        // picture is displayed at 150 x 120.
        width_ = static_cast<int>(picture.width() * ThumbnailScale);
        height_ = static_cast<int>(picture.height() * ThumbnailScale);
        timeLine_.setDuration(duration_);
        timeLine_.setFrameRange(0, frameCount_);
        connect(&timeLine_, &QTimeLine::frameChanged, this, &GraphicsItem::setFrame);
        connect(&timeLine_, &QTimeLine::finished, this, &GraphicsItem::updateItemPosition);
        FitToSize();
    } else {
        width_ = picture.width();
        height_ = picture.height();
    }

    // Captions are names that come from the device: shown as plain text, never as markup.
    captionItem_ = new QGraphicsTextItem;
    captionItem_->setPlainText(caption_.size() > CaptionLimit ? caption_.left(CaptionLimit) + QStringLiteral("...") : caption_);
    captionItem_->setDefaultTextColor(captionColour_);
    captionItem_->setFont(QFont(QStringLiteral("Trebuchet MS"), 8));
    captionItem_->setZValue(CaptionZ);
    view_->scene()->addItem(captionItem_);
    PlaceCaption(static_cast<int>(pos().x()), static_cast<int>(pos().y()));

    AddReflection(picture);
    initialised_ = true;
    setZValue(RestZ);
}

GraphicsItem::~GraphicsItem()
{
    Clear();
}

// Deleting a graphics item also takes it out of its scene. This has to run before the scene is
// cleared, as GalleryView::Clear does, or the scene would delete both items first and leave these
// pointers dangling. Nulling them lets the destructor call this again.
void GraphicsItem::Clear()
{
    delete captionItem_;
    captionItem_ = nullptr;
    delete reflection_;
    reflection_ = nullptr;
}

// Only records the size: the transform follows at the next FitToSize or animation frame, and the
// reflection is not redrawn.
void GraphicsItem::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void GraphicsItem::SetDuration(int milliseconds)
{
    duration_ = milliseconds;
    timeLine_.setDuration(milliseconds);
}

void GraphicsItem::SetFrameCount(int frameCount)
{
    frameCount_ = frameCount;
    timeLine_.setFrameRange(0, frameCount);
}

void GraphicsItem::FitToSize()
{
    const QRectF bounds = boundingRect();
    // An empty thumbnail (a gallery is created by adding one) has no size to scale from.
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        setTransform(QTransform());
        return;
    }
    // boundingRect ignores the item's transform, so repeated calls give the same scale instead of
    // compounding it.
    setTransform(QTransform::fromScale(width_ / bounds.width(), height_ / bounds.height()));
}

void GraphicsItem::PlaceCaption(int x, int y)
{
    if (!captionItem_)
        return;
    // Measured first on one line, then wrapped at the cell width; the smaller width centres the
    // text. With x = 45, a 150 wide thumbnail and a 240 wide cell, a caption 60 wide starts at 45
    // + 75 - 30 = 90, and one 400 wide wraps and starts at 45 + 75 - 120 = 0.
    captionItem_->setTextWidth(-1);
    const qreal natural = captionItem_->boundingRect().width();
    captionItem_->setTextWidth(view_->GetCellSize().width());
    const qreal wrapped = captionItem_->boundingRect().width();
    captionItem_->setPos(x + width_ / 2 - std::min(natural, wrapped) / 2, y + height_ - 3);
}

void GraphicsItem::AddReflection(const QPixmap& picture)
{
    reflection_ = new QGraphicsPixmapItem(MakeReflection(picture));
    reflection_->setPos(pos().x(), pos().y() + height_ + 1.0);
    reflection_->setZValue(ReflectionZ);
    view_->scene()->addItem(reflection_);
}

QPixmap GraphicsItem::MakeReflection(const QPixmap& picture) const
{
    if (picture.isNull() || width_ <= 0 || height_ <= 0)
        return QPixmap();
    const QSize shown = picture.size().scaled(width_, height_, Qt::KeepAspectRatio);
    if (shown.isEmpty())
        return QPixmap();
    const int fade = std::min(shown.height() / 5, LongestFade);

    // Only the picture's lower edge shows through the fade; below it the background covers everything. So only
    // that strip is scaled (with two rows more for the filter), not the whole picture for every thumbnail.
    const int sourceRows = std::min(picture.height(), (fade + 1) * picture.height() / shown.height() + 2);
    const int stripHeight = std::max(1, qRound(sourceRows * shown.height() / static_cast<double>(picture.height())));
    const QImage strip = picture.toImage()
                             .copy(0, picture.height() - sourceRows, picture.width(), sourceRows)
                             .scaled(shown.width(), stripHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .mirrored(false, true);
    QImage reflection(shown, QImage::Format_ARGB32_Premultiplied);
    reflection.fill(Qt::transparent);

    QColor translucent = background_;
    translucent.setAlpha(FadeAlpha);
    {
        // The painter ends before the picture is handed on: a pixmap copied while painted on is copied deep.
        QPainter painter(&reflection);
        painter.drawImage(0, 0, strip);
        QLinearGradient toBackground(0, 0, 0, fade);
        toBackground.setColorAt(0, translucent);
        toBackground.setColorAt(1, background_);
        // A linear gradient continues its end colour past the last stop, so this one fill also
        // covers everything below the fade with the background colour.
        painter.fillRect(reflection.rect(), toBackground);
        QLinearGradient overlay(0, 0, 0, fade);
        overlay.setColorAt(0, Qt::transparent);
        overlay.setColorAt(1, translucent);
        painter.fillRect(reflection.rect(), overlay);
    }
    return QPixmap::fromImage(std::move(reflection));
}

void GraphicsItem::HoverEnter()
{
    if (!animated_)
        return;
    if (pendingZ_ != HoveredZ) {
        pendingZ_ = HoveredZ;
        // Raised at once, so that the thumbnail grows above its neighbours.
        setZValue(HoveredZ);
    }
    leaving_ = false;
    RunHoverAnimation(timeLine_, QTimeLine::Forward);
    if (reflection_)
        reflection_->hide();
    // GalleryView answers by calling HoverLeave on the previously hovered item, so one thumbnail
    // at a time stays grown.
    emit howerEnter(this);
}

void GraphicsItem::HoverLeave()
{
    if (!animated_ || leaving_)
        return;
    // Applied by updateItemPosition when the time line finishes, so the thumbnail stays on top
    // while it shrinks.
    pendingZ_ = RestZ;
    leaving_ = true;
    RunHoverAnimation(timeLine_, QTimeLine::Backward);
    if (reflection_)
        reflection_->show();
}

void GraphicsItem::setFrame(int frame)
{
    FitToSize();
    // Each frame starts again from the display size, so the thumbnail grows about its centre.
    const QPointF centre = boundingRect().center();
    const double growth = 1 + frame / growthDivisor_;
    const QTransform grow = QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(growth, growth)
        * QTransform::fromTranslate(centre.x(), centre.y());
    // The left factor applies first: growth about the centre in the picture's own coordinates,
    // then the display scale. For a 200 x 160 picture shown at 150 x 120, a growth of 1.1 moves
    // the top-left corner to (-10, -8), displayed at (-7.5, -6), while the centre stays at (75,
    // 60).
    setTransform(grow * transform());
}

void GraphicsItem::updateItemPosition()
{
    setZValue(pendingZ_);
}

void GraphicsItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    emit contextMenuShow(this, event->screenPos());
}

void GraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    HoverEnter();
}

void GraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    HoverLeave();
}

void GraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsPixmapItem::mousePressEvent(event);
        return;
    }
    if (clickable_) {
        HoverLeave();
        // A click on the full-size picture makes the view drop this very item. It uses
        // deleteLater, so the object still exists when this handler goes on.
        emit showItem(this);
    }
    event->accept();
}

void GraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsPixmapItem::mouseDoubleClickEvent(event);
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Moves made outside a scene are not passed on. The null tests below matter after Clear, when
    // the item may still be in the scene, as in GalleryView::DeleteShownItem.
    if (scene() && initialised_) {
        if (change == ItemPositionHasChanged) {
            const QPointF position = value.toPointF();
            PlaceCaption(static_cast<int>(position.x()), static_cast<int>(position.y()));
            if (reflection_)
                reflection_->setPos(position.x(), position.y() + height_ + 1.0);
        } else if (change == ItemVisibleHasChanged && captionItem_) {
            captionItem_->setVisible(isVisible());
            if (reflection_)
                reflection_->setVisible(isVisible());
        }
    }
    return QGraphicsPixmapItem::itemChange(change, value);
}

} // namespace Controls
