#include "model/CaseResources.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/detect/DetectorWrapper.h"
#include "model/loaders/BinaryLoadThread.h"
#include "model/loaders/GraphicImageHolder.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/loaders/StoredFilePage.h"
#include "model/tree/BinaryWrapper.h"
#include "model/tree/INodeWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "tests/model/GridFixture.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QTest>

#include <QCoreApplication>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const int PictureIcon = 6;
const int RecoveredFileIcon = 20;
const int WaitMilliseconds = 120000;
const int64_t MiB = 1024 * 1024;

// A picture followed by zeros up to the size: readers stop at the picture's end.
QByteArray PaddedPng(int64_t size)
{
    QByteArray bytes = Png(40, 20);
    bytes.append(QByteArray(static_cast<int>(size) - bytes.size(), '\0'));
    return bytes;
}

QImage Placeholder(const char* resource)
{
    Model::CaseResources::Ensure();
    return QImage(QString::fromLatin1(resource))
        .scaled(Model::PixmapLoadThread::PlaceholderWidth, Model::PixmapLoadThread::PlaceholderHeight, Qt::KeepAspectRatio,
            Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

struct Tile {
    QImage image; // null for the default pixmap
    qint64 pixmapKey;
    QString name;
    int position;
    int count;
    int binaryId;
    int icon;
};

// A case whose stored files are written as a plug-in writes them, read by the loader threads, whose
// signals reach this (GUI) thread as they reach the case model.
class LoaderThreadsTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        EnsureGuiApplication();
        receiver_ = std::make_unique<QObject>();
    }

    void TearDown() override
    {
        pixmaps_.reset();
        data_.reset();
        Model::DetectorWrapper::FreeInstance();
        GridFixture::TearDown();
    }

    PluginManager::BinaryCallbacks* CreateBinary(PluginManager::FolderCallbacks* folder, const std::u16string& name)
    {
        PluginManager::BinaryCallbacks* binary = nullptr;
        EXPECT_EQ(folder->CreateBinary(folder->Node.UserData, name.c_str(), &binary), 0);
        return binary;
    }

    static int IdOf(PluginManager::BinaryCallbacks* binary)
    {
        return static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
    }

    // Stores the bytes (none: a file without content) and sets the item's icon; the BINARIES ID.
    int StoreFile(const std::u16string& name, const QByteArray& bytes, int icon = PictureIcon,
        PluginManager::FolderCallbacks* folder = nullptr)
    {
        PluginManager::BinaryCallbacks* binary = CreateBinary(folder ? folder : rootTable_, name);
        if (!bytes.isEmpty()) {
            PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
            for (int64_t done = 0; done < bytes.size(); done += MiB) {
                const int piece = static_cast<int>(std::min<int64_t>(MiB, bytes.size() - done));
                const auto* first = reinterpret_cast<const unsigned char*>(bytes.constData()) + done;
                stream->Write(std::vector<unsigned char>(first, first + piece));
            }
            stream->Close();
        }
        binary->Node.SetType(binary->Node.UserData, icon);
        return IdOf(binary);
    }

    // A file that reads as the size, more than one chunk, without storing it all: only the first and the
    // last chunk's lengths count for the size, so the middle ones are stored short.
    int StoreFileOfSize(const std::u16string& name, int64_t size)
    {
        const int binaryId = StoreFile(name, {});
        const int64_t chunks = (size + MiB - 1) / MiB;
        const int method = Model::DatabaseCryptor::Crypt_Final;
        // One transaction for all the chunks: a commit per row made a 2 GiB file cost minutes.
        database_->Transactions().BeginBulkWrite();
        QSqlQuery insert = database_->Transactions().GetKeptTransactionQuery();
        EXPECT_TRUE(insert.prepare(QStringLiteral("INSERT INTO DATAS (ID, ID_BINARY, \"TYPE\", DATA, SEQUENCE_NUMBER, CRYPTED)"
                                                  " VALUES (GEN_ID(DATASGENERATOR, 1), ?, 4, ?, ?, ?)")));
        for (int64_t index = 0; index < chunks; ++index) {
            const int64_t length = index == 0 ? MiB : index == chunks - 1 ? size - (chunks - 1) * MiB : 1;
            const QByteArray plain(static_cast<int>(length), 'x');
            for (const QVariant& value :
                { QVariant(binaryId), QVariant(Model::DatabaseCryptor::Encrypt(method, plain.constData(), plain.size())),
                    QVariant(static_cast<int>(index)), QVariant(method) })
                insert.addBindValue(value);
            EXPECT_TRUE(insert.exec());
        }
        database_->Transactions().EndBulkWrite();
        return binaryId;
    }

    static QList<QPair<uint32_t, uint32_t>> Items(const std::vector<int>& binaryIds)
    {
        QList<QPair<uint32_t, uint32_t>> items;
        for (int id : binaryIds)
            items.append({ static_cast<uint32_t>(id), 0 });
        return items;
    }

    Model::PixmapLoadThread& Pixmaps(const std::vector<int>& binaryIds, int pageSize)
    {
        pixmaps_ = std::make_unique<Model::PixmapLoadThread>(database_.get());
        pixmaps_->SetItems(Items(binaryIds));
        pixmaps_->SetPageSize(pageSize);
        Connect(*pixmaps_);
        QObject::connect(pixmaps_.get(), &Model::PixmapLoadThread::signalPixmapLoaded, receiver_.get(),
            [this](const QPixmap& pixmap, const QString& name, int position, int count, int binaryId, int icon) {
                const QImage image = defaultTiles_ ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
                tiles_.push_back({ image, pixmap.cacheKey(), name, position, count, binaryId, icon });
            });
        QObject::connect(pixmaps_.get(), &Model::PixmapLoadThread::signalPageLoaded, receiver_.get(),
            [this](int done, int count) { pages_.emplace_back(done, count); });
        QObject::connect(
            pixmaps_.get(), &Model::PixmapLoadThread::signalLargeBinaryDetected, receiver_.get(), [this] { ++largeSignals_; });
        return *pixmaps_;
    }

    Model::BinaryLoadThread& Data(const std::vector<int>& binaryIds)
    {
        data_ = std::make_unique<Model::BinaryLoadThread>(database_.get());
        data_->SetItems(Items(binaryIds));
        Connect(*data_);
        QObject::connect(data_.get(), &Model::BinaryLoadThread::signalDataLoaded, receiver_.get(),
            [this](const QByteArray& data) { loaded_.push_back(data); });
        return *data_;
    }

    void Connect(Model::PixmapLoadThread& thread)
    {
        QObject::connect(
            &thread, &Model::PixmapLoadThread::signalCaseCorrupted, receiver_.get(),
            [this] { corruption_.push_back("corrupted"); }, Qt::BlockingQueuedConnection);
        QObject::connect(&thread, &Model::PixmapLoadThread::signalCloseCaseWithoutSave, receiver_.get(),
            [this] { corruption_.push_back("close"); });
    }

    static void WaitFinished(QThread& thread)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return thread.isFinished(); }, WaitMilliseconds));
        // Finished counts while the end is still being emitted; once joined, its queued deliveries are all posted.
        ASSERT_TRUE(thread.wait(WaitMilliseconds));
        QCoreApplication::processEvents();
    }

    // Until the thread blocks waiting to be resumed, with everything it sent before delivered.
    static void WaitBlocked(const Model::PixmapLoadThread& thread)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return thread.IsWaiting(); }, WaitMilliseconds));
        QCoreApplication::processEvents();
    }

    void WaitPages(size_t pages)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages_.size() >= pages; }, WaitMilliseconds));
    }

    std::vector<int> TilePositions(size_t from) const
    {
        std::vector<int> positions;
        for (size_t index = from; index < tiles_.size(); ++index)
            positions.push_back(tiles_[index].position);
        return positions;
    }

    // Made once the application object exists, on this thread.
    std::unique_ptr<QObject> receiver_;
    std::unique_ptr<Model::PixmapLoadThread> pixmaps_;
    std::unique_ptr<Model::BinaryLoadThread> data_;
    std::vector<Tile> tiles_;
    std::vector<std::pair<int, int>> pages_;
    std::vector<QByteArray> loaded_;
    std::vector<std::string> corruption_;
    int largeSignals_ = 0;
    // The thread hands out its own default pixmap, which stays its own.
    bool defaultTiles_ = false;
};

std::vector<int> Range(int first, int end)
{
    std::vector<int> values;
    for (int value = first; value < end; ++value)
        values.push_back(value);
    return values;
}

TEST_F(LoaderThreadsTest, GalleryPausesAtEachPageEndAndGoesBackAPage)
{
    std::vector<int> files;
    for (int index = 0; index < 45; ++index) {
        // The last file of the first page is empty: its placeholder still ends the page.
        const QByteArray bytes = index == 19 ? QByteArray() : Png(40, 30);
        files.push_back(StoreFile(u"picture" + QString::number(index).toStdU16String() + u".png", bytes));
    }
    Model::PixmapLoadThread& thread = Pixmaps(files, 20);
    thread.start();

    WaitPages(1);
    EXPECT_EQ(TilePositions(0), Range(0, 20));
    // Paused: nothing more comes until the view asks.
    WaitBlocked(thread);
    EXPECT_EQ(tiles_.size(), 20u);
    EXPECT_EQ(tiles_[3].name, QStringLiteral("picture3.png"));
    EXPECT_EQ(tiles_[3].binaryId, files[3]);
    EXPECT_EQ(tiles_[3].count, 45);
    EXPECT_EQ(tiles_[3].image.size(), QSize(40, 30));
    EXPECT_EQ(tiles_[19].image, Placeholder(Model::PixmapLoadThread::CorruptedResource));

    struct Step {
        void (Model::PixmapLoadThread::*ask)();
        int firstPosition;
        int endPosition;
    };
    const std::vector<Step> steps {
        { &Model::PixmapLoadThread::slotLoadNextPage, 20, 40 },
        // Back from page 2 to page 1.
        { &Model::PixmapLoadThread::slotLoadPrevPage, 0, 20 },
        { &Model::PixmapLoadThread::slotLoadNextPage, 20, 40 },
        { &Model::PixmapLoadThread::slotLoadNextPage, 40, 45 },
        // Back from the last, partial page to page 2.
        { &Model::PixmapLoadThread::slotLoadPrevPage, 20, 40 },
    };
    for (const Step& step : steps) {
        const size_t tilesBefore = tiles_.size();
        const size_t pagesBefore = pages_.size();
        (thread.*step.ask)();
        WaitPages(pagesBefore + 1);
        EXPECT_EQ(TilePositions(tilesBefore), Range(step.firstPosition, step.endPosition));
        EXPECT_EQ(pages_.back(), std::make_pair(step.endPosition, 45));
    }
    // A stop also ends the wait at a page end.
    thread.Stop();
    WaitFinished(thread);
    EXPECT_EQ(largeSignals_, 0);
    EXPECT_TRUE(corruption_.empty());
}

// Each page of tiles reads in one transaction: a transaction of its own for every read cost a page of thumbnails
// several times its decoding (every start writes the case's header page). Counted by the engine itself.
TEST_F(LoaderThreadsTest, EachPageOfTilesReadsInOneTransaction)
{
    PluginManager::FolderCallbacks* source = nullptr;
    ASSERT_EQ(rootTable_->CreateFolder(rootTable_->Node.UserData, u"Deleted messages", &source), 0);
    const struct {
        const char* what;
        int files;
        int pageSize;
        // The file's bytes, and its icon and folder.
        QByteArray bytes;
        int icon;
        PluginManager::FolderCallbacks* folder;
        bool defaultTiles;
    } cases[] = {
        { "pictures on one page", 12, 12, Png(40, 30), PictureIcon, nullptr, false },
        { "pictures on three pages", 12, 4, Png(40, 30), PictureIcon, nullptr, false },
        { "pictures of several chunks", 3, 3, PaddedPng(2 * MiB + 3), PictureIcon, nullptr, false },
        { "recovered files under the default tile", 12, 0, QByteArray("recovered"), RecoveredFileIcon, source, true },
    };
    const auto transactionsSoFar
        = [this] { return Scalar(*database_, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")).toLongLong(); };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        std::vector<int> files;
        for (int index = 0; index < entry.files; ++index)
            files.push_back(StoreFile(u"file" + QString::number(index).toStdU16String(), entry.bytes, entry.icon, entry.folder));
        tiles_.clear();
        pages_.clear();
        Model::PixmapLoadThread& thread = Pixmaps(files, entry.pageSize);
        if (entry.defaultTiles)
            thread.SetDefaultPixmap(QPixmap(16, 16));
        defaultTiles_ = entry.defaultTiles;
        const qlonglong before = transactionsSoFar();
        thread.start();
        const int pages = entry.pageSize > 0 ? (entry.files + entry.pageSize - 1) / entry.pageSize : 1;
        for (int page = 1; page <= pages && !entry.defaultTiles; ++page) {
            WaitPages(static_cast<size_t>(page));
            WaitBlocked(thread);
            thread.slotLoadNextPage();
        }
        WaitFinished(thread);
        ASSERT_EQ(tiles_.size(), files.size());
        // The count read last began a transaction of its own.
        EXPECT_LE(transactionsSoFar() - before - 1, pages);
    }
}

// Every tile names its file and icon as the evidence tree reads them, also past the files that one statement
// reads, for a file named twice and for a file that the case does not hold.
TEST_F(LoaderThreadsTest, TilesNameTheirFilesAsTheEvidenceTreeReadsThem)
{
    PluginManager::FolderCallbacks* source = nullptr;
    ASSERT_EQ(rootTable_->CreateFolder(rootTable_->Node.UserData, u"Deleted messages", &source), 0);
    std::vector<int> files;
    for (int index = 0; index < Model::StoredFilePage::FactsPerStatement; ++index)
        files.push_back(StoreFile(u"clip" + QString::number(index).toStdU16String() + u".mp4", {}, 7));
    const int unnamed = StoreFile(u"unnamed.mp4", {}, 7);
    Execute(*database_, QStringLiteral("UPDATE KRITEMS SET NAME = NULL WHERE ID = (SELECT ID_KRITEM FROM BINARIES WHERE ID = ?)"),
        { unnamed });
    const int missing = Count(QStringLiteral("SELECT MAX(ID) FROM BINARIES")) + 1000;
    const std::vector<int> neighbours { StoreFile(u"fragment.bin", {}, RecoveredFileIcon, source),
        StoreFile(u"loose fragment.bin", {}, RecoveredFileIcon), unnamed, files.front(), missing, files.back() };
    files.insert(files.end(), neighbours.cbegin(), neighbours.cend());
    Model::PixmapLoadThread& thread = Pixmaps(files, 0);
    thread.SetDefaultPixmap(QPixmap(16, 16));
    defaultTiles_ = true;
    thread.start();
    WaitFinished(thread);

    ASSERT_EQ(tiles_.size(), files.size());
    Model::BinaryWrapper tree(database_.get());
    for (size_t index = 0; index < files.size(); ++index) {
        SCOPED_TRACE(index);
        tree.SetID(static_cast<uint32_t>(files[index]));
        int icon = PictureIcon;
        tree.GetType(&icon);
        const QString name = icon == RecoveredFileIcon ? tree.GetParent().GetName() : tree.GetName();
        EXPECT_EQ(tiles_[index].binaryId, files[index]);
        EXPECT_EQ(tiles_[index].name, name);
        EXPECT_EQ(tiles_[index].icon, icon);
    }
    // What those reads give for the neighbours.
    const size_t first = files.size() - neighbours.size();
    const std::vector<std::pair<QString, int>> shown { { QStringLiteral("Deleted messages"), RecoveredFileIcon },
        { QStringLiteral("Device"), RecoveredFileIcon }, { QString(), 7 }, { QStringLiteral("clip0.mp4"), 7 },
        { QString(), PictureIcon }, { QStringLiteral("clip%1.mp4").arg(Model::StoredFilePage::FactsPerStatement - 1), 7 } };
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(tiles_[first + index].name, shown[index].first) << index;
        EXPECT_EQ(tiles_[first + index].icon, shown[index].second) << index;
    }
}

TEST(ThumbnailDecoding, SmallPicturesKeepTheirSizeWithEdgesOfAtLeast25LargeOnesFitTheBox)
{
    const struct {
        QSize picture;
        QSize thumbnail;
    } cases[] = {
        { { 10, 10 }, { 25, 25 } },
        { { 100, 50 }, { 100, 50 } },
        { { 480, 180 }, { 240, 90 } },
        { { 240, 100 }, { 240, 100 } },
        { { 300, 400 }, { 135, 180 } },
    };
    for (const auto& entry : cases) {
        QByteArray png = Png(entry.picture.width(), entry.picture.height());
        QBuffer device(&png);
        device.open(QIODevice::ReadOnly);
        QImage image;
        EXPECT_TRUE(Model::PixmapLoadThread::DecodeThumbnail(&device, image, 240, 180));
        EXPECT_EQ(image.size(), entry.thumbnail) << entry.picture.width() << "x" << entry.picture.height();
    }
    QByteArray notAPicture("no picture at all");
    QBuffer device(&notAPicture);
    device.open(QIODevice::ReadOnly);
    QImage image;
    EXPECT_FALSE(Model::PixmapLoadThread::DecodeThumbnail(&device, image, 240, 180));
}

TEST_F(LoaderThreadsTest, ThumbnailSizeLimitHoldsAtItsExactBoundary)
{
    ASSERT_EQ(Model::PixmapLoadThread::ThumbnailSizeLimit, 50 * MiB);
    // The boundary at a limit of a few chunks, which shows it as the full limit does.
    const int64_t limit = 2 * MiB + 3;
    const std::vector<int> files { StoreFile(u"limit.png", PaddedPng(limit)), StoreFile(u"above.png", PaddedPng(limit + 1)),
        StoreFile(u"garbage.png", QByteArray("not a picture")) };

    Model::PixmapLoadThread& thread = Pixmaps(files, 10);
    thread.SetThumbnailSizeLimit(limit);
    thread.start();
    // The last file ends the only page; the run ends when the view asks for more.
    WaitPages(1);
    EXPECT_EQ(largeSignals_, 0);
    thread.slotLoadNextPage();
    WaitFinished(thread);
    ASSERT_EQ(tiles_.size(), files.size());
    EXPECT_EQ(tiles_[0].image.size(), QSize(40, 20));
    const QImage large = Placeholder(Model::PixmapLoadThread::LargeImageResource);
    const QImage corrupted = Placeholder(Model::PixmapLoadThread::CorruptedResource);
    EXPECT_FALSE(large.isNull());
    EXPECT_NE(large, corrupted);
    EXPECT_EQ(tiles_[1].image, large);
    EXPECT_EQ(tiles_[2].image, corrupted);
    EXPECT_EQ(largeSignals_, 1);
    EXPECT_EQ(pages_, (std::vector<std::pair<int, int>> { { 3, 3 } }));

    // Unless set, the limit is ThumbnailSizeLimit: a file a byte larger is never read.
    tiles_.clear();
    Model::PixmapLoadThread& unset
        = Pixmaps({ StoreFileOfSize(u"huge.png", Model::PixmapLoadThread::ThumbnailSizeLimit + 1) }, 10);
    unset.start();
    WaitPages(2);
    unset.slotLoadNextPage();
    WaitFinished(unset);
    ASSERT_EQ(tiles_.size(), 1u);
    EXPECT_EQ(tiles_[0].image, large);
    EXPECT_EQ(largeSignals_, 2);
}

TEST_F(LoaderThreadsTest, FullSizeLimitHoldsAtItsExactBoundary)
{
    ASSERT_EQ(GraphicImageHolder::FullSizeLimit, 30 * MiB);
    // The boundary at a limit of a few chunks, which shows it as the full limit does.
    const int64_t limit = 2 * MiB + 3;
    const QByteArray atLimit = PaddedPng(limit);
    const int fits = StoreFile(u"full.png", atLimit);
    const int above = StoreFile(u"above.png", PaddedPng(limit + 1));

    GraphicImageHolder holder(limit);
    QByteArray out("kept");
    EXPECT_THROW(holder.Load(fits, &out), std::runtime_error);
    holder.SetModel(database_.get());
    holder.Load(above, &out);
    EXPECT_EQ(out, QByteArray("kept"));
    holder.Load(fits, &out);
    EXPECT_EQ(out, QByteArray("kept") + atLimit);

    // Unless given, the limit is FullSizeLimit: a file a byte larger is never read.
    GraphicImageHolder unset;
    unset.SetModel(database_.get());
    QByteArray untouched("kept");
    unset.Load(StoreFileOfSize(u"huge.png", GraphicImageHolder::FullSizeLimit + 1), &untouched);
    EXPECT_EQ(untouched, QByteArray("kept"));
}

TEST_F(LoaderThreadsTest, DefaultPixmapTilesEveryFileWithoutReadingOrPausing)
{
    PluginManager::FolderCallbacks* source = nullptr;
    ASSERT_EQ(rootTable_->CreateFolder(rootTable_->Node.UserData, u"Deleted messages", &source), 0);
    const std::vector<int> files { StoreFile(u"clip.mp4", QByteArray("video"), 7),
        StoreFile(u"fragment.bin", QByteArray("recovered"), RecoveredFileIcon, source), StoreFile(u"empty.mp4", {}, 7) };
    QPixmap tile(16, 16);
    tile.fill(Qt::red);
    Model::PixmapLoadThread& thread = Pixmaps(files, 1);
    thread.SetDefaultPixmap(tile);
    defaultTiles_ = true;
    ASSERT_TRUE(thread.HasDefaultPixmap());
    thread.start();
    WaitFinished(thread);

    ASSERT_EQ(tiles_.size(), 3u);
    // One picture, shared by every tile.
    for (const Tile& shown : tiles_)
        EXPECT_EQ(shown.pixmapKey, tile.cacheKey());
    EXPECT_EQ(tiles_[0].name, QStringLiteral("clip.mp4"));
    EXPECT_EQ(tiles_[0].icon, 7);
    // A recovered file is named after the item it was recovered from.
    EXPECT_EQ(tiles_[1].name, QStringLiteral("Deleted messages"));
    EXPECT_EQ(tiles_[1].icon, RecoveredFileIcon);
    EXPECT_TRUE(pages_.empty());
}

TEST_F(LoaderThreadsTest, DataLoaderSkipsAFileTooLargeForOneArrayAndGoesOn)
{
    const QByteArray first("first file"), second("second file");
    const int huge = StoreFileOfSize(u"huge.bin", 2048 * MiB);
    Model::BinaryLoadThread& thread = Data({ StoreFile(u"one.bin", first, 9), huge, StoreFile(u"two.bin", second, 9) });
    thread.start();
    WaitFinished(thread);

    EXPECT_EQ(loaded_, (std::vector<QByteArray> { first, second }));
    EXPECT_TRUE(LogHas("of 2147483648 bytes is too large to load; skipped."));
    EXPECT_TRUE(corruption_.empty());
}

TEST_F(LoaderThreadsTest, AStoredFileThatCannotBeDecipheredReportsTheCaseCorrupted)
{
    const std::vector<int> files { StoreFile(u"a.png", Png(30, 30)), StoreFile(u"b.png", Png(30, 30)) };
    cipher_->FailCiphers(true);

    Model::PixmapLoadThread& pixmaps = Pixmaps(files, 10);
    pixmaps.start();
    WaitFinished(pixmaps);
    EXPECT_TRUE(tiles_.empty());
    EXPECT_EQ(corruption_, (std::vector<std::string> { "corrupted", "close" }));

    corruption_.clear();
    Model::BinaryLoadThread& data = Data(files);
    data.start();
    WaitFinished(data);
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(corruption_, (std::vector<std::string> { "corrupted", "close" }));
    cipher_->FailCiphers(false);
}

TEST_F(LoaderThreadsTest, StopEndsAPausedDataLoaderAndDestroyingAPausedGalleryJoinsIt)
{
    const std::vector<int> files { StoreFile(u"a.png", Png(30, 30)), StoreFile(u"b.png", Png(30, 30)) };
    Model::BinaryLoadThread& data = Data(files);
    data.Pause();
    data.start();
    WaitBlocked(data);
    EXPECT_TRUE(loaded_.empty());
    data.Stop();
    WaitFinished(data);
    EXPECT_TRUE(loaded_.empty());

    Pixmaps(files, 1).start();
    WaitPages(1);
    // Waiting at the end of its first page; the destructor stops and joins it.
    pixmaps_.reset();
    EXPECT_EQ(tiles_.size(), 1u);
}

} // namespace
