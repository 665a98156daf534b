#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/Modes.h"

#include "model/DatabaseModel.h"
#include "model/grid/GridRowReads.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QList>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

// Writes a grid of a big phone's size through the grid table, as a plug-in does, and checks it as validation checks
// a case's grids; then reads the same rows in one transaction, the cheapest way the engine offers (the row IDs with
// one statement, then a few rows per statement with each value in its result row), deciphers them and computes
// their signature alone, for comparison. One untimed read goes first, so that neither measurement pays alone for
// the first read after writing.
namespace Bench {

namespace {

    constexpr int Rows = 200000;
    constexpr int HashBufferSize = 1024;

    double ValidateGrids(Model::DatabaseModel& database)
    {
        std::atomic_bool ok(true);
        std::atomic_bool cancel(false);
        const double seconds = SecondsOf([&] { database.ValidateTables(&ok, &cancel); });
        if (!ok)
            throw std::runtime_error("the grid did not validate");
        return seconds;
    }

    // The grid's values in row and column order inside one transaction, fed to the loader's signature.
    QString SignRows(Model::DatabaseModel& database, int gridId)
    {
        LoaderWrapper& loader = *Loader::Instance();
        QList<uint32_t> rowIds;
        database.GridReads().GetRowsForGrid(gridId, rowIds, nullptr);
        const QVector<uint32_t> order(rowIds.begin(), rowIds.end());
        loader.ResetSignature();
        Model::GridRowReads reads(database);
        for (int row = 0; row < order.size(); ++row)
            for (const Model::GridRowReads::Cell& cell : reads.Read(order, row, Columns))
                loader.Update(cell.bytes.constData(), cell.bytes.size());
        char hash[HashBufferSize] = {};
        loader.Finalize(nullptr, 0, hash, HashBufferSize);
        return QString::fromLatin1(hash);
    }

} // namespace

int RunValidateRows()
{
    const RepeatedMessageCells cells;
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    auto root = database.CreateRootNode(QStringLiteral("Bench"));

    std::printf("validate-rows: %d rows of %d text cells\n", Rows, Columns);
    std::fflush(stdout);
    const double written = SecondsOf([&] { WriteGridRows(root->GetCallbacks().get(), u"Messages", Rows, std::cref(cells)); });
    std::printf("written through the grid table in %.2f s\n", written);
    const int gridId = static_cast<int>(database.GetGrids().value(0));
    // Both measurements read a case whose pages have been read once since they were written.
    const QString hash = SignRows(database, gridId);
    const double validateSeconds = ValidateGrids(database);
    std::printf("validation of the grid: %.2f s, %.0f rows/s\n", validateSeconds, Rows / validateSeconds);
    std::fflush(stdout);
    QString again;
    const double signSeconds = SecondsOf([&] { again = SignRows(database, gridId); });
    if (hash != again)
        throw std::runtime_error("two reads of the same rows signed differently");
    std::printf("the same rows read in one transaction and signed: %.2f s, %.0f rows/s\n", signSeconds, Rows / signSeconds);

    std::printf("RESULT validate-rows ratio=%.3f\n", signSeconds / validateSeconds);
    return 0;
}

} // namespace Bench
