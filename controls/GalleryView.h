#pragma once

#include "controls/GalleryEntry.h"

#include <QColor>
#include <QFuture>
#include <QGraphicsView>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <atomic>

class QAction;
class QMenu;

namespace Controls {

class CustomGraphicsScene;
class GraphicsItem;
class ImageHolder;

// The pictures of a case as a grid of thumbnails, one page at a time, and one picture full-size on demand.
class GalleryView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int CoordinateRows = 1000;
    static constexpr int CoordinateColumns = 15;
    static constexpr int PictureNodeType = 6;
    static constexpr int RecoveredDataNodeType = 20;
    static const char* const CorruptedResource;

    explicit GalleryView(QWidget* parent = nullptr);
    // Waits for the coordinates job, then clears.
    ~GalleryView() override;

    void AddItem(int id, const QPixmap& thumbnail, const QString& caption, int nodeType, bool clickable, const QColor& background,
        const QColor& captionColour);
    void Clear();
    void RecalculateItemsGeometry();
    void SelectItem(int index);
    void SetImageHolder(ImageHolder* holder) { imageHolder_ = holder; }
    void SetLayoutEnabled(bool enabled) { layoutEnabled_ = enabled; }
    QSize GetCellSize() const { return QSize(cellWidth_, cellHeight_); }
    int GetItemCount() const { return entries_.size(); }
    GraphicsItem* GetHoveredItem() const { return hoveredItem_; }
    // The thumbnail at index, or null when there is none.
    GraphicsItem* GetItem(int index) const;
    // The picture shown full-size, or null in thumbnail mode.
    GraphicsItem* GetShownItem() const { return shownItem_; }
    bool IsShowingFullSize() const { return showMode_; }
    int GetColumns() const { return columns_; }
    QMenu* GetContextMenu() const { return contextMenu_; }

signals:
    void signalClearCurrentItem();
    void signalExportItem(int id);
    void signalAddToBookmarks(int id);
    void signalExportAll();
    void signalOpenFileWith(int id);
    void signalOpenFileWithRecoveryDataViewer(int id);
    void signalChangeToolbarButton(bool hide);
    void signalBackToThumbnails();

public slots:
    void slotBackToThumbNails();

private slots:
    void contextMenuShow(GraphicsItem* item, QPoint position);
    void slotShowItem(GraphicsItem* item);
    void slotItemHowered(GraphicsItem* item);
    void slotClearCurrentItem();
    void slotSceneContextMenuShow(QPoint position);
    void slotOpenItemWith(GraphicsItem* item);
    void slotOpenItemWithRecoveryDataVeiwer(GraphicsItem* item);
    void slotAddToBookmarks();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateContextMenu();
    QAction* RunContextMenu(const QPoint& position);
    void ComputeCoordinates(int firstRow);
    void AssignCell(int index);
    // The top-left corner of a cell: from the table for its rows and columns (published rows only, the same
    // formula for the rest), the fallback formula beyond its rows.
    QPoint CellCorner(int row, int column) const;
    int RowTop(int row) const;
    int RowPitch() const;
    // The scene's height that shows a last row whole, captions included.
    int ScenePartBelow(int lastRow) const;
    QPoint CentredInCell(const QPoint& corner, const GraphicsItem& item) const;
    int IndexOf(const GraphicsItem* item) const;
    void ShowItem(GraphicsItem* item);
    void ShowFullImage(int id);
    QPixmap LoadFullImage(int id);
    void FitShownItem(GraphicsItem* item, const QSize& size, qreal rotation);
    void ReturnToThumbnails(GraphicsItem* shown);
    void DeleteShownItem();
    QSize ParentSize() const;

    QMutex mutex_;
    CustomGraphicsScene* scene_;
    QVector<GalleryEntry*> entries_;
    GraphicsItem* shownItem_ = nullptr;
    GraphicsItem* hoveredItem_ = nullptr;
    bool clearing_ = false;
    bool showMode_ = false;
    int mode_ = 0;
    int currentIndex_ = 0;
    bool layoutEnabled_ = true;
    // Allocated whole before the job starts so that filling it never moves a row; a row is read only once
    // rowsReady_ has passed it.
    QVector<QVector<QPoint>> coordinates_;
    std::atomic<int> rowsReady_ { 0 };
    std::atomic<bool> stopCoordinates_ { false };
    int columns_ = 0;
    int cellWidth_ = 240;
    int cellHeight_ = 180;
    int marginX_ = 20;
    int marginY_ = 15;
    QFuture<void> coordinatesJob_;
    ImageHolder* imageHolder_ = nullptr;
    QMutex shownMutex_;
    QMenu* contextMenu_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* exportAllAction_ = nullptr;
    QAction* addToBookmarksAction_ = nullptr;
    QAction* backToThumbnailsAction_ = nullptr;
    QAction* openWithAction_ = nullptr;
};

} // namespace Controls
