/*
 * Loads the stored files of four categories on background threads and hands them to the view as
 * signals. One table of member pointers lets the same code fill, start and connect each category.
 * A fill leaves a running thread alone, reads the list and starts a thread, or replays the end of
 * a finished run. Recovered files pass through a second, checking thread and are matched to its
 * answers by order. StopLoaders raises loaderGeneration_ before it joins and destroys the threads,
 * so that late deliveries are dropped.
 */
#include "mvc/MVC_Model.h"

#include "model/loaders/BinaryLoadThread.h"
#include "model/loaders/PixmapLoadThread.h"
#include "mvc/MVC_Constants.h"
#include "mvc/RecoveredDataCheck.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/crypto/BlowfishCipher.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "resources/Resources.h"

#include <QCoreApplication>

#include <stdexcept>

namespace ModelViewController {

namespace {

    const char* const MultimediaPicturePath = ":/VelmoraKR/Resources/Images/Multimedia.png";
    const char* const RecoveredDataPicturePath = ":/VelmoraKR/Resources/Images/Delete.png";
    const int DefaultPictureWidth = 160;
    const int DefaultPictureHeight = 120;

    using ItemSlot = void (MVC_Model::*)(QPixmap, QString, int, int, int, int);

} // namespace

// What tells the four stored-file categories apart.
struct MVC_Model::LoaderCategory {
    int bit;
    // The node types of the category's stored files.
    QList<int> nodeTypes;
    // Pointers to members, not to objects: the shared static table holds no model's data, and
    // this->* picks the list and thread of the model at hand.
    QVector<QPair<uint32_t, uint32_t>> MVC_Model::*items;
    std::unique_ptr<Model::PixmapLoadThread> MVC_Model::*loader;
    void (MVC_Model::*begin)(int);
    // Called when a finished run is replayed. For recovered data it is a slot, not a signal, so a
    // replayed end also goes through the check's queue.
    void (MVC_Model::*end)();
    // Null for the map, whose thread sends whole files.
    ItemSlot itemSlot;
    // Where the thread's finished() goes; null for the map, whose own end is not announced.
    void (MVC_Model::*finishedSlot)();
    // Null for a thread that decodes its files.
    const QPixmap MVC_Model::*defaultPicture;
};

// The picture is fitted into 160 by 120 with its proportions kept: one of 256 by 256 becomes 120
// by 120. Any bit other than MultimediaFeature gets the recovered-data picture.
QPixmap MVC_Model::DefaultLoaderPicture(int bit)
{
    Resources::Ensure();
    return QPixmap(QString::fromLatin1(bit == MultimediaFeature ? MultimediaPicturePath : RecoveredDataPicturePath))
        .scaled(DefaultPictureWidth, DefaultPictureHeight, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// The table is built on the first call and lives as long as the program, so callers may keep the
// reference. A bit without an entry throws, so grid-only features must be kept away from here.
const MVC_Model::LoaderCategory& MVC_Model::CategoryOf(int bit)
{
    static const LoaderCategory categories[] = {
        { PicturesFeature, { 6 }, &MVC_Model::pictureItems_, &MVC_Model::pictureLoader_,
            &MVC_Model::signalGraphicsModelsBeginChanging, &MVC_Model::signalGraphicsModelsEndChanging,
            &MVC_Model::slotPixmapLoaded, &MVC_Model::slotGraphicsModelsEndChanging, nullptr },
        { MultimediaFeature, { 7, 25 }, &MVC_Model::multimediaItems_, &MVC_Model::multimediaLoader_,
            &MVC_Model::signalMultimediaModelsBeginChanging, &MVC_Model::signalMultimediaModelsEndChanging,
            &MVC_Model::slotMultimediaLoaded, &MVC_Model::slotMultimediaModelsEndChanging, &MVC_Model::multimediaPicture_ },
        { RecoveredDataFeature, { 20 }, &MVC_Model::recoveredDataItems_, &MVC_Model::recoveredDataLoader_,
            &MVC_Model::signalRecoveredDataModelsBeginChanging, &MVC_Model::slotRecoveryModelsEndChanging,
            &MVC_Model::slotRecoveredDataLoaded, &MVC_Model::slotRecoveryModelsEndChanging, &MVC_Model::recoveredDataPicture_ },
        { MapDataFeature, { 26 }, &MVC_Model::mapItems_, &MVC_Model::mapLoader_,
            &MVC_Model::signalGoogleEarthDataModelsBeginChanging, &MVC_Model::signalGoogleEarthModelsEndChanging, nullptr,
            nullptr, nullptr },
    };
    for (const LoaderCategory& category : categories)
        if (category.bit == bit)
            return category;
    throw std::logic_error("no loader for content feature " + std::to_string(bit));
}

// Null until the category's first start and again after StopLoaders. The model keeps ownership, so
// the pointer must not be held across a stop.
const Model::PixmapLoadThread* MVC_Model::GetLoaderThread(int bit) const
{
    return (this->*CategoryOf(bit).loader).get();
}

void MVC_Model::FillLoaderModel(int bit, bool quiet)
{
    const LoaderCategory& category = CategoryOf(bit);
    const std::unique_ptr<Model::PixmapLoadThread>& loader = this->*category.loader;
    const QVector<QPair<uint32_t, uint32_t>>& items = this->*category.items;
    // The running thread goes on delivering, so only the begin is announced, with the size of the
    // list already read; sending the end here would come too early.
    if (loader && loader->isRunning()) {
        if (!quiet)
            emit(this->*category.begin)(items.size());
        return;
    }
    if (LoaderItemsUnread(bit)) {
        StartLoader(category, quiet);
        return;
    }
    // A finished run, or a category without files: what it loaded is replayed as loaded, without reading the case again.
    if (!quiet)
        emit(this->*category.begin)(items.size());
    (this->*category.end)();
}

// A list with entries counts as read whatever the change count says. An empty one depends on its
// stamp: read at change count 12, it is still read at 12 and unread at 13.
bool MVC_Model::LoaderItemsUnread(int bit) const
{
    const LoaderCategory& category = CategoryOf(bit);
    const std::unique_ptr<Model::PixmapLoadThread>& loader = this->*category.loader;
    if (!(this->*category.items).isEmpty() || (loader && loader->isRunning()))
        return false;
    // A category without files counts as read while the case is as it was when its files were read.
    const auto read = filesReadAt_.find(bit);
    return read == filesReadAt_.end() || !database_ || read->second != database_->ChangeCount();
}

void MVC_Model::StartLoader(const LoaderCategory& category, bool quiet)
{
    TRACE_METHOD("ModelViewController::MVC_Model::StartLoader");
    // Neither begin nor end is announced in this case, and the category stays unread, so a later
    // fill tries again.
    if (!database_ || !database_->IsOpen()) {
        Tracer::PrintError("No case is open; the loader of content feature %d is not started.", category.bit);
        return;
    }
    QVector<QPair<uint32_t, uint32_t>>& items = this->*category.items;
    uint64_t readAt = 0;
    // Takes the list already read for this category, with the change count of that read, if there
    // is one; otherwise the case is read here, on the calling thread.
    if (!TakeOpenFiles(category.bit, &items, &readAt)) {
        // Taken before the read on purpose. If the case goes from 12 to 13 during the read, the
        // stamp stays 12 and an empty result is read again, not taken as current.
        readAt = database_->ChangeCount();
        items = ReadCategoryItems(*database_, category);
    }
    filesReadAt_[category.bit] = readAt;
    // Sent before the thread starts, so that the view knows the count before the first item
    // arrives.
    if (!quiet)
        emit(this->*category.begin)(items.size());
    Model::PixmapLoadThread& loader = LoaderThread(category);
    // The setters below are for a thread at rest; one that is already running keeps the items it
    // was given.
    if (loader.isRunning())
        return;
    loader.SetModel(database_.get());
    loader.SetItems(items.toList());
    if (category.bit == PicturesFeature)
        loader.SetPageSize(MVC_Constants::Instance()->picturesPerPage);
    // Only multimedia and recovered data have a default picture; pictures are decoded and the map
    // sends whole files.
    if (category.defaultPicture)
        loader.SetDefaultPixmap(this->*category.defaultPicture);
    loader.start(QThread::InheritPriority);
}

QVector<QPair<uint32_t, uint32_t>> MVC_Model::ReadCategoryItems(Model::DatabaseModel& database, const LoaderCategory& category)
{
    return QVector<QPair<uint32_t, uint32_t>>::fromList(database.GetBinariesKrItemsIdsByContent(category.nodeTypes));
}

// Makes the thread on first use and connects it only then. A reused thread keeps its connections;
// connecting it again would deliver each item twice.
Model::PixmapLoadThread& MVC_Model::LoaderThread(const LoaderCategory& category)
{
    std::unique_ptr<Model::PixmapLoadThread>& loader = this->*category.loader;
    if (loader)
        return *loader;
    if (category.bit == MapDataFeature) {
        auto map = std::make_unique<Model::BinaryLoadThread>(database_.get());
        const uint64_t generation = loaderGeneration_;
        // Connected while the pointer still has its own type: the member it moves into knows only
        // the base class, which is also why ConnectLoader leaves this signal out.
        connect(map.get(), &Model::BinaryLoadThread::signalDataLoaded, this, [this, generation](const QByteArray& data) {
            if (IsCurrent(generation))
                slotGoogleEarthDataLoaded(data);
        });
        loader = std::move(map);
    } else {
        loader = std::make_unique<Model::PixmapLoadThread>(database_.get());
    }
    ConnectLoader(category, *loader);
    return *loader;
}

// Every delivery but the corrupted-case report carries the generation it was connected under: what a
// stopped loader queued is dropped on arrival.
void MVC_Model::ConnectLoader(const LoaderCategory& category, Model::PixmapLoadThread& loader)
{
    using Model::PixmapLoadThread;
    // Captured by value in the lambdas below. A loader connected at generation 3 still carries 3
    // after a stop has raised the counter to 4, so its queued calls are ignored.
    const uint64_t generation = loaderGeneration_;
    // The loader waits until the view has handled the report, also while the model is stopping it.
    connect(&loader, &PixmapLoadThread::signalCaseCorrupted, this, &MVC_Model::signalCaseCorrupted, Qt::BlockingQueuedConnection);
    connect(&loader, &PixmapLoadThread::signalCloseCaseWithoutSave, this, [this, generation] {
        if (IsCurrent(generation))
            slotModelClosed();
    });
    if (category.itemSlot) {
        const ItemSlot slot = category.itemSlot;
        connect(&loader, &PixmapLoadThread::signalPixmapLoaded, this,
            [this, generation, slot](const QPixmap& pixmap, const QString& text, int index, int count, int id, int type) {
                if (IsCurrent(generation))
                    (this->*slot)(pixmap, text, index, count, id, type);
            });
    }
    // Qt delivers queued calls to one receiver in the order they were posted, so the end arrives
    // after the last item the thread sent.
    if (category.finishedSlot) {
        const auto finished = category.finishedSlot;
        connect(&loader, &QThread::finished, this, [this, generation, finished] {
            if (IsCurrent(generation))
                (this->*finished)();
        });
    }
    if (category.bit == PicturesFeature) {
        connect(&loader, &PixmapLoadThread::signalLargeBinaryDetected, this, [this, generation] {
            if (IsCurrent(generation))
                slotLargeBinaryDetected();
        });
        connect(&loader, &PixmapLoadThread::signalPageLoaded, this, [this, generation](int index, int count) {
            if (IsCurrent(generation))
                emit signalGraphicViewPageLoaded(index, count);
        });
        // These two run the other way, from model to loader. They need no generation, as Qt drops
        // the connections when the loader is destroyed.
        connect(this, &MVC_Model::signalLoadNextPage, &loader, &PixmapLoadThread::slotLoadNextPage);
        connect(this, &MVC_Model::signalLoadPrevPage, &loader, &PixmapLoadThread::slotLoadPrevPage);
    }
    if (category.bit == RecoveredDataFeature)
        EnsureRecoveredDataCheck();
}

// Called when the loader is connected and again for each loaded item; only the first call creates
// the check. Its signals are connected before start(), so no answer can be missed.
void MVC_Model::EnsureRecoveredDataCheck()
{
    if (recoveredDataCheck_)
        return;
    recoveredDataCheck_ = std::make_unique<RecoveredDataCheck>(database_.get());
    const uint64_t generation = loaderGeneration_;
    connect(recoveredDataCheck_.get(), &RecoveredDataCheck::signalChecked, this, [this, generation](bool announced) {
        if (IsCurrent(generation))
            slotRecoveredDataChecked(announced);
    });
    connect(recoveredDataCheck_.get(), &RecoveredDataCheck::signalEndReached, this, [this, generation] {
        if (IsCurrent(generation))
            emit signalRecoveryModelsEndChanging();
    });
    recoveredDataCheck_->start();
}

void MVC_Model::slotPixmapLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType)
{
    emit signalGraphicsModelsChanged(index, count, id, pixmap, itemText, nodeType);
}

void MVC_Model::slotMultimediaLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType)
{
    emit signalMultimediaModelsChanged(index, count, id, pixmap, itemText, nodeType);
}

void MVC_Model::slotRecoveredDataLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType)
{
    EnsureRecoveredDataCheck();
    // Enqueued before the file is handed to the check, because an answer names no file and is
    // matched by position: with files 5, 8 and 9 queued, the second answer belongs to 8.
    pendingRecoveredItems_.enqueue({ pixmap, itemText, index, count, id, nodeType });
    // Checked off this thread, in order: a large stored file must not stall the gallery.
    recoveredDataCheck_->QueueFile(id);
}

void MVC_Model::slotRecoveredDataChecked(bool announced)
{
    if (pendingRecoveredItems_.isEmpty())
        return;
    // The item is taken off even when it is not announced; left in place, it would shift every
    // later answer to the wrong file.
    const PendingRecoveredItem item = pendingRecoveredItems_.dequeue();
    if (announced)
        emit signalRecoveredDataModelsChanged(item.index, item.count, item.id, item.pixmap, item.itemText, item.nodeType);
}

void MVC_Model::slotGoogleEarthDataLoaded(QByteArray data)
{
    try {
        std::vector<uint8_t> text = BlowfishCipher().Decrypt(std::vector<uint8_t>(data.cbegin(), data.cend()));
        // The added zero ends the text for fromUtf8, which is given no length. Empty output thus
        // becomes an empty string. If deciphering throws, the error is logged and nothing is sent.
        text.push_back(0);
        // KML is UTF-8; the text ends at its first zero byte.
        emit signalGoogleEarthDataModelsChanged(QString::fromUtf8(reinterpret_cast<const char*>(text.data())));
    } catch (const std::exception& error) {
        Tracer::PrintError("Map data of %d bytes could not be deciphered: %s", data.size(), error.what());
    }
}

void MVC_Model::slotLargeBinaryDetected()
{
    emit signalShowMessage(QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Warning.Caption.LargeImage"),
        QCoreApplication::translate("ModelViewController::MVC_Model", "Model.Warning.Text.LargeImage"), MessageIcon::Information);
}

void MVC_Model::slotGraphicsModelsEndChanging()
{
    emit signalGraphicsModelsEndChanging();
}

void MVC_Model::slotMultimediaModelsEndChanging()
{
    emit signalMultimediaModelsEndChanging();
}

// Reached both from the loader's finished() and from a replay. With a check, the view's end signal
// comes later, from signalEndReached; without one, nothing is queued and it is sent at once.
void MVC_Model::slotRecoveryModelsEndChanging()
{
    // Queued behind the files still being checked, so that the view hears of the end after the last of them.
    if (recoveredDataCheck_)
        recoveredDataCheck_->QueueEnd();
    else
        emit signalRecoveryModelsEndChanging();
}

// Stops and destroys the threads but leaves the item lists alone, so a list with entries still
// counts as read afterwards.
void MVC_Model::StopLoaders()
{
    TRACE_METHOD("ModelViewController::MVC_Model::StopLoaders");
    // Raised first: the joins below handle events, and what the loaders queued must not get through.
    ++loaderGeneration_;
    StopLoader(pictureLoader_);
    StopLoader(multimediaLoader_);
    StopLoader(recoveredDataLoader_);
    // Stopped after the loader that feeds it, and joined before the reset, since Qt aborts the
    // program when a running QThread is destroyed.
    if (recoveredDataCheck_) {
        RecoveredDataCheck& check = *recoveredDataCheck_;
        Platform::JoinThread(check, [&check] { check.Stop(); });
        recoveredDataCheck_.reset();
    }
    // The answers to these items will not come any more. A leftover entry would be paired with the
    // first answer of the next check.
    pendingRecoveredItems_.clear();
    StopLoader(mapLoader_);
}

// A finished thread goes too: its deliveries may still wait in the queue, and a new one costs little.
void MVC_Model::StopLoader(std::unique_ptr<Model::PixmapLoadThread>& loader)
{
    if (!loader)
        return;
    Model::PixmapLoadThread& thread = *loader;
    Platform::JoinThread(thread, [&thread] { thread.Stop(); });
    loader.reset();
}

// Acts on the loaders running at this moment; one started later is not paused by this call. The
// map loader is not among them.
void MVC_Model::PauseLoaders()
{
    for (Model::PixmapLoadThread* loader : { pictureLoader_.get(), multimediaLoader_.get(), recoveredDataLoader_.get() })
        if (loader && loader->isRunning())
            loader->Pause();
}

// Covers the same three loaders as PauseLoaders. One that has ended in the meantime is skipped.
void MVC_Model::ResumeLoaders()
{
    for (Model::PixmapLoadThread* loader : { pictureLoader_.get(), multimediaLoader_.get(), recoveredDataLoader_.get() })
        if (loader && loader->isRunning())
            loader->Resume();
}

} // namespace ModelViewController
