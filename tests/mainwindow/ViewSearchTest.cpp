#include "mainwindow/FormPages.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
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
#include <QTableView>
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
    QTableView* Results() { return Form().tableViewSearchResults; }
    int Rows() { return Results()->model()->rowCount(); }
    QModelIndex Cell(int row, int column) { return Results()->model()->index(row, column); }
    QString Text(int row, int column) { return Cell(row, column).data().toString(); }
    int Id(int row, int column) { return Cell(row, column).data(Qt::UserRole).toInt(); }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < Rows(); ++row)
            texts << Text(row, column);
        return texts;
    }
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
        return QTest::qWaitFor([&] { return Rows() == rows; }, 10000);
    }

    // The window on the search tab, shown, for clicks the examiner makes.
    void ShowSearchTab()
    {
        Form().stackedMainPage->setCurrentIndex(FormPages::MainPage::ViewData);
        window.Window().resize(1280, 800);
        window.Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    }

    void ClickHeader(int column)
    {
        QHeaderView* header = Results()->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    }

    // A double click on the cell, as the mouse makes it; the id that the case model is asked to show.
    QString DoubleClick(int row, int column)
    {
        window.Controller().ClearCalls();
        const QPoint middle = Results()->visualRect(Cell(row, column)).center();
        QTest::mouseClick(Results()->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseDClick(Results()->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        return window.Controller().Calls().join(QLatin1Char('|'));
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
    EXPECT_EQ(Rows(), 0);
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
    // A stopped search ends as one that ran to its end.
    emit Search().signalFinished();
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 2 items found."));
    ExpectRunning(false);

    // One that an error ended says so, with the hits it found until then.
    StartTextSearch(QStringLiteral("y"));
    emit CaseModel().signalSearchItemFound(Hit("y", "Calls", "Yara"), 7);
    emit Search().signalAborted();
    EXPECT_EQ(Label(), QStringLiteral("Search stopped on an error. 1 items found."));
    ExpectRunning(false);
}

TEST_F(ViewSearchTest, BothCellsOfAHitLeadBackToItsId)
{
    StartTextSearch(QStringLiteral("bob"));
    emit CaseModel().signalSearchItemFound(Hit("bob", "Contacts", "Bob"), 7);
    emit CaseModel().signalSearchItemFound(Hit("bob", "Notes", "Bob's list"), 9);
    ASSERT_TRUE(ShowsRows(2));
    const int row = Text(0, 0) == QStringLiteral("Contacts\\Bob") ? 0 : 1;
    EXPECT_EQ(Text(row, 0), QStringLiteral("Contacts\\Bob"));
    EXPECT_EQ(Text(row, 1), QStringLiteral("bob"));
    for (int column = 0; column < 2; ++column) {
        window.Controller().ClearCalls();
        emit Results()->doubleClicked(Cell(row, column));
        EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotSearchResultCurrentIndexChanged 7") })
            << column;
    }
}

// The table keeps itself sorted in the header's order, by whichever column the examiner chose, while hits arrive
// in batches: every batch merges into the rows already there, every row stays whole, and a batch comes in one
// insertion, not one per hit.
TEST_F(ViewSearchTest, HitsInRandomOrderLeaveTheTableSortedWithWholeRows)
{
    const int hits = 1000;
    const int hitsPerBatch = 100;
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
        QSignalSpy inserted(Results()->model(), &QAbstractItemModel::rowsInserted);
        for (int i = 0; i < hits; ++i) {
            const int id = order[static_cast<size_t>(i)];
            emit CaseModel().signalSearchItemFound(
                Hit(QStringLiteral("term %1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("Category %1").arg(id % 7),
                    QStringLiteral("item %1").arg(id)),
                id);
            // Each batch lands before the next hits come, so that later batches go in among the rows before them.
            if ((i + 1) % hitsPerBatch == 0) {
                ASSERT_TRUE(ShowsRows(i + 1));
            }
        }
        EXPECT_EQ(inserted.count(), hits / hitsPerBatch);
        emit Search().signalFinished();
        ASSERT_EQ(Results()->horizontalHeader()->sortIndicatorSection(), sorting.column);
        ASSERT_EQ(Results()->horizontalHeader()->sortIndicatorOrder(), sorting.order);
        std::vector<bool> seen(hits, false);

        for (int row = 0; row < hits; ++row) {
            const int id = Id(row, 0);
            ASSERT_EQ(Id(row, 1), id) << row;
            EXPECT_EQ(Text(row, 0), QStringLiteral("Category %1\\item %2").arg(id % 7).arg(id));
            EXPECT_EQ(Text(row, 1), QStringLiteral("term %1").arg(id, 4, 10, QLatin1Char('0')));
            seen[static_cast<size_t>(id)] = true;
            if (row > 0) {
                const int comparison = Text(row, sorting.column).localeAwareCompare(Text(row - 1, sorting.column));
                EXPECT_TRUE(sorting.order == Qt::AscendingOrder ? comparison >= 0 : comparison <= 0) << row;
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    }
}

// The examiner's view of one search: a batch lands in the header's order; a click on a header sorts by that column
// and a second click turns the order round; a selected hit stays selected while later hits land around it; and a double
// click on a row, wherever sorting moved it, opens that row's hit.
TEST_F(ViewSearchTest, BatchesFollowTheHeadersOrderAHeaderClickResortsAndADoubleClickOpensTheRowsHit)
{
    ShowSearchTab();
    StartTextSearch(QStringLiteral("a"));
    QHeaderView* header = Results()->horizontalHeader();
    ASSERT_EQ(header->sortIndicatorSection(), 0);
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    const auto inOrder = [](QStringList texts, bool ascending) {
        if (!ascending)
            std::reverse(texts.begin(), texts.end());
        return texts;
    };
    emit CaseModel().signalSearchItemFound(Hit("beta", "Messages", "Kim"), 11);
    emit CaseModel().signalSearchItemFound(Hit("alpha", "Calls", "Ben"), 12);
    emit CaseModel().signalSearchItemFound(Hit("gamma", "Contacts", "Al"), 13);
    emit CaseModel().signalSearchItemFound(Hit("delta", "Calls", "Ann"), 14);
    ASSERT_TRUE(ShowsRows(4));
    EXPECT_EQ(Column(0), inOrder({ "Calls\\Ann", "Calls\\Ben", "Contacts\\Al", "Messages\\Kim" }, ascending));

    ClickHeader(1);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    const bool termsAscending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    EXPECT_EQ(Column(1), inOrder({ "alpha", "beta", "delta", "gamma" }, termsAscending));
    ClickHeader(1);
    EXPECT_NE(header->sortIndicatorOrder() == Qt::AscendingOrder, termsAscending);
    EXPECT_EQ(Column(1), inOrder({ "alpha", "beta", "delta", "gamma" }, !termsAscending));

    const int deltaRow = static_cast<int>(Column(1).indexOf(QStringLiteral("delta")));
    Results()->selectRow(deltaRow);
    emit CaseModel().signalSearchItemFound(Hit("epsilon", "Notes", "Eve"), 15);
    emit CaseModel().signalSearchItemFound(Hit("able", "Notes", "Abe"), 16);
    emit CaseModel().signalSearchItemFound(Hit("zeta", "Notes", "Zed"), 17);
    ASSERT_TRUE(ShowsRows(7));
    EXPECT_EQ(Column(1), inOrder({ "able", "alpha", "beta", "delta", "epsilon", "gamma", "zeta" }, !termsAscending));
    const QModelIndexList selected = Results()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).data().toString(), QStringLiteral("Calls\\Ann"));
    EXPECT_EQ(Text(Results()->currentIndex().row(), 1), QStringLiteral("delta"));

    const struct {
        const char* term;
        int id;
    } opened[] = { { "gamma", 13 }, { "able", 16 }, { "zeta", 17 } };
    for (const auto& expected : opened) {
        SCOPED_TRACE(expected.term);
        const int row = static_cast<int>(Column(1).indexOf(QLatin1String(expected.term)));
        ASSERT_GE(row, 0);
        EXPECT_EQ(DoubleClick(row, row % 2), QStringLiteral("model slotSearchResultCurrentIndexChanged %1").arg(expected.id));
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
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Label(), QStringLiteral("Search completed. 3 items found."));

    emit CaseModel().signalSearchItemFound(Hit("eve", "Calls", "Eve late"), 9);
    StartTextSearch(QStringLiteral("zed"));
    // The new search's first hit comes with the next batch, which would carry the late hit too had it been kept.
    emit CaseModel().signalSearchItemFound(Hit("zed", "Notes", "Zed"), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() > 0; }, 10000));
    EXPECT_EQ(Column(1), QStringList { QStringLiteral("zed") });
    EXPECT_EQ(Id(0, 1), 10);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return Label() == QStringLiteral("Search completed. 1 items found."); }, 5000));
    EXPECT_EQ(Form().progressBarSearch->value(), 0);
    ExpectRunning(false);
    ASSERT_EQ(Rows(), 1);
    window.Controller().ClearCalls();
    emit Results()->doubleClicked(Cell(0, 1));
    EXPECT_EQ(window.Controller().Calls(), QStringList { QStringLiteral("model slotSearchResultCurrentIndexChanged 31") });
}

} // namespace
