#include "bench/gui/GalleryWidgetBench.h"

#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "controls/GalleryView.h"
#include "controls/GraphicsViewWidget.h"
#include "model/loaders/PixmapLoadThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSemaphore>
#include <QThread>

#include <cstdio>

namespace GuiBench {

namespace {

    const int Pages = 10;
    const int PageSize = 100;
    const int PictureNodeType = 6;

    // Delivers thumbnails as the case model's picture loader does: one queued signal per tile, one per page, and
    // a wait at the end of each page until the view asks for the next.
    class ThumbnailSource : public QThread {
        Q_OBJECT

    public:
        void NextPage() { nextPage_.release(); }

    signals:
        void signalPixmapLoaded(QPixmap pixmap, QString name, int position, int count, int binaryId, int icon);
        void signalPageLoaded(int done, int count);

    protected:
        void run() override
        {
            const int count = Pages * PageSize;
            for (int position = 0; position < count; ++position) {
                QImage tile(
                    Model::PixmapLoadThread::ThumbnailWidth, Model::PixmapLoadThread::ThumbnailHeight, QImage::Format_RGB32);
                tile.fill(QColor::fromHsv(position % 360, 160, 200));
                QPainter(&tile).drawText(tile.rect(), Qt::AlignCenter, QString::number(position));
                emit signalPixmapLoaded(QPixmap::fromImage(tile), QStringLiteral("IMG_%1.JPG").arg(position), position, count,
                    position + 1, PictureNodeType);
                if ((position + 1) % PageSize == 0) {
                    emit signalPageLoaded(position + 1, count);
                    if (position + 1 < count)
                        nextPage_.acquire();
                }
            }
        }

    private:
        QSemaphore nextPage_;
    };

} // namespace

int RunGalleryWidget()
{
    GraphicsViewWidget widget;
    widget.resize(1280, 800);
    widget.show();
    // As the main window view creates a gallery: one empty thumbnail added and cleared, which also readies the
    // captions' font before the measurement.
    widget.AddItem(0, QPixmap(), QString(), PictureNodeType, false, QColor(26, 26, 26), Qt::white);
    widget.Clear();
    InputStallProbe probe;
    ThumbnailSource source;
    int pagesDone = 0;
    QEventLoop loop;
    QObject::connect(&source, &ThumbnailSource::signalPixmapLoaded, &widget,
        [&widget](const QPixmap& pixmap, const QString& name, int position, int, int binaryId, int icon) {
            // As the main window view does: the gallery is cleared before the next page arrives.
            if (position % PageSize == 0)
                widget.Clear();
            widget.AddItem(binaryId, pixmap, name, icon, true, QColor(26, 26, 26), Qt::white);
        });
    QObject::connect(&source, &ThumbnailSource::signalPageLoaded, &widget, [&](int done, int count) {
        ++pagesDone;
        if (done == count)
            loop.quit();
        else
            source.NextPage();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    probe.Reset();
    source.start();
    loop.exec();
    source.wait();
    const auto stall = probe.LongestStall();
    std::printf("pages=%d thumbnails=%d shown=%d elapsed_ms=%lld longest_stall_ms=%lld\n", pagesDone, Pages * PageSize,
        widget.GetView()->GetItemCount(), static_cast<long long>(elapsed.elapsed()), static_cast<long long>(stall.count()));
    std::printf("%s\n", StallResultLine("gallery-widget", stall).c_str());
    return pagesDone == Pages ? 0 : 1;
}

} // namespace GuiBench

#include "GalleryWidgetBench.moc"
