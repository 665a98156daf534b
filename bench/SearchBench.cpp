#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/Modes.h"

#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/StoredValueColumns.h"
#include "model/search/SearchThread.h"
#include "model/tree/FolderWrapper.h"

#include <QEventLoop>
#include <QSqlQuery>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

// Searches a case of 100,000 and then 1,000,000 text cells with the search thread, its hits handed over
// through a blocking queued connection as the application receives them, and scans the same cells once
// plainly (select, decipher, contains) for comparison. The engine's ceiling is the cells' values fetched
// alone through one plain statement, each in its result row as the case's readers fetch values, at both sizes.
namespace Bench {

namespace {

    const int SmallRows = 10000;
    const int LargeRows = 100000;
    // One cell in a hundred holds the present word.
    const int PresentEvery = 100;
    const char* const PresentWord = "needle";
    const char* const AbsentWord = "zeppelin";

    struct Run {
        double seconds;
        int hits;
    };

    // Writes rows first ... first + rows - 1 of the case's cells into a new grid.
    void WriteGrid(
        Model::DatabaseModel& database, PluginManager::FolderCallbacks* folder, const std::u16string& name, int first, int rows)
    {
        std::vector<uint8_t> bytes;
        WritePlainRows(database, GridIdOf(NewGrid(folder, name)), rows, [&](int row, int column) -> const std::vector<uint8_t>& {
            const int index = (first + row) * Columns + column;
            QString text = QStringLiteral("Row %1, column %2: text of an acquired entry").arg(first + row).arg(column);
            if (index % PresentEvery == 0)
                text += QStringLiteral(" with the Needle in it");
            bytes = TextCell(text);
            return bytes;
        });
    }

    Run Search(Model::DatabaseModel& database, const char* word)
    {
        Model::SearchThread thread;
        thread.SetModel(&database);
        thread.SetSearchList({ QString::fromLatin1(word) });
        Run run { 0, 0 };
        QObject receiver;
        QObject::connect(
            &thread, &Model::SearchThread::signalItemFound, &receiver, [&run] { ++run.hits; }, Qt::BlockingQueuedConnection);
        int progressSignals = 0;
        QObject::connect(&thread, &Model::SearchThread::signalOnProgress, &receiver, [&progressSignals] { ++progressSignals; });
        QEventLoop loop;
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        run.seconds = SecondsOf([&] {
            thread.start();
            loop.exec();
        });
        thread.wait();
        return run;
    }

    Run PlainScan(Model::DatabaseModel& database, const char* word)
    {
        const QString term = QString::fromLatin1(word);
        Run run { 0, 0 };
        run.seconds = SecondsOf([&] {
            QSqlQuery query = database.GetQuery();
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT DATAS.DATA, DATAS.CRYPTED FROM CELLS"
                                           " INNER JOIN DATAS ON CELLS.ID_DATA = DATAS.ID WHERE DATAS.ID_BINARY = -1")))
                throw std::runtime_error("the plain scan failed");
            while (query.next()) {
                const QByteArray plain = Model::DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray());
                const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(plain.constData()), plain.size() / 2);
                if (text.contains(term, Qt::CaseInsensitive))
                    ++run.hits;
            }
        });
        return run;
    }

    // The engine's own fetch of the cells' values: one plain statement, each value read, nothing else. A value
    // comes in its result row rather than as a blob read of its own, the cheapest way the engine offers.
    Run CeilingFetch(Model::DatabaseModel& database)
    {
        Run run { 0, 0 };
        run.seconds = SecondsOf([&] {
            QSqlQuery query = database.GetQuery();
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT ") + Model::StoredValueColumns::Select("DATA")
                    + QStringLiteral(" FROM DATAS WHERE ID_BINARY = -1")))
                throw std::runtime_error("the ceiling fetch failed");
            QByteArray value;
            while (query.next())
                value = Model::StoredValueColumns::Bytes(query, 0).bytes;
        });
        return run;
    }

    void Print(const char* what, int cells, const Run& run)
    {
        std::printf(
            "search: %s over %d cells: %.2f s, %.0f cells/s, %d hits\n", what, cells, run.seconds, cells / run.seconds, run.hits);
        std::fflush(stdout);
    }

} // namespace

int RunSearch()
{
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    auto root = database.CreateRootNode(QStringLiteral("Bench"));
    PluginManager::FolderCallbacks* folder = root->GetCallbacks().get();
    const int smallCells = SmallRows * Columns;
    const int largeCells = LargeRows * Columns;

    const double written = SecondsOf([&] { WriteGrid(database, folder, u"First", 0, SmallRows); });
    std::printf("search: %d cells written in %.2f s\n", smallCells, written);
    const Run small = Search(database, AbsentWord);
    Print("the search thread, absent word", smallCells, small);
    const Run smallCeiling = CeilingFetch(database);
    Print("the engine's fetch of the values alone", smallCells, smallCeiling);

    const double more = SecondsOf([&] { WriteGrid(database, folder, u"Rest", SmallRows, LargeRows - SmallRows); });
    std::printf("search: %d more cells written in %.2f s\n", largeCells - smallCells, more);
    const Run absent = Search(database, AbsentWord);
    Print("the search thread, absent word", largeCells, absent);
    const Run present = Search(database, PresentWord);
    Print("the search thread, word in 1% of the cells", largeCells, present);
    const Run plain = PlainScan(database, PresentWord);
    Print("one plain scan (select, decipher, contains)", largeCells, plain);
    const Run ceiling = CeilingFetch(database);
    Print("the engine's fetch of the values alone", largeCells, ceiling);
    if (plain.hits != present.hits || absent.hits != 0)
        throw std::runtime_error("the search and the plain scan disagree");

    // The search's rate over the plain scan's, the worse of the two words; 1,000,000 cells against 100,000.
    const double ratio = std::min(plain.seconds / absent.seconds, plain.seconds / present.seconds);
    const double scaling = absent.seconds / small.seconds;
    // The same against the engine's fetch; the search stays linear when its scaling is close to the fetch's.
    const double toCeiling = std::min(ceiling.seconds / absent.seconds, ceiling.seconds / present.seconds);
    const double ceilingScaling = ceiling.seconds / smallCeiling.seconds;
    std::printf(
        "RESULT search ratio=%.2f scaling=%.2f ceiling=%.2f ceilingscaling=%.2f\n", ratio, scaling, toCeiling, ceilingScaling);
    return 0;
}

} // namespace Bench
