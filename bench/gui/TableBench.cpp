/*
 * Fills one grid of a bench case, shows it through a source that records the rows it is asked for,
 * and then pages down from a timer until the scroll bar reaches its end. The time to the first
 * paint is taken separately, before the stall probe is reset. The set of row ids tells how much of
 * the grid the table really read.
 */
#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/InputStallProbe.h"
#include "bench/PaintWait.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "bench/gui/TablePage.h"

#include "model/tree/FolderWrapper.h"
#include "widgets/CaseGridSource.h"
#include "widgets/CustomTableWidget.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

// Shows a large grid of a real case in a case table of the shown window and scrolls it to its end a page at a time,
// measuring the first show and the longest stall of the GUI thread while scrolling.
namespace GuiBench {

namespace {

    const int Rows = 100000;

    // The case's grid, noting which rows had their cells read.
    class RowsReadSource : public DatabaseGridSource {
    public:
        using DatabaseGridSource::DatabaseGridSource;
        std::vector<RowItemsRead> RowsItems(const QVector<uint32_t>& rowIds) override
        {
            // A set, so a row that is read again while scrolling counts once.
            for (uint32_t rowId : rowIds)
                rowsRead.insert(rowId);
            return DatabaseGridSource::RowsItems(rowIds);
        }
        QSet<uint32_t> rowsRead;
    };

    int WriteGrid(Model::DatabaseModel& database)
    {
        auto root = database.CreateRootNode(QStringLiteral("Bench"));
        const int gridId = Bench::GridIdOf(Bench::NewGrid(root->GetCallbacks().get(), u"Table"));
        // Kept outside the callback because that returns a reference to it.
        std::vector<uint8_t> cell;
        Bench::WritePlainRows(database, gridId, Rows, [&cell](int row, int column) -> const std::vector<uint8_t>& {
            cell = Bench::TextCell(QStringLiteral("Row %1, column %2: text of an acquired entry").arg(row).arg(column));
            return cell;
        });
        return gridId;
    }

} // namespace

int RunTable()
{
    Bench::BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    const int gridId = WriteGrid(database);
    // benchCase owns the database, so this pointer's deleter does nothing. benchCase is declared
    // first and therefore outlives the table and its source.
    const std::shared_ptr<Model::DatabaseModel> shared(&database, [](Model::DatabaseModel*) {});

    TablePage page;
    QElapsedTimer firstShow;
    firstShow.start();
    auto source = std::make_unique<RowsReadSource>(shared, gridId);
    // Taken before the move, which passes on ownership but leaves the object where it is.
    RowsReadSource& reads = *source;
    CustomTableWidget table(nullptr, std::move(source));
    page.Show(table);
    // The first show counts as finished only when the viewport has painted, not when Show returns.
    Bench::WaitForPaint(*table.viewport());
    const qint64 firstShowMs = firstShow.elapsed();
    std::printf("table: %d rows, first show %lld ms, %d rows read\n", table.model()->rowCount(),
        static_cast<long long>(firstShowMs), reads.rowsRead.size());

    InputStallProbe probe;
    QScrollBar* scrollBar = table.verticalScrollBar();
    QEventLoop loop;
    QTimer pager;
    int pages = 0;
    QObject::connect(&pager, &QTimer::timeout, [&] {
        // Tested before the step: with a maximum of 250 and a page step of 100 the bar goes to
        // 100, 200 and 250, and the fourth tick quits with 3 pages counted.
        if (scrollBar->value() >= scrollBar->maximum()) {
            loop.quit();
            return;
        }
        scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        ++pages;
    });
    probe.Reset();
    // An interval of 0 turns the next page as soon as the pending events are handled.
    pager.start(0);
    loop.exec();
    std::printf("table: %d pages, %d rows read\n", pages, reads.rowsRead.size());
    // The rows read include those of the first show, as the set is not cleared in between.
    std::printf("%s\n",
        StallResultLine("table", probe.LongestStall(),
            { { "first_show_ms", std::to_string(firstShowMs) }, { "rows_read", std::to_string(reads.rowsRead.size()) } })
            .c_str());
    return 0;
}

} // namespace GuiBench
