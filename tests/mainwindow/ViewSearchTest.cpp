#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "tests/support/EventWait.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ModalSeam.h"
#include "widgets/SearchDialogWidget.h"
#include "widgets/SearchTextEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

Model::SearchResult Hit(const QString& term, const QString& category, const QString& item)
{
    Model::SearchResult hit;
    hit.term = term;
    hit.categoryLabel = category;
    hit.itemName = item;
    return hit;
}

class ViewSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR)); }
    void TearDown() override { RemoveEditionTranslator(); }

    ViewWindow window;

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    QTableWidget* Results() { return Form().tableWidgetSearchView; }
    FakeCaseModel& CaseModel() { return window.Controller().model; }
    FakeSearchManager& Search() { return window.Controller().search; }

    void StartTextSearch(const QString& text)
    {
        Form().lineEditSearch->setText(text);
        Form().pushButtonSearch->click();
    }

    // Whether the tab is running (true) or idle (false) in every widget the two states set.
    void ExpectRunning(bool running)
    {
        EXPECT_EQ(Form().lineEditSearch->isEnabled(), !running);
        EXPECT_EQ(Form().pushButtonSearch->isEnabled(), !running);
        EXPECT_EQ(Form().pushButtonSearchAdvanced->isEnabled(), !running);
        EXPECT_EQ(Form().pushButtonAbortSearch->isEnabled(), running);
        EXPECT_EQ(Form().pushButtonAbortSearch->isHidden(), !running);
        EXPECT_EQ(Form().progressBarSearch->isHidden(), !running);
        if (!running) {
            EXPECT_EQ(Form().progressBarSearch->value(), 0);
        }
    }

    QString Label() { return Form().labelSearchInProgress->text(); }

    // Hits reach the table in batches: true once it holds that many rows.
    bool ShowsRows(int rows)
    {
        return WaitUntil([&] { return Results()->rowCount() == rows; }, 10000);
    }
};

TEST_F(ViewSearchTest, AnEmptyLineDoesNothingAndALineOfBlanksIsSearchedUnchanged)
{
    QSignalSpy started(&window.View(), &ModelViewController::IView::signalStartSearch);
    Form().tabWidgetPanel->setCurrentIndex(0);
    StartTextSearch(QString());
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(Form().tabWidgetPanel->currentIndex(), 0);
    EXPECT_TRUE(Form().widgetPropertiesView->isHidden());
    EXPECT_TRUE(Form().pushButtonAbortSearch->isHidden());
    EXPECT_TRUE(Form().progressBarSearch->isHidden());

    // Return in the line asks for the search as the button does.
    Form().lineEditSearch->setText(QStringLiteral("  "));
    QTest::keyClick(Form().lineEditSearch, Qt::Key_Return);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("  "));
    EXPECT_EQ(window.Controller().Calls().filter("slotOnStartSearch").size(), 1);
    EXPECT_EQ(Form().tabWidgetPanel->currentWidget(), Form().tabSearch);
    EXPECT_FALSE(Form().widgetPropertiesView->isHidden());
    EXPECT_EQ(Label(), QStringLiteral("Searching..."));
    ExpectRunning(true);
}

TEST_F(ViewSearchTest, ProgressAndTheEndOfASearchReturnTheTabToIdleWithTheCount)
{
    StartTextSearch(QStringLiteral("anna"));
    ExpectRunning(true);
    emit Search().signalOnProgress(40);
    EXPECT_EQ(Form().progressBarSearch->value(), 40);
    emit CaseModel().signalSearchItemFound(Hit("anna", "Contacts", "Anna"), 1);
    emit CaseModel().signalSearchItemFound(Hit("anna", "Messages", "Hi Anna"), 2);
    emit Search().signalFinished();
    ExpectRunning(false);
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 2 items found."));

    // A new search starts from an empty table; one without hits counts 0.
    StartTextSearch(QStringLiteral("nobody"));
    EXPECT_EQ(Results()->rowCount(), 0);
    EXPECT_EQ(Form().progressBarSearch->value(), 0);
    emit Search().signalFinished();
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 0 items found."));
}

TEST_F(ViewSearchTest, AfterAStopTheLabelReadsAbortedUntilTheEndGivesTheCountSoFar)
{
    StartTextSearch(QStringLiteral("x"));
    emit CaseModel().signalSearchItemFound(Hit("x", "Calls", "Xavier"), 5);
    window.Controller().ClearCalls();
    Form().pushButtonAbortSearch->click();
    EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("controller slotOnStopSearch") });
    ExpectRunning(false);
    EXPECT_EQ(Label(), QStringLiteral("Search aborted."));
    // A hit already on its way still lands; the label waits for the end.
    emit CaseModel().signalSearchItemFound(Hit("x", "Calls", "Xena"), 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(Label(), QStringLiteral("Search aborted."));
    emit Search().signalAborted();
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 2 items found."));
    ExpectRunning(false);
}

TEST_F(ViewSearchTest, BothCellsOfAHitLeadBackToItsId)
{
    StartTextSearch(QStringLiteral("bob"));
    emit CaseModel().signalSearchItemFound(Hit("bob", "Contacts", "Bob"), 7);
    emit CaseModel().signalSearchItemFound(Hit("bob", "Notes", "Bob's list"), 9);
    ASSERT_TRUE(ShowsRows(2));
    const int row = Results()->item(0, 0)->text() == QStringLiteral("Contacts\\Bob") ? 0 : 1;
    EXPECT_EQ(Results()->item(row, 0)->text(), QStringLiteral("Contacts\\Bob"));
    EXPECT_EQ(Results()->item(row, 1)->text(), QStringLiteral("bob"));
    for (int column = 0; column < 2; ++column) {
        window.Controller().ClearCalls();
        emit Results()->itemDoubleClicked(Results()->item(row, column));
        EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotSearchResultCurrentIndexChanged 7") })
            << column;
    }
}

// The table keeps itself sorted in the header's order, by whichever column the examiner chose, while hits arrive
// in batches: every row stays whole, and no batch makes the table sort or move rows it already holds.
TEST_F(ViewSearchTest, HitsInRandomOrderLeaveTheTableSortedWithWholeRows)
{
    const int hits = 1000;
    const struct {
        int column;
        Qt::SortOrder order;
    } sortings[] = { { 0, Qt::AscendingOrder }, { 0, Qt::DescendingOrder }, { 1, Qt::DescendingOrder } };
    for (const auto& sorting : sortings) {
        SCOPED_TRACE(testing::Message() << "column " << sorting.column << " order " << sorting.order);
        std::vector<int> order(hits);
        std::iota(order.begin(), order.end(), 0);
        QRandomGenerator random(57);
        std::shuffle(order.begin(), order.end(), random);
        StartTextSearch(QStringLiteral("w"));
        Results()->sortByColumn(sorting.column, sorting.order);
        QSignalSpy relaidOut(Results()->model(), &QAbstractItemModel::layoutChanged);
        for (const int id : order) {
            emit CaseModel().signalSearchItemFound(
                Hit(QStringLiteral("term %1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("Category %1").arg(id % 7),
                    QStringLiteral("item %1").arg(id)),
                id);
            // Hits come one by one with the event loop turning between them, as the search thread hands them over.
            if (id % 50 == 0)
                QCoreApplication::processEvents();
        }
        ASSERT_TRUE(ShowsRows(hits));
        EXPECT_EQ(relaidOut.count(), 0);
        emit Search().signalFinished();
        ASSERT_EQ(Results()->horizontalHeader()->sortIndicatorSection(), sorting.column);
        ASSERT_EQ(Results()->horizontalHeader()->sortIndicatorOrder(), sorting.order);
        std::vector<bool> seen(hits, false);

        for (int row = 0; row < hits; ++row) {
            const QTableWidgetItem* place = Results()->item(row, 0);
            const QTableWidgetItem* term = Results()->item(row, 1);
            ASSERT_TRUE(place && term) << row;
            const int id = place->data(Qt::UserRole).toInt();
            ASSERT_EQ(term->data(Qt::UserRole).toInt(), id) << row;
            EXPECT_EQ(place->text(), QStringLiteral("Category %1\\item %2").arg(id % 7).arg(id));
            EXPECT_EQ(term->text(), QStringLiteral("term %1").arg(id, 4, 10, QLatin1Char('0')));
            seen[static_cast<size_t>(id)] = true;
            if (row > 0) {
                const QTableWidgetItem* cell = Results()->item(row, sorting.column);
                const QTableWidgetItem* before = Results()->item(row - 1, sorting.column);
                EXPECT_FALSE(sorting.order == Qt::AscendingOrder ? *cell < *before : *before < *cell) << row;
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    }
}

// Hits that still wait for their batch when the search ends are counted and shown with the end; a new search
// drops those of the last one.
TEST_F(ViewSearchTest, TheEndCountsWaitingHitsAndANewSearchDropsThem)
{
    StartTextSearch(QStringLiteral("eve"));
    for (int id = 0; id < 3; ++id)
        emit CaseModel().signalSearchItemFound(Hit("eve", "Contacts", QStringLiteral("Eve %1").arg(id)), id);
    emit Search().signalFinished();
    EXPECT_EQ(Results()->rowCount(), 3);
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 3 items found."));

    emit CaseModel().signalSearchItemFound(Hit("eve", "Calls", "Eve late"), 9);
    StartTextSearch(QStringLiteral("zed"));
    QTest::qWait(200);
    EXPECT_EQ(Results()->rowCount(), 0);
}

// The word-list dialog: cancelled nothing changes; accepted the tab runs and the list is searched, with hits
// coming from a worker thread as the search thread sends them.
TEST_F(ViewSearchTest, AWordListSearchRunsOnlyWhenItsDialogIsAccepted)
{
    QSignalSpy started(&window.View(), &ModelViewController::IView::signalStartSearchWordList);
    int dialogs = 0;
    {
        ScopedModalHandler cancel([&](QDialog& dialog) {
            ++dialogs;
            EXPECT_NE(qobject_cast<SearchDialogWidget*>(&dialog), nullptr);
            EXPECT_EQ(dialog.parentWidget(), &window.Window());
            EXPECT_FALSE(dialog.styleSheet().isEmpty());
            return int(QDialog::Rejected);
        });
        window.View().SearchWordListAction()->trigger();
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(Label().isEmpty());
    EXPECT_TRUE(Form().pushButtonAbortSearch->isHidden());
    EXPECT_TRUE(Form().lineEditSearch->isEnabled());

    ScopedModalHandler accept([&](QDialog& dialog) {
        static_cast<SearchDialogWidget&>(dialog).SetWordListPath(QStringLiteral("/cases/words.txt"));
        return int(QDialog::Accepted);
    });
    window.View().SearchWordListAction()->trigger();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("/cases/words.txt"));
    EXPECT_EQ(window.Controller().Calls().filter("slotOnStartSearchWordList /cases/words.txt").size(), 1);
    ExpectRunning(true);

    ScriptWorker worker;
    ASSERT_TRUE(worker.OnWorker([&] {
        emit CaseModel().signalSearchItemFound(Hit("gun", "Messages", "Text 1"), 31);
        emit Search().signalOnProgress(100);
        emit Search().signalFinished();
    }));
    ASSERT_TRUE(WaitUntil([&] { return Label() == QStringLiteral("Search completed. 1 items found."); }, 5000));
    EXPECT_EQ(Form().progressBarSearch->value(), 0);
    ExpectRunning(false);
    ASSERT_EQ(Results()->rowCount(), 1);
    window.Controller().ClearCalls();
    emit Results()->itemDoubleClicked(Results()->item(0, 1));
    EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotSearchResultCurrentIndexChanged 31") });
}

} // namespace
