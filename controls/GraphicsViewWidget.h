#pragma once

#include <QColor>
#include <QMutex>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Controls {
class GalleryView;
class ImageHolder;
} // namespace Controls

// The form's gallery widget: creates the gallery on first use, serialises AddItem and passes the gallery's
// requests on.
class GraphicsViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit GraphicsViewWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Deletes the gallery while this widget can still take the signals of its clearing.
    ~GraphicsViewWidget() override;

    void AddItem(int id, const QPixmap& thumbnail, const QString& caption, int nodeType, bool clickable, const QColor& background,
        const QColor& captionColour);
    void Clear();
    void SelectItem(int index);
    void SetImageHolder(Controls::ImageHolder* holder);
    // Null before first use.
    Controls::GalleryView* GetView() const { return view_; }

signals:
    void signalExportItem(int id);
    void signalAddToBookmarks(int id);
    void signalExportAll();
    void signalOpenFileWith(int id);
    void signalOpenFileWithRecoveryDataViewer(int id);
    void signalChangeToolbarButton(bool hide);
    void signalBackToThumbNails();

public slots:
    void slotExportItem(int id);
    void slotAddToBookmarks(int id);
    void slotExportAll();
    void slotOpenFileWith(int id);
    void slotOpenFileWithRecoveryDataViewer(int id);
    void slotChangeToolbarButton(bool hide);
    void slotBackToThumbNails();

private:
    void CreateView();

    QMutex mutex_;
    Controls::GalleryView* view_ = nullptr;
    bool created_ = false;
};
