/*
 * Writes a case whose number of matches is known beforehand, closes it, opens it again through the
 * case model and runs the same word-list search over it twice. A hit travels from the manager's
 * signalItemFound to the model's slotSearchItemFound, and the model's signalSearchItemFound then
 * raises the counter in RunSearch. Search starts the manager and keeps the event loop running
 * until signalFinished. The first run must place exactly ExpectedHits; half of its count decides
 * where the second is stopped.
 */
#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"

#include "model/tree/FolderWrapper.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "pluginmanager/contract/INStream.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

// Searches a case of many contacts grids and pictures through the search manager into the case model,
// which places every hit, then stops a second run in its middle, while the stall probe watches the GUI
// thread.
namespace GuiBench {

namespace {

    const int Grids = 200;
    // 50 rows of Bench::Columns cells: 100,000 cells in all.
    const int RowsPerGrid = 50;
    const int Pictures = 1000;
    const int Terms = 20;
    // One cell in ten and one picture name in two hold a term.
    const int CellMatchEvery = 10;
    const int NameMatchEvery = 2;
    const int ContactsNodeType = 1;
    const int PictureNodeType = 6;
    // 100,000 / 10 cells and 1,000 / 2 names make 10,500 hits. A matching cell or name holds a
    // single term, so it counts once.
    const int ExpectedHits = Grids * RowsPerGrid * Bench::Columns / CellMatchEvery + Pictures / NameMatchEvery;

    // The terms are the same length, so none holds another.
    QString Term(int number)
    {
        // Number 23 gives 23 % 20 = 3 and so "needle03". The two padded digits keep the lengths
        // equal for up to 100 terms.
        return QStringLiteral("needle%1").arg(number % Terms, 2, 10, QLatin1Char('0'));
    }

    void WriteGrids(Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder)
    {
        // The row callback returns a reference, so the buffer lives outside it; the next cell
        // overwrites it.
        std::vector<uint8_t> bytes;
        for (int grid = 0; grid < Grids; ++grid) {
            PluginManager::GridCallbacks* table
                = Bench::NewGrid(folder, QStringLiteral("Contacts %1").arg(grid).toStdU16String());
            table->Node.SetType(table->Node.UserData, ContactsNodeType);
            Bench::WritePlainRows(
                database, Bench::GridIdOf(table), RowsPerGrid, [&](int row, int column) -> const std::vector<uint8_t>& {
                    // Cells are numbered through all grids: grid 3, row 2, column 0 is (3 * 50 +
                    // 2) * 10 + 0 = 1520. It is a multiple of 10 and gets term 152 % 20 = 12,
                    // "needle12".
                    const int cell = (grid * RowsPerGrid + row) * Bench::Columns + column;
                    QString text = QStringLiteral("Entry %1 of an acquired contact").arg(cell);
                    // The division lets the hits step through all the terms. Passing the cell
                    // number itself would give only terms 0 and 10, as it is a multiple of 10
                    // here.
                    if (cell % CellMatchEvery == 0)
                        text += QLatin1Char(' ') + Term(cell / CellMatchEvery);
                    bytes = Bench::TextCell(text);
                    return bytes;
                });
        }
    }

    std::vector<uint8_t> SmallPng()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<uint8_t>(png.begin(), png.end());
    }

    void WritePictures(Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder)
    {
        // Encoded once and written for every picture, since only the names are to differ.
        const std::vector<uint8_t> png = SmallPng();
        for (int picture = 0; picture < Pictures; ++picture) {
            QString name = QStringLiteral("photo-%1").arg(picture);
            // Picture 46 becomes "photo-46-needle03.png", from term 23 % 20; picture 47 stays
            // "photo-47.png".
            if (picture % NameMatchEvery == 0)
                name += QLatin1Char('-') + Term(picture / NameMatchEvery);
            name += QStringLiteral(".png");
            PluginManager::BinaryCallbacks* binary = nullptr;
            folder->CreateBinary(folder->Node.UserData, reinterpret_cast<const char16_t*>(name.utf16()), &binary);
            if (!binary)
                throw std::runtime_error("CreateBinary failed");
            PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
            stream->Write(png);
            stream->Close();
            binary->Node.SetType(binary->Node.UserData, PictureNodeType);
        }
        database.Transactions().EndBulkWrite();
    }

    QString WriteWordList(const QTemporaryDir& folder)
    {
        const QString path = folder.filePath(QStringLiteral("terms.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("the word list could not be written");
        // The list comes from the same Term as the contents, so each of the 20 terms occurs in 500
        // cells and 25 names.
        for (int term = 0; term < Terms; ++term)
            file.write(Term(term).toUtf8() + "\r\n");
        return path;
    }

    // Runs one search to its end; with stopAt > 0 the examiner stops it once that many hits are placed. The stop
    // comes from the event loop, as a click would: inside the hit's slot the search could never end.
    double Search(ModelViewController::MVC_Model& model, SearchManager& manager, const int& placed, int stopAt)
    {
        QEventLoop loop;
        const QMetaObject::Connection ended
            = QObject::connect(&manager, &SearchManager::signalFinished, &loop, &QEventLoop::quit);
        QMetaObject::Connection stopper;
        if (stopAt > 0)
            stopper = QObject::connect(&model, &ModelViewController::MVC_Model::signalSearchItemFound, &loop, [&] {
                // The caller's counting slot was connected earlier and so has already counted this
                // hit. The count grows by one per signal, so the equality holds once and a single
                // stop is posted.
                if (placed == stopAt)
                    QTimer::singleShot(0, &manager, [&manager] { manager.Stop(); });
            });
        QElapsedTimer elapsed;
        elapsed.start();
        if (manager.Start() != SearchManager::StartOutcome::Started)
            throw std::runtime_error("the search did not start");
        loop.exec();
        QObject::disconnect(ended);
        // Without a stopAt this connection was never made, and disconnecting it does nothing.
        QObject::disconnect(stopper);
        return static_cast<double>(elapsed.elapsed()) / 1000.0;
    }

} // namespace

int RunSearch()
{
    Bench::BenchCase benchCase;
    Model::DatabaseModel& written = benchCase.Database();
    {
        // The block releases root before the case is closed, yet keeps it while folder, a bare
        // pointer from its callbacks, is in use.
        auto root = written.CreateRootNode(QStringLiteral("Bench"));
        PluginManager::FolderCallbacks* folder = root->GetCallbacks().get();
        WriteGrids(written, folder);
        WritePictures(written, folder);
    }
    const QString casePath = written.GetDatabasePath();
    written.Close();
    // Deletes its directory when it goes out of scope, so it has to last through both searches.
    QTemporaryDir wordListFolder;
    const QString wordList = WriteWordList(wordListFolder);

    ModelViewController::MVC_Model model(nullptr);
    if (!model.OpenCase(casePath))
        throw std::runtime_error("the case could not be opened");
    int placed = 0;
    // From the start of the first run to its first filed hit, which fills the contacts grids.
    QElapsedTimer sinceStart;
    qint64 firstHitMs = -1;
    QObject::connect(&model, &ModelViewController::MVC_Model::signalSearchItemFound, [&] {
        // The counter starts again at 0 for the second run; the test for a negative time keeps the
        // first run's value.
        if (++placed == 1 && firstHitMs < 0)
            firstHitMs = sinceStart.elapsed();
    });
    SearchManager manager;
    QObject::connect(&manager, &SearchManager::signalItemFound, &model, &ModelViewController::MVC_Model::slotSearchItemFound);
    manager.SetModel(model.GetDatabaseModel());
    manager.SetSearchMode(1);
    // The text handed over is the path of the word list, not a term.
    manager.SetSearchText(wordList);

    InputStallProbe probe;
    // Reset only here, after the case was written and opened, so the longest stall covers both
    // runs and the clearing between them.
    probe.Reset();
    sinceStart.start();
    const double fullSeconds = Search(model, manager, placed, 0);
    const int fullHits = placed;
    std::printf("search: %d grids, %d cells, %d pictures, %d terms: %d hits placed in %.2f s\n", Grids,
        Grids * RowsPerGrid * Bench::Columns, Pictures, Terms, fullHits, fullSeconds);
    if (fullHits != ExpectedHits)
        throw std::runtime_error("the search placed " + std::to_string(fullHits) + " hits, not " + std::to_string(ExpectedHits));

    // Results and counter are cleared together, so the second run's count again stands for the
    // hits placed in the model.
    model.ClearSearchResults();
    placed = 0;
    // Asks for the stop at 10,500 / 2 = 5,250 hits. Hits placed before the posted stop takes
    // effect still count, so the printed number can be higher.
    const double stoppedSeconds = Search(model, manager, placed, fullHits / 2);
    std::printf("search: second run stopped after %d hits, %.2f s\n", placed, stoppedSeconds);
    std::printf("%s\n",
        StallResultLine("search", probe.LongestStall(),
            { { "hits", std::to_string(fullHits) }, { "stopped_after", std::to_string(placed) },
                { "first_hit_ms", std::to_string(firstHitMs) } })
            .c_str());
    return 0;
}

} // namespace GuiBench
