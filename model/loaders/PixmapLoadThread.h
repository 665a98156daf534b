#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>

class QIODevice;

namespace Model {

class BinaryDataStream;
class DatabaseModel;

// Makes one tile per stored file for the review views. Without a default pixmap it decodes each file
// as a thumbnail and fills the gallery a page at a time, waiting at the end of each page until the view
// asks for the next or the previous one. With a default pixmap it hands out that pixmap for every file
// and reads nothing. The thread stops cooperatively; Stop also ends a wait.
class PixmapLoadThread : public QThread {
    Q_OBJECT

public:
    static constexpr int ThumbnailWidth = 240;
    static constexpr int ThumbnailHeight = 180;
    static constexpr int PlaceholderWidth = 180;
    static constexpr int PlaceholderHeight = 135;
    static constexpr int SmallestEdge = 25;
    static constexpr int DecodingQuality = 20;
    // Larger files get the large-image placeholder and are never read.
    static constexpr int64_t ThumbnailSizeLimit = 52428800;
    static const char* const CorruptedResource;
    static const char* const LargeImageResource;

    explicit PixmapLoadThread(DatabaseModel* model, QObject* parent = nullptr);
    // Stops a running thread and waits for it.
    ~PixmapLoadThread() override;

    void SetModel(DatabaseModel* model);
    // Takes the first number of each pair: the stored file's BINARIES ID (the pairs of
    // DatabaseModel::GetBinariesKrItemsIdsByContent).
    void SetItems(const QList<QPair<uint32_t, uint32_t>>& items);
    // Files per gallery page; a size below 1 makes the whole list one page.
    void SetPageSize(int pageSize);
    // The size above which a file gets the large-image placeholder; ThumbnailSizeLimit unless set.
    void SetThumbnailSizeLimit(int64_t limit) { thumbnailSizeLimit_ = limit; }
    void SetDefaultPixmap(const QPixmap& pixmap);
    bool HasDefaultPixmap() const { return hasDefault_; }

    void Pause();
    void Resume();
    void Stop();
    // Whether the thread is blocked until it is resumed or stopped: nothing more comes until then.
    bool IsWaiting() const;

    // Decodes an image straight at its thumbnail size: a small picture keeps its size with no edge
    // below SmallestEdge, a larger one is fitted into the box; false when nothing could be decoded.
    static bool DecodeThumbnail(QIODevice* device, QImage& image, int boxWidth, int boxHeight);

signals:
    void signalCaseCorrupted();
    void signalCloseCaseWithoutSave();
    // (files done, file count); the thread now waits for the next or previous page.
    void signalPageLoaded(int done, int count);
    // (tile, item name, position, file count, binary ID, item icon). The tile travels by value, so a delivery that
    // never arrives (its receiver went first) takes its picture with it; every default tile shares the one picture.
    void signalPixmapLoaded(QPixmap pixmap, QString name, int position, int count, int binaryId, int icon);
    void signalLargeBinaryDetected();

public slots:
    void slotLoadNextPage();
    // Goes back to the first file of the page before the one just shown.
    void slotLoadPrevPage();

protected:
    void run() override;

    // Clears the stop of an earlier run.
    void BeginRun() { stop_ = false; }
    bool IsStopping() const { return stop_; }
    // Waits while the thread is paused, ending the wait at a stop. With a read open it waits not at all but answers
    // false when it would wait: the caller ends its read and asks again.
    bool WaitWhilePaused(bool readOpen = false);
    // Reports a damaged case; a run that meets one ends.
    void ReportCaseCorrupted();
    // Ends the work of a run on its thread: the case keeps no connection of it.
    void ReleaseThreadConnection();

    DatabaseModel* model_;
    QList<int> items_;

private:
    // Loads every file; returns early at a stop.
    void LoadThumbnails();
    // The tile of one file: its thumbnail, or the placeholder of a damaged or a too large file.
    QPixmap MakeThumbnail(BinaryDataStream& stream, QByteArray& buffer);
    QPixmap MakeCorruptedPlaceholder();
    QPixmap MakeLargeImagePlaceholder();
    static QImage LoadPlaceholder(const char* resource);
    // The position of the next file, taking a move back into account.
    int NextPosition();

    std::atomic_bool stop_ { false };
    bool hasDefault_ = false;
    QPixmap defaultPixmap_;
    // Guards paused_, waiting_ and position_.
    mutable QMutex mutex_;
    QWaitCondition resumed_;
    bool paused_ = false;
    bool waiting_ = false;
    int position_ = 0;
    int pageSize_ = 0;
    int64_t thumbnailSizeLimit_ = ThumbnailSizeLimit;
    bool largeSeen_ = false;
    QImage corruptedPlaceholder_;
    QImage largePlaceholder_;
};

} // namespace Model
