#include "model/crypt/CellCipher.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/crypt/LoaderCellCipher.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/MVC_Model.h"
#include "platform/crypto/BlowfishCipher.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSemaphore>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <map>

namespace {

using ModelViewController::MVC_Model;

constexpr int32_t SimCardReaderId = 3;
constexpr int WaitMs = 120000;
const char* const TestMapKey = "00112233445566778899AABBCCDDEEFF";

// The recovered files in the order they are written, and whether the view is told of each.
struct RecoveredFile {
    const char* name;
    QByteArray bytes;
    bool announced;
};

const std::vector<RecoveredFile>& RecoveredFiles()
{
    static const std::vector<RecoveredFile> files {
        // First, so that the small files after it are checked while it is still being read.
        { "big.bin", QByteArray(20 * 1024 * 1024, 'x') + '.', true },
        { "abc.bin", "abc", false },
        { "dot.bin", "a.b", true },
        { "control.bin", QByteArray("ab\x01", 3), true },
        { "high.bin", "\xff\xfe", false },
        { "empty.bin", QByteArray(), false },
    };
    return files;
}

// The map file's text: a non-ASCII name, and bytes after a zero byte that never reach the view.
QByteArray MapText()
{
    return QStringLiteral("<kml><Placemark><name>Straße Łódź 東京</name></Placemark></kml>").toUtf8() + QByteArray("\0tail", 5);
}

QString MapKml()
{
    return QStringLiteral("<kml><Placemark><name>Straße Łódź 東京</name></Placemark></kml>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString Binary(const QString& name, const QString& content, int nodeType)
{
    return QStringLiteral(R"({ "step": "binary", "name": "%1", %2, "nodeType": %3 })").arg(name, content).arg(nodeType);
}

QString FileContent(const QString& path)
{
    return QStringLiteral(R"("file": "%1")").arg(path);
}

// Every loader signal of the model, one line each in the order they reached the test.
class LoaderLines {
public:
    explicit LoaderLines(MVC_Model& model)
    {
        auto item = [this](const char* category) {
            return [this, category](int index, int count, int, const QPixmap& pixmap, const QString&, int) {
                lines.append(QStringLiteral("item%1 %2/%3").arg(category).arg(index).arg(count));
                pixmapKeys[category].append(pixmap.cacheKey());
            };
        };
        auto line = [this](const QString& text) { return [this, text] { lines.append(text); }; };
        auto begin = [this](const char* category) {
            return [this, category](int count) { lines.append(QStringLiteral("begin%1 %2").arg(category).arg(count)); };
        };
        QObject::connect(&model, &MVC_Model::signalGraphicsModelsBeginChanging, begin("16"));
        QObject::connect(&model, &MVC_Model::signalGraphicsModelsChanged, item("16"));
        QObject::connect(&model, &MVC_Model::signalGraphicsModelsEndChanging, line("end16"));
        QObject::connect(&model, &MVC_Model::signalMultimediaModelsBeginChanging, begin("32"));
        QObject::connect(&model, &MVC_Model::signalMultimediaModelsChanged, item("32"));
        QObject::connect(&model, &MVC_Model::signalMultimediaModelsEndChanging, line("end32"));
        QObject::connect(&model, &MVC_Model::signalRecoveredDataModelsBeginChanging, begin("128"));
        QObject::connect(&model, &MVC_Model::signalRecoveredDataModelsChanged, item("128"));
        QObject::connect(&model, &MVC_Model::signalRecoveryModelsEndChanging, line("end128"));
        QObject::connect(&model, &MVC_Model::signalGoogleEarthDataModelsBeginChanging, begin("512"));
        QObject::connect(&model, &MVC_Model::signalGoogleEarthDataModelsChanged, [this](const QString& kml) {
            lines.append(QStringLiteral("map"));
            maps.append(kml);
        });
        QObject::connect(&model, &MVC_Model::signalGoogleEarthModelsEndChanging, line("end512"));
        QObject::connect(&model, &MVC_Model::signalGraphicViewPageLoaded,
            [this](int index, int count) { lines.append(QStringLiteral("page %1/%2").arg(index).arg(count)); });
        QObject::connect(&model, &MVC_Model::signalShowMessage,
            [this](const QString& caption, const QString& text, ModelViewController::MessageIcon icon) {
                lines.append(QStringLiteral("message %1 %2 %3").arg(caption, text).arg(static_cast<int>(icon)));
            });
        QObject::connect(&model, &MVC_Model::signalCaseCorrupted, line("corrupted"));
        QObject::connect(&model, &MVC_Model::signalModelClosed, line("closed"));
    }

    bool WaitFor(const QString& line)
    {
        return QTest::qWaitFor([&] { return lines.contains(line); }, WaitMs);
    }

    QStringList lines;
    std::map<QString, QVector<qint64>> pixmapKeys;
    QStringList maps;
};

// A failing cell cipher that tells when a loader first asked it: the loader then reports the case corrupted.
class FailingCipher : public Model::CellCipher {
public:
    int EncryptBlock(const unsigned char*, int, unsigned char*) override { return -1; }
    int DecryptBlock(const unsigned char*, int, unsigned char*) override { return Asked(); }
    int EncryptFinalBlock(const unsigned char*, int, unsigned char*) override { return -1; }
    int DecryptFinalBlock(const unsigned char*, int, unsigned char*) override { return Asked(); }
    void SetService(int) override { }

    QSemaphore asked;

private:
    int Asked()
    {
        asked.release();
        return -1;
    }
};

class CaseModelLoadersTest : public StandinCaseFixture {
protected:
    void SetUp() override
    {
        GuiApplication();
        window_ = std::make_unique<FakeMainWindow>();
        QSettings().setValue(BlowfishKeySettingName, TestMapKey);
        StandinCaseFixture::SetUp();
    }

    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        lines_.reset();
        model_.reset();
        StandinCaseFixture::TearDown();
        window_.reset();
        QSettings().remove(BlowfishKeySettingName);
    }

    // A copy of the case of every category: pictures (two tiny ones and one above the thumbnail limit), two
    // multimedia files, the recovered files and an enciphered map file. Each test runs in a process of its own,
    // so the case is acquired once into the build tree and kept there until this program or the plug-in changes.
    QString LoaderCase()
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/fixtures/loader-cases");
        EXPECT_TRUE(QDir().mkpath(folder));
        QLockFile lock(folder + QStringLiteral("/.lock"));
        lock.setStaleLockTime(0);
        EXPECT_TRUE(lock.lock());
        const QString stored = folder + '/' + CacheKey() + QStringLiteral(".kr");
        if (!QFile::exists(stored)) {
            for (const QString& old : QDir(folder).entryList({ QStringLiteral("*.kr") }, QDir::Files))
                QFile::remove(folder + '/' + old);
            AcquireLoaderCase(folder);
            database_->Close();
            EXPECT_TRUE(QFile::copy(CasePath(), stored + QStringLiteral(".part")));
            EXPECT_TRUE(QFile::rename(stored + QStringLiteral(".part"), stored));
        }
        const QString copy = CasePath(QStringLiteral("loaders-copy.kr"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(stored, copy));
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    // What the stored case depends on: this program, which holds the scenario, and the plug-in with its loader.
    static QString CacheKey()
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QString folder = QCoreApplication::applicationDirPath();
        for (const QString& file : { QCoreApplication::applicationFilePath(),
                 folder + QStringLiteral("/plugins/SimCardReader.so"), folder + QStringLiteral("/libOblin.so") }) {
            const QFileInfo info(file);
            hash.addData(
                QStringLiteral("%1 %2 %3;").arg(file).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()).toUtf8());
        }
        return QString::fromLatin1(hash.result().toHex());
    }

    void AcquireLoaderCase(const QString& folder)
    {
        QStringList recovered;
        for (const RecoveredFile& file : RecoveredFiles()) {
            const QString path = folder + '/' + QString::fromLatin1(file.name);
            WriteFile(path, file.bytes);
            recovered.append(Binary(QString::fromLatin1(file.name), FileContent(path), 20));
        }
        // Zeros, written sparse: only its size matters.
        const QString huge = folder + QStringLiteral("/huge.jpg");
        QFile hugeFile(huge);
        EXPECT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(Model::PixmapLoadThread::ThumbnailSizeLimit + 1));
        hugeFile.close();
        const QByteArray text = MapText();
        const std::vector<uint8_t> enciphered = BlowfishCipher().Encrypt(std::vector<uint8_t>(text.cbegin(), text.cend()));
        const QString map = folder + QStringLiteral("/route.kml.enc");
        WriteFile(map, QByteArray(reinterpret_cast<const char*>(enciphered.data()), static_cast<int>(enciphered.size())));

        const QString steps = QStringList{
            QStringLiteral(R"({ "step": "binary", "name": "a.png", "media": "png" })"),
            QStringLiteral(R"({ "step": "binary", "name": "b.gif", "media": "gif", "nodeType": 6 })"),
            Binary(QStringLiteral("huge.jpg"), FileContent(huge), 6),
            Binary(QStringLiteral("one.mp4"), QStringLiteral(R"("media": "mp4")"), 7),
            Binary(QStringLiteral("two.mp4"), QStringLiteral(R"("media": "mp4")"), 25),
            QStringLiteral(R"({ "step": "folder", "name": "Recovered", "steps": [ %1 ] })").arg(recovered.join(',')),
            Binary(QStringLiteral("route.kml"), FileContent(map), 26),
        }.join(',');
        const QString scenario = folder + QStringLiteral("/loaders.json");
        WriteFile(scenario,
            QStringLiteral(R"({ "pluginId": 3, "deviceName": "Loader lab", "features": [
                { "name": "Phonebook", "contentType": 1, "steps": [ %1 ] } ] })")
                .arg(steps)
                .toUtf8());
        const auto status = Acquire(SimulatedDevice(SimCardReaderId, scenario));
        EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
        for (const QString& source : QDir(folder).entryList(QDir::Files))
            if (!source.endsWith(QStringLiteral(".kr")) && source != QStringLiteral(".lock"))
                QFile::remove(folder + '/' + source);
    }

    // Opens the loader case in a new model whose signals the lines record.
    void OpenLoaderCase()
    {
        model_ = std::make_unique<MVC_Model>(window_.get());
        lines_ = std::make_unique<LoaderLines>(*model_);
        ASSERT_TRUE(model_->OpenCase(LoaderCase()));
    }

    // Selects the category as the view does, by its position in the found list.
    static void Fill(MVC_Model& model, int bit, bool quiet)
    {
        const int index = model.GetContentFeatures().indexOf(bit);
        ASSERT_GE(index, 0) << bit;
        model.FillModels(index, quiet);
    }

    static QStringList Filter(const QStringList& lines, const QString& prefix)
    {
        QStringList kept;
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                kept.append(line);
        return kept;
    }

    std::unique_ptr<FakeMainWindow> window_;
    BoxAnswers boxes_;
    std::unique_ptr<MVC_Model> model_;
    std::unique_ptr<LoaderLines> lines_;
};

// The rows of the start-or-refresh table, on the multimedia category, whose thread has no pages.
TEST_F(CaseModelLoadersTest, StartOrRefreshStartsReplaysOrReportsTheRunningCount)
{
    OpenLoaderCase();
    MVC_Model& model = *model_;
    QStringList& lines = lines_->lines;

    // No thread and an empty list: the thread starts; quiet leaves out the begin signal only.
    Fill(model, 32, true);
    ASSERT_TRUE(lines_->WaitFor("end32"));
    EXPECT_EQ(lines, QStringList({ "item32 0/2", "item32 1/2", "end32" }));

    // A finished thread with a list: begin(count) and end, without reading the case again (a further file
    // of the category would be counted).
    Execute(*model.GetDatabaseModel(), QStringLiteral("UPDATE KRITEMS SET ICON = 7 WHERE ICON = 26"));
    lines.clear();
    Fill(model, 32, false);
    EXPECT_EQ(lines, QStringList({ "begin32 2", "end32" }));
    lines.clear();
    Fill(model, 32, true);
    EXPECT_EQ(lines, QStringList({ "end32" }));

    // A running thread (the picture thread waits at its page's end): begin with the current count only.
    Fill(model, 16, false);
    ASSERT_TRUE(lines_->WaitFor("page 3/3"));
    lines.clear();
    Fill(model, 16, false);
    Fill(model, 16, true);
    EXPECT_EQ(lines, QStringList({ "begin16 3" }));
}

// The open reads each category's files off the GUI thread; a selection takes that list only while the case has not
// changed since, and reads the case anew after a write.
TEST_F(CaseModelLoadersTest, ASelectionAfterAWriteListsTheFilesAsTheCaseHoldsThemNow)
{
    OpenLoaderCase();
    MVC_Model& model = *model_;
    Fill(model, 32, false);
    ASSERT_TRUE(lines_->WaitFor("end32"));
    EXPECT_EQ(Filter(lines_->lines, QStringLiteral("begin")), QStringList({ "begin32 2" }));

    Model::DatabaseModel& database = *model.GetDatabaseModel();
    const int rootId = static_cast<int>(database.GetRootNode()->GetID());
    database.AddBinaryItem(database.AddKRItem(QStringLiteral("c.png"), 6, 0, 0, rootId));
    lines_->lines.clear();
    Fill(model, 16, false);
    EXPECT_EQ(lines_->lines.value(0), QStringLiteral("begin16 4"));
}

// An empty category starts its loader with an empty list; only the map's own end is never announced.
TEST_F(CaseModelLoadersTest, AnEmptyCategoryEndsAtOnceExceptTheMap)
{
    MVC_Model model(window_.get());
    LoaderLines recorded(model);
    database_->Close();
    ASSERT_TRUE(model.OpenCase(CasePath()));
    // Reported by a running acquisition before any of their files is written.
    model.slotContentFeatureFound(16 | 32 | 128 | 512);
    for (int bit : { 16, 32, 128 }) {
        recorded.lines.clear();
        Fill(model, bit, false);
        ASSERT_TRUE(recorded.WaitFor(QStringLiteral("end%1").arg(bit))) << bit;
        EXPECT_EQ(recorded.lines, QStringList({ QStringLiteral("begin%1 0").arg(bit), QStringLiteral("end%1").arg(bit) }));
    }
    recorded.lines.clear();
    Fill(model, 512, false);
    const Model::PixmapLoadThread* map = model.GetLoaderThread(512);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([map] { return map->isFinished(); }, WaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded.lines, QStringList({ "begin512 0" }));
}

// The rule decides per file; the 20 MiB file comes first and the end still reaches the view after every
// announced item, each in its position.
TEST_F(CaseModelLoadersTest, RecoveredDataAnnouncesTextualFilesInOrderBeforeItsEnd)
{
    OpenLoaderCase();
    Fill(*model_, 128, false);
    ASSERT_TRUE(lines_->WaitFor("end128"));
    QStringList expected { "begin128 6" };
    const int count = static_cast<int>(RecoveredFiles().size());
    for (int index = 0; index < count; ++index)
        if (RecoveredFiles()[static_cast<size_t>(index)].announced)
            expected.append(QStringLiteral("item128 %1/%2").arg(index).arg(count));
    expected.append("end128");
    EXPECT_EQ(lines_->lines, expected);
    // Every item shows the one default picture.
    EXPECT_EQ(lines_->pixmapKeys["128"].size(), 3);
    EXPECT_EQ(lines_->pixmapKeys["128"].count(lines_->pixmapKeys["128"].front()), 3);
}

// The check worker reads the case: once ClearModels has run, nothing holds the case, and its close makes
// the file read-only.
TEST_F(CaseModelLoadersTest, AfterRecoveredDataClearModelsLetsTheCaseCloseReadOnly)
{
    OpenLoaderCase();
    Fill(*model_, 128, true);
    ASSERT_TRUE(lines_->WaitFor("end128"));
    model_->ClearModels();
    const QString path = CasePath(QStringLiteral("loaders-copy.kr"));
    model_->GetDatabaseModel()->Close();
    EXPECT_EQ(ReadOnlyFlag(path), 1);
}

TEST_F(CaseModelLoadersTest, MapDataComesBackDecipheredUpToItsFirstZeroByte)
{
    OpenLoaderCase();
    Fill(*model_, 512, false);
    ASSERT_TRUE(lines_->WaitFor("map"));
    EXPECT_EQ(lines_->maps, QStringList({ MapKml() }));

    // Cut ciphertext: logged, nothing emitted, nothing thrown.
    const QByteArray text = MapText();
    const std::vector<uint8_t> enciphered = BlowfishCipher().Encrypt(std::vector<uint8_t>(text.cbegin(), text.cend()));
    lines_->lines.clear();
    model_->slotGoogleEarthDataLoaded(QByteArray(reinterpret_cast<const char*>(enciphered.data()), 13));
    EXPECT_TRUE(lines_->lines.isEmpty());
}

// Opening another case stops the running map loader before the first case's database is closed: that close
// finds no other attachment and leaves the file read-only; nothing of the stopped run reaches the view.
TEST_F(CaseModelLoadersTest, OpeningAnotherCaseEndsTheMapLoaderFirst)
{
    OpenLoaderCase();
    const QString first = CasePath(QStringLiteral("loaders-copy.kr"));
    database_->Close();
    const QString second = CasePath();
    Fill(*model_, 512, false);
    ASSERT_TRUE(model_->OpenCase(second));
    EXPECT_EQ(model_->GetLoaderThread(512), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(Filter(lines_->lines, "map"), QStringList());
    model_->GetDatabaseModel()->Close();
    EXPECT_EQ(ReadOnlyFlag(first), 1);
}

// Items a loader queued before its stop never reach the view: the picture thread's pictures are freed, and
// the multimedia items' default picture, which went with its thread, is never read (the sanitizers check).
TEST_F(CaseModelLoadersTest, WhatAStoppedLoaderQueuedNeverReachesTheView)
{
    OpenLoaderCase();
    Fill(*model_, 16, true);
    Fill(*model_, 32, true);
    const Model::PixmapLoadThread* pictures = model_->GetLoaderThread(16);
    const Model::PixmapLoadThread* multimedia = model_->GetLoaderThread(32);
    // The GUI thread stays busy: every item waits in its queue.
    for (const Model::PixmapLoadThread* loader : { pictures, multimedia })
        ASSERT_NE(loader, nullptr);
    while (!multimedia->isFinished() || !pictures->IsWaiting())
        QThread::yieldCurrentThread();

    model_->StopLoaders();
    QCoreApplication::processEvents();
    EXPECT_EQ(lines_->lines, QStringList());
    EXPECT_EQ(model_->GetLoaderThread(16), nullptr);
    EXPECT_EQ(model_->GetLoaderThread(32), nullptr);
}

// A model that goes while its pictures still wait in the queue, their loader already ended, so that no stop hands
// them over: the queue lets them go with the model, and nothing leaks (the leak check at exit sees to it).
TEST_F(CaseModelLoadersTest, AModelDeletedWhileItsPicturesWaitInTheQueueLeavesNothingBehind)
{
    OpenLoaderCase();
    Fill(*model_, 16, true);
    const Model::PixmapLoadThread* pictures = model_->GetLoaderThread(16);
    ASSERT_NE(pictures, nullptr);
    // The GUI thread handles no event: the page's pictures wait in the queue until the model goes.
    while (!pictures->IsWaiting())
        QThread::yieldCurrentThread();
    emit model_->signalLoadNextPage();
    while (!pictures->isFinished())
        QThread::yieldCurrentThread();

    model_.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(lines_->lines, QStringList());
}

// Pictures page by page: a page turn either way reaches the thread and its page comes back; the file above
// the thumbnail limit gives the information message once, at the end.
TEST_F(CaseModelLoadersTest, PagesTurnAndALargePictureWarnsOnce)
{
    OpenLoaderCase();
    Fill(*model_, 16, false);
    ASSERT_TRUE(lines_->WaitFor("page 3/3"));
    EXPECT_EQ(lines_->lines, QStringList({ "begin16 3", "item16 0/3", "item16 1/3", "item16 2/3", "page 3/3" }));

    lines_->lines.clear();
    emit model_->signalLoadPrevPage();
    ASSERT_TRUE(lines_->WaitFor("page 3/3"));
    EXPECT_EQ(lines_->lines, QStringList({ "item16 0/3", "item16 1/3", "item16 2/3", "page 3/3" }));

    lines_->lines.clear();
    emit model_->signalLoadNextPage();
    ASSERT_TRUE(lines_->WaitFor("end16"));
    EXPECT_EQ(
        lines_->lines, QStringList({ "message Model.Warning.Caption.LargeImage Model.Warning.Text.LargeImage 1", "end16" }));
}

// Multimedia items all carry the one default picture.
TEST_F(CaseModelLoadersTest, MultimediaItemsShareTheDefaultPicture)
{
    OpenLoaderCase();
    Fill(*model_, 32, false);
    ASSERT_TRUE(lines_->WaitFor("end32"));
    const QVector<qint64>& keys = lines_->pixmapKeys["32"];
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_NE(keys[0], 0);
}

// A loader blocked in its corrupted-case report while the GUI thread stops it: the report reaches the view,
// and the stop ends.
TEST_F(CaseModelLoadersTest, AStopAnswersALoaderBlockedInItsCorruptedCaseReport)
{
    OpenLoaderCase();
    auto cipher = std::make_shared<FailingCipher>();
    Model::DatabaseCryptor::Instance().SetCipher(cipher);
    Fill(*model_, 16, true);
    const bool asked = cipher->asked.tryAcquire(1, WaitMs);
    model_->StopLoaders();
    Model::DatabaseCryptor::Instance().SetCipher(Model::MakeLoaderCellCipher());
    ASSERT_TRUE(asked);
    EXPECT_EQ(lines_->lines, QStringList({ "corrupted" }));
}

} // namespace
