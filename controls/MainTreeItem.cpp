#include "controls/MainTreeItem.h"

#include "controls/GraphicsItemTransforms.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QTimer>

namespace {
constexpr double RestingZ = 0.0;
constexpr double HoveredZ = 0.9;
constexpr double FeatureZ = 0.91;
constexpr double CaptionZ = 1.0;
constexpr int FeatureOffsetX = 15;
constexpr int WaitOffsetY = 4;
constexpr int CaptionLift = 4;
constexpr int RestingPointSize = 11;
constexpr int HoveredPointSize = 13;
} // namespace

MainTreeItem::MainTreeItem(const QPixmap& buttonPicture, const QPixmap& featureIcon, const MainTreeItemStyle& style,
    Controls::MainTreeView* view, QGraphicsScene* scene)
    : QGraphicsPixmapItem(buttonPicture)
    , view(view)
    , waitTimer(new QTimer(this))
    , style(style)
    , featureWidth(buttonPicture.height() - 4)
    , featureHeight(buttonPicture.height() - 4)
    , featureIcon(featureIcon)
    , buttonHeight(buttonPicture.height())
    , buttonWidth(buttonPicture.width())
    , ownScene(scene)
{
    setAcceptHoverEvents(true);
    setTransformationMode(Qt::SmoothTransformation);

    timeLine.setDuration(duration);
    timeLine.setFrameRange(0, frameCount);
    connect(&timeLine, &QTimeLine::frameChanged, this, &MainTreeItem::slotSetFrame);
    connect(&timeLine, &QTimeLine::finished, this, &MainTreeItem::slotUpdateItemPosition);

    connect(waitTimer, &QTimer::timeout, this, &MainTreeItem::slotUpdateWaitPixmap);
    waitTimer->setInterval(50);

    Controls::ScaleToSize(*this, buttonWidth, buttonHeight);
    CreateCaption(*scene);
    CreateFeatureIcon(featureIcon);
}

void MainTreeItem::SetPosition(double x, double y)
{
    setPos(x, y);
    PlaceCaption();
    if (featureItem)
        featureItem->setPos(x, y);
}

void MainTreeItem::StartWaitAnimation()
{
    delete featureItem;
    featureItem = ownScene->addPixmap(QPixmap(style.pictureFolder + QStringLiteral("wait.png")));
    featureItem->setPos(x() + FeatureOffsetX, y() + WaitOffsetY);
    featureItem->setZValue(FeatureZ);
    featureItem->setTransformationMode(Qt::SmoothTransformation);
    waitTimer->start();
    animated = true;
}

void MainTreeItem::StopWaitAnimation()
{
    waitTimer->stop();
    delete featureItem;
    featureItem = nullptr;
    CreateFeatureIcon(featureIcon);
    // A feature that has just arrived stays still until the examiner has selected and left it once.
    animated = false;
}

void MainTreeItem::Select()
{
    hoverEnterEvent(nullptr);
    Highlight();
}

void MainTreeItem::Unselect()
{
    Unhighlight();
    hoverLeaveEvent(nullptr);
}

void MainTreeItem::Highlight()
{
    SetCaptionColour(style.second);
    // The selected button keeps the size it grew to.
    animated = false;
}

void MainTreeItem::Unhighlight()
{
    SetCaptionColour(style.third);
    animated = true;
}

void MainTreeItem::Clear()
{
    delete featureItem;
    featureItem = nullptr;
    delete caption;
    caption = nullptr;
}

QString MainTreeItem::GetCaption() const
{
    return style.caption;
}

void MainTreeItem::HoverEnter()
{
    hoverEnterEvent(nullptr);
}

void MainTreeItem::SetAnimated(bool on)
{
    animated = on;
}

bool MainTreeItem::IsWaiting() const
{
    return waitTimer->isActive();
}

void MainTreeItem::slotSetFrame(int frame)
{
    // Growing builds on the current size; shrinking starts each step again from the fitted pictures.
    if (leaving) {
        Controls::ScaleToSize(*this, buttonWidth, buttonHeight);
        if (featureItem)
            Controls::ScaleToSize(*featureItem, featureWidth, featureHeight);
    }
    const double factor = 1.0 + frame / growthDivisor;
    Controls::GrowAboutCentre(*this, factor);
    if (featureItem)
        Controls::GrowAboutCentre(*featureItem, factor);
}

void MainTreeItem::slotUpdateItemPosition()
{
    setZValue(pendingZ);
}

void MainTreeItem::slotUpdateWaitPixmap()
{
    if (!featureItem)
        return;
    const QSize size = featureItem->pixmap().size();
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    QTransform transform = featureItem->transform();
    transform.translate(halfWidth, halfHeight).rotate(20).translate(-halfWidth, -halfHeight);
    featureItem->setTransform(transform);
}

void MainTreeItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    emit signalContextMenuShow(this, event->screenPos());
}

void MainTreeItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    // A button grown already (the pointer on it when a search hit selects it) grows no further.
    if (!animated || hovered)
        return;
    hovered = true;
    if (pendingZ != HoveredZ) {
        pendingZ = HoveredZ;
        setZValue(HoveredZ);
    }
    leaving = false;
    Controls::RunHoverAnimation(timeLine, QTimeLine::Forward);
    SetCaptionFont(HoveredPointSize);
    PlaceCaption();
    emit signalItemHoverEnter(this);
}

void MainTreeItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // Only a grown button shrinks: one selected before the pointer's entry reached it never grew.
    if (!animated || !hovered)
        return;
    hovered = false;
    pendingZ = RestingZ;
    leaving = true;
    Controls::RunHoverAnimation(timeLine, QTimeLine::Backward);
    SetCaptionFont(RestingPointSize);
    PlaceCaption();
}

void MainTreeItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit signalItemSelected(this);
    }
    QGraphicsPixmapItem::mousePressEvent(event);
}

void MainTreeItem::CreateCaption(QGraphicsScene& scene)
{
    caption = scene.addText(style.caption);
    caption->setDefaultTextColor(style.first);
    caption->setZValue(CaptionZ);
    caption->setAcceptHoverEvents(false);
    SetCaptionFont(RestingPointSize);
    PlaceCaption();
}

void MainTreeItem::PlaceCaption()
{
    if (!caption)
        return;
    caption->setTextWidth(-1);
    // A grown button's caption, in its larger font, is lifted to stay centred on the button.
    caption->setPos(pos() + QPointF(50, hovered ? 4 - CaptionLift : 4));
}

void MainTreeItem::CreateFeatureIcon(const QPixmap& icon)
{
    featureItem = ownScene->addPixmap(icon);
    featureItem->setPos(x() + FeatureOffsetX, y());
    featureItem->setTransformationMode(Qt::SmoothTransformation);
    Controls::ScaleToSize(*featureItem, featureWidth, featureHeight);
    featureItem->setZValue(FeatureZ);
}

qreal MainTreeItem::CaptionReach() const
{
    if (!caption)
        return 0;
    // Measured in the resting font: the larger one of a hovered button would widen the tree's column so far that
    // the case page's right side no longer fits the window.
    QGraphicsTextItem resting(style.caption);
    resting.setFont(CaptionFont(RestingPointSize));
    return caption->x() + resting.boundingRect().width();
}

void MainTreeItem::SetButtonWidth(const int width)
{
    // A hovered or selected button keeps the growth it has reached; only its resting width changes.
    const QRectF bounds = boundingRect();
    const double growth = bounds.height() > 0.0 ? transform().m22() * bounds.height() / buttonHeight : 1.0;
    buttonWidth = width;
    Controls::ScaleToSize(*this, buttonWidth, buttonHeight);
    if (!qFuzzyCompare(growth, 1.0))
        Controls::GrowAboutCentre(*this, growth);
}

QFont MainTreeItem::CaptionFont(int pointSize)
{
    return QFont(QStringLiteral("Trebuchet MS"), pointSize, QFont::Bold);
}

void MainTreeItem::SetCaptionFont(int pointSize)
{
    if (caption)
        caption->setFont(CaptionFont(pointSize));
}

void MainTreeItem::SetCaptionColour(const QColor& colour)
{
    if (!caption)
        return;
    caption->setDefaultTextColor(colour);
    // Setting the text again applies the colour; device and feature names stay plain text.
    caption->setPlainText(style.caption);
}
