/*
 * Turns a list of stored files into tiles on a worker thread and emits them in order. The run loop
 * walks positions in the list; for each it takes the item's name and icon from the current page of
 * reads, then decodes the file or picks a placeholder. At a page end it closes those reads, pauses
 * itself and tells the view, whose slots resume it, for a step back after moving the shared
 * position. The mutex guards the pause state and the position; the stop flag is atomic and is
 * looked at between steps.
 */
#include "model/loaders/PixmapLoadThread.h"

#include "model/CaseCorruptedException.h"
#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "model/loaders/StoredFilePage.h"
#include "model/loaders/StoredFileRead.h"
#include "model/stream/BinaryDataStream.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

#include <algorithm>
#include <optional>

namespace Model {

namespace {

    const int ReadBufferStart = 1024 * 1024;
    // The ICON of a picture, assumed when the item cannot be found.
    const int PictureIcon = 6;
    // A recovered file is shown under the name of the item it was recovered from.
    const int RecoveredFileIcon = 20;

} // namespace

const char* const PixmapLoadThread::CorruptedResource = ":/VelmoraKR/Resources/Images/Corrupted.png";
const char* const PixmapLoadThread::LargeImageResource = ":/VelmoraKR/Resources/Images/Large_image.png";

PixmapLoadThread::PixmapLoadThread(DatabaseModel* model, QObject* parent)
    : QThread(parent)
    , model_(model)
{
}

PixmapLoadThread::~PixmapLoadThread()
{
    // The running thread uses this object's members, so it must have ended before they are
    // destroyed.
    Platform::JoinThread(*this, [this] { Stop(); });
}

void PixmapLoadThread::SetModel(DatabaseModel* model)
{
    model_ = model;
}

void PixmapLoadThread::SetItems(const QList<QPair<uint32_t, uint32_t>>& items)
{
    // The run reads this list without the lock and takes its length once, so the list must be set
    // before the thread starts.
    items_.clear();
    for (const auto& item : items)
        items_.append(static_cast<int>(item.first));
}

void PixmapLoadThread::SetPageSize(int pageSize)
{
    pageSize_ = pageSize;
}

void PixmapLoadThread::SetDefaultPixmap(const QPixmap& pixmap)
{
    defaultPixmap_ = pixmap;
    // A flag of its own, so that even a null pixmap counts as the default and switches decoding
    // off.
    hasDefault_ = true;
}

void PixmapLoadThread::Pause()
{
    QMutexLocker guard(&mutex_);
    paused_ = true;
}

void PixmapLoadThread::Resume()
{
    {
        QMutexLocker guard(&mutex_);
        paused_ = false;
    }
    resumed_.wakeAll();
}

void PixmapLoadThread::Stop()
{
    {
        // Set under the mutex, so that a thread about to wait sees it.
        QMutexLocker guard(&mutex_);
        stop_ = true;
    }
    // Clears the pause and wakes the thread, which would otherwise sleep on without looking at the
    // stop flag.
    Resume();
}

void PixmapLoadThread::slotLoadNextPage()
{
    Resume();
}

void PixmapLoadThread::slotLoadPrevPage()
{
    {
        QMutexLocker guard(&mutex_);
        if (pageSize_ > 0) {
            const int shown = (position_ + 1) % pageSize_;
            // Leaves the position one before the wanted file, because NextPosition adds one. With
            // pages of 10, waiting after file 29 gives shown 0 and 29 - 20 = 9, so file 10 comes
            // next. On a short last page ending at 24, shown is 5 and 24 - 15 = 9, again file 10.
            position_ -= shown != 0 ? shown + pageSize_ : 2 * pageSize_;
        }
        // Asked on the first page, the thread starts that page over.
        position_ = std::max(position_, -1);
    }
    Resume();
}

bool PixmapLoadThread::WaitWhilePaused(bool readOpen)
{
    QMutexLocker guard(&mutex_);
    // Asked under the same lock as the wait: a pause that came after a look of its own would find the read open.
    if (readOpen && paused_ && !stop_)
        return false;
    // A loop, since a condition wait can wake without cause and a new pause can come before this
    // thread has the mutex again.
    while (paused_ && !stop_) {
        waiting_ = true;
        resumed_.wait(&mutex_);
    }
    waiting_ = false;
    return true;
}

bool PixmapLoadThread::IsWaiting() const
{
    QMutexLocker guard(&mutex_);
    return waiting_;
}

int PixmapLoadThread::NextPosition()
{
    QMutexLocker guard(&mutex_);
    return ++position_;
}

void PixmapLoadThread::run()
{
    TRACE_METHOD("Model::PixmapLoadThread::run");
    BeginRun();
    largeSeen_ = false;
    if (!model_)
        return;
    {
        QMutexLocker guard(&mutex_);
        position_ = 0;
    }
    // No exception may leave a thread's run, so each ends here. LoadThumbnails has then destroyed
    // its page, and with it the page's statements, before the connection is closed below.
    try {
        LoadThumbnails();
    } catch (const Utils::CaseCorruptedException&) {
        ReportCaseCorrupted();
    } catch (const std::exception& error) {
        Tracer::PrintError("Model::PixmapLoadThread::run: loading ended on an error: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Model::PixmapLoadThread::run: loading ended on an unknown error.");
    }
    ReleaseThreadConnection();
}

void PixmapLoadThread::LoadThumbnails()
{
    const int count = items_.size();
    // The reads of the page being loaded; none while the thread waits.
    std::optional<StoredFilePage> page;
    // One buffer serves the whole run: it grows for a larger file and does not shrink, so later
    // files seldom need an allocation.
    QByteArray buffer(ReadBufferStart, Qt::Uninitialized);
    for (int position = 0; position < count; position = NextPosition()) {
        if (stop_)
            return;
        // Made anew for the first file after a page end or a pause, when the earlier reads were
        // closed.
        if (!page)
            page.emplace(*model_);
        const int binaryId = items_.at(position);
        const StoredFilePage::ItemFacts item = page->Facts(items_, position);
        const int icon = item.icon.value_or(PictureIcon);
        const QString& name = icon == RecoveredFileIcon ? item.parentName : item.name;
        if (hasDefault_) {
            emit signalPixmapLoaded(defaultPixmap_, name, position, count, binaryId, icon);
            // Skips the page end and the pause check below, so default tiles run through the whole
            // list without waiting; a stop still ends them.
            continue;
        }
        const QPixmap pixmap = MakeThumbnail(page->Open(binaryId), buffer);
        // Reading and decoding can take long; a stop that came meanwhile drops the finished tile.
        if (stop_)
            return;
        emit signalPixmapLoaded(pixmap, name, position, count, binaryId, icon);
        // Every file tile counts towards its page, placeholders included, so each page ends, the last one too.
        const bool pageEnds = (pageSize_ > 0 && (position + 1) % pageSize_ == 0) || position + 1 == count;
        if (pageEnds) {
            page.reset();
            // Paused before the view hears of it, so that its answer cannot come first and be lost.
            Pause();
            emit signalPageLoaded(position + 1, count);
        }
        // Paused from outside too (an export runs), whenever the pause comes: no read is kept open while waiting.
        while (!WaitWhilePaused(page.has_value()))
            page.reset();
    }
    // Reached only once the view has resumed the thread after the last page, so the notice follows
    // all tiles.
    if (largeSeen_ && !stop_)
        emit signalLargeBinaryDetected();
}

QPixmap PixmapLoadThread::MakeThumbnail(BinaryDataStream& stream, QByteArray& buffer)
{
    const int64_t size = stream.GetSize();
    if (size > thumbnailSizeLimit_) {
        largeSeen_ = true;
        return MakeLargeImagePlaceholder();
    }
    if (size == 0)
        return MakeCorruptedPlaceholder();
    // The size check above comes first, so a too large file neither grows the buffer nor is read.
    const int32_t read = ReadStoredFile(stream, buffer, static_cast<int32_t>(size));
    if (read == 0)
        return MakeCorruptedPlaceholder();
    // Wraps the buffer without copying and covers just the bytes read, as the rest may be left
    // from a larger file. The image is decoded before the buffer is used again.
    QByteArray bytes = QByteArray::fromRawData(buffer.constData(), read);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImage image;
    if (!DecodeThumbnail(&device, image, ThumbnailWidth, ThumbnailHeight))
        return MakeCorruptedPlaceholder();
    return QPixmap::fromImage(image);
}

bool PixmapLoadThread::DecodeThumbnail(QIODevice* device, QImage& image, int boxWidth, int boxHeight)
{
    QImageReader reader(device);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // Both cases keep the aspect ratio: 10 x 10 grows to 25 x 25, 100 x 50 stays as it is, and
    // 4000 x 1000 becomes 240 x 60 in a box of 240 x 180.
    QSize target;
    if (size.width() < boxWidth && size.height() < boxHeight)
        target = size.scaled(std::max(size.width(), SmallestEdge), std::max(size.height(), SmallestEdge), Qt::KeepAspectRatio);
    else
        target = size.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio);
    // Set before the read, so that the reader delivers the image at the target size and no
    // full-size copy is kept here.
    reader.setScaledSize(target);
    reader.setQuality(DecodingQuality);
    return reader.read(&image);
}

QPixmap PixmapLoadThread::MakeCorruptedPlaceholder()
{
    // Loaded at first use and kept as an image; if loading fails it stays null and the next call
    // tries again.
    if (corruptedPlaceholder_.isNull())
        corruptedPlaceholder_ = LoadPlaceholder(CorruptedResource);
    return QPixmap::fromImage(corruptedPlaceholder_);
}

QPixmap PixmapLoadThread::MakeLargeImagePlaceholder()
{
    if (largePlaceholder_.isNull())
        largePlaceholder_ = LoadPlaceholder(LargeImageResource);
    return QPixmap::fromImage(largePlaceholder_);
}

QImage PixmapLoadThread::LoadPlaceholder(const char* resource)
{
    CaseResources::Ensure();
    return QImage(QString::fromLatin1(resource))
        .scaled(PlaceholderWidth, PlaceholderHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PixmapLoadThread::ReportCaseCorrupted()
{
    Tracer::PrintError("Model::PixmapLoadThread: a stored file cannot be deciphered; the case is damaged.");
    emit signalCaseCorrupted();
    emit signalCloseCaseWithoutSave();
}

void PixmapLoadThread::ReleaseThreadConnection()
{
    if (!model_)
        return;
    // This is the last step of a run, outside its handlers, so a failure to close is logged here
    // and goes no further.
    try {
        model_->CloseThreadConnection();
    } catch (...) {
        Tracer::PrintError("Model::PixmapLoadThread: the thread's connection could not be closed.");
    }
}

} // namespace Model
