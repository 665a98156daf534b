#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "mainwindow/FormPages.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "ui_VelmoraKR.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <string>

namespace GuiBench {

namespace {

    const int Hits = 20000;
    const int HitsPerProgress = 200;
    const QString Categories[] = { QStringLiteral("Contacts"), QStringLiteral("Messages"), QStringLiteral("Calls"),
        QStringLiteral("Pictures"), QStringLiteral("Notes") };

    QString RandomText(QRandomGenerator& random, int shortest, int longest)
    {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QString text;
        const int length = random.bounded(shortest, longest + 1);
        for (int i = 0; i < length; ++i)
            text += letters.at(random.bounded(letters.size()));
        return text;
    }

    // Whether the results table is sorted by the header's column in its order, as the examiner's locale sorts texts,
    // with both cells of every row carrying one ID.
    bool SortedWithWholeRows(const QTableView& table)
    {
        const QAbstractItemModel& rows = *table.model();
        const int column = table.horizontalHeader()->sortIndicatorSection();
        const Qt::SortOrder order = table.horizontalHeader()->sortIndicatorOrder();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QVariant id = rows.index(row, 0).data(Qt::UserRole);
            if (!id.isValid() || rows.index(row, 1).data(Qt::UserRole) != id)
                return false;
            if (row == 0)
                continue;
            const int comparison
                = rows.index(row, column).data().toString().localeAwareCompare(rows.index(row - 1, column).data().toString());
            if (order == Qt::AscendingOrder ? comparison < 0 : comparison > 0)
                return false;
        }
        return true;
    }

} // namespace

// A text search runs on the main window's view; its hits, of random texts, come from a worker thread that waits
// for each to be handled, as the search thread's hits do, and pass through the fake case model to the results
// table while the search tab is shown.
int RunViewSearch()
{
    ViewWindow window;
    window.Window().resize(1280, 800);
    window.Window().show();
    Ui::VelmoraKRClass& form = window.Form();
    form.stackedMainPage->setCurrentIndex(FormPages::MainPage::ViewData);
    form.stackedToolBar->setCurrentIndex(FormPages::ToolBarPage::MainToolbar);
    form.lineEditSearch->setText(QStringLiteral("bench"));
    form.pushButtonSearch->click();
    FakeCaseModel& model = window.Controller().model;
    FakeSearchManager& search = window.Controller().search;

    // The window's first layout and paint come before the search and are not part of it.
    InputStallProbe probe;
    static_cast<void>(QTest::qWaitFor([&probe] { return probe.Delivered() >= 2; }, 5000));
    probe.Reset();
    QElapsedTimer elapsed;
    elapsed.start();
    ScriptWorker worker;
    const bool finished = worker.OnWorker(
        [&] {
            QRandomGenerator random(20000);
            for (int id = 0; id < Hits; ++id) {
                Model::SearchResult hit;
                hit.term = RandomText(random, 3, 12);
                hit.itemName = RandomText(random, 5, 40);
                hit.categoryLabel = Categories[random.bounded(static_cast<int>(std::size(Categories)))];
                QMetaObject::invokeMethod(
                    &model, [&model, hit, id] { emit model.signalSearchItemFound(hit, id); }, Qt::BlockingQueuedConnection);
                if (id % HitsPerProgress == 0)
                    emit search.signalOnProgress(id * 100 / Hits);
            }
            emit search.signalFinished();
        },
        3600 * 1000);
    const QString done = QStringLiteral("%1 items found.").arg(Hits);
    const bool ended = finished && QTest::qWaitFor([&] { return form.labelSearchInProgress->text().endsWith(done); }, 60000);
    // Every hit is in the table once the end's count has been shown.
    const qint64 shownMs = elapsed.elapsed();
    const auto stall = probe.LongestStall();
    const int rows = form.tableViewSearchResults->model()->rowCount();
    const bool sorted = SortedWithWholeRows(*form.tableViewSearchResults);
    std::printf("hits=%d rows=%d sorted=%d elapsed_ms=%lld longest_stall_ms=%lld\n", Hits, rows, sorted ? 1 : 0,
        static_cast<long long>(shownMs), static_cast<long long>(stall.count()));
    std::printf("%s\n",
        StallResultLine("view-search", stall, { { "hits", std::to_string(rows) }, { "elapsed_ms", std::to_string(shownMs) } })
            .c_str());
    return ended && rows == Hits && sorted ? 0 : 1;
}

} // namespace GuiBench
