#pragma once

#include <QColor>
#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimeLine>

class QGraphicsTextItem;

namespace Controls {

class GalleryView;

// One picture of the gallery: a thumbnail that grows while hovered, or the single picture shown full-size. Its
// caption and its reflection are separate items of the same scene that follow it; Clear deletes them.
class GraphicsItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT

public:
    static constexpr int CaptionLimit = 30;

    GraphicsItem(int id, const QPixmap& picture, QString caption, bool thumbnail, bool clickable, GalleryView* view,
        QColor background, QColor captionColour);
    ~GraphicsItem() override;

    void Clear();

    int GetId() const { return id_; }
    QSize GetSize() const { return QSize(width_, height_); }
    QSize GetPixmapSize() const { return pixmap().size(); }
    QString GetCaption() const { return caption_; }
    QGraphicsTextItem* GetCaptionItem() const { return captionItem_; }
    QGraphicsPixmapItem* GetReflection() const { return reflection_; }

    // The hover handling without an event: the gallery moves the hover from one thumbnail to another.
    void HoverEnter();
    void HoverLeave();

    void SetAnimated(bool animated) { animated_ = animated; }
    void SetSize(int width, int height);
    void SetDuration(int milliseconds);
    void SetFrameCount(int frameCount);
    void SetGrowthDivisor(double divisor) { growthDivisor_ = divisor; }

signals:
    void contextMenuShow(GraphicsItem* thisItem, QPoint coordinates);
    void showItem(GraphicsItem* thisItem);
    void howerEnter(GraphicsItem* thisItem);

public slots:
    void setFrame(int frame);
    void updateItemPosition();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void FitToSize();
    void PlaceCaption(int x, int y);
    void AddReflection(const QPixmap& picture);
    QPixmap MakeReflection(const QPixmap& picture) const;

    QTimeLine timeLine_;
    QString caption_;
    int id_;
    double pendingZ_ = 0.5;
    bool leaving_ = false;
    bool animated_ = true;
    int duration_ = 150;
    int frameCount_ = 150;
    double growthDivisor_ = 430.0;
    int width_ = 0;
    int height_ = 0;
    QGraphicsPixmapItem* reflection_ = nullptr;
    QGraphicsTextItem* captionItem_ = nullptr;
    GalleryView* view_;
    bool initialised_ = false;
    bool clickable_;
    QColor background_;
    QColor captionColour_;
};

} // namespace Controls
