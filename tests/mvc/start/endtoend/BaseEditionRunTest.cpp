/*
 * Drives the program's window through the life of one case, from the device's appearance to the
 * saved file. The test adds the fixture's methods to an EndToEndRun as named steps; they find
 * widgets by object name, click them and wait with a time limit until the expected state is seen.
 * Dialogs and menus are answered by scoped handlers that must be in place before the click that
 * brings them up. The steps share the scenario, the work folder and the window's state, so their
 * order matters: each builds on what earlier ones left, and the saved case is checked after the
 * run has ended.
 */
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"
#include "widgets/ValidateDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

namespace {

using namespace FormPages;
using namespace EditionSteps;

// Generous for the sanitizer build on a busy machine: every wait ends as soon as its state is seen.
const int LongTimeoutMs = 120000;
// Bounds the lighter waits, such as those for a device or a tab; acquisition, gallery loading,
// search, validation and export get the longer limit.
const int ShowTimeoutMs = 30000;

// The base edition run: the examiner acquires the scenario's iPhone, reviews every category, searches, bookmarks a
// picture, validates, exports to a workbook and closes the window, saving the case.
class BaseEditionRun : public ::testing::Test {
protected:
    void Welcome(VelmoraKR& window)
    {
        EXPECT_EQ(CurrentPage(window, "stackedMainPage"), MainPage::Welcome);
        // Written while the window is already up, so the device has to come in through the watched
        // folder.
        scenario.PlaceDevice(AppFolder::Subfolder("devices"), work.File("track.bin"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return DeviceCount(window) == 1; }, ShowTimeoutMs));
    }

    void Acquire(VelmoraKR& window)
    {
        Click(window, "pushButtonStartAcquisition_VKR_page");
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), MainPage::SelectDevice);
        PickDevice(window, 0);
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), MainPage::SelectFeature);
        EXPECT_TRUE(FindPart<QPushButton>(window, "pushButtonAcquireAllFeatures").isVisible());
        EXPECT_FALSE(FindPart<QPushButton>(window, "pushButtonAcquireTextualData").isVisible());

        int passwordQuestions = 0;
        // Stays in force until the step returns, since the password question comes up while the
        // wait below runs the event loop. An unexpected dialog is rejected and reported, so it
        // cannot leave the run hanging.
        ScopedModalHandler password([&](QDialog& dialog) {
            if (!qobject_cast<PasswordDialogWidget*>(&dialog)) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className() << " " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            ++passwordQuestions;
            FindPart<QLineEdit>(dialog, "lineEditEnterPassword").setText(scenario.password);
            return int(QDialog::Accepted);
        });
        // The bar is shown just for a while during the acquisition, so its visibility is noted at
        // each change of its value; a look after the wait would come too late.
        auto& creation = FindPart<QProgressBar>(window, "VKRPrepareToAcquisitionProgressBar");
        bool creationShown = false;
        const QMetaObject::Connection progress = QObject::connect(
            &creation, &QProgressBar::valueChanged, [&] { creationShown = creationShown || creation.isVisible(); });
        Click(window, "pushButtonAcquireAllFeatures");
        const bool completed = QTest::qWaitFor(
            [&] { return LabelText(window, "label_Acquisition_Details") == "Acquisition completed"; }, LongTimeoutMs);
        // Comes before the assertion, which can leave the method: the connected lambda refers to a
        // local variable that would be gone by the next change.
        QObject::disconnect(progress);
        ASSERT_TRUE(completed) << LabelText(window, "label_Acquisition_Details").toStdString();
        EXPECT_TRUE(creationShown);
        // One question for the whole acquisition: a second would mean that the password was not
        // accepted or not kept.
        EXPECT_EQ(passwordQuestions, 1);
    }

    void Review(VelmoraKR& window)
    {
        // The device's features announce contacts, pictures, multimedia and recovered data; what was stored adds the rest.
        const QSet<int> stored { ContactsKind, MessagesKind, PicturesKind, MultimediaKind, RecoveredKind, TrackingHistoryKind };
        const auto kinds = [&] {
            const QList<int> list = TreeKinds(window);
            return QSet<int>(list.begin(), list.end());
        };
        // Waits for at least these kinds; further ones in the tree do no harm.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kinds().contains(stored); }, ShowTimeoutMs)) << TreeKinds(window).size();
        // The set drops duplicates, so equal sizes mean that no category is listed twice: seven
        // entries with the pictures among them twice would give 7 against 6.
        EXPECT_EQ(TreeKinds(window).size(), kinds().size());

        ReviewMessages(window);
        ReviewProperties(window);
    }

    // The pictures' gallery in pages of 100.
    void ReviewGallery(VelmoraKR& window)
    {
        SelectCategory(window, PicturesKind);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return LabelText(window, "labelLoadingImages") == "Page 1: Items 1 - 100 of 120"; }, LongTimeoutMs))
            << LabelText(window, "labelLoadingImages").toStdString();
        Click(window, "pushButtonNextPage");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return LabelText(window, "labelLoadingImages") == "Page 2: Items 101 - 120 of 120"; }, LongTimeoutMs))
            << LabelText(window, "labelLoadingImages").toStdString();
        // The second page holds the rest: 120 pictures less the 100 of the first.
        EXPECT_EQ(GalleryCount(window, "GraphicsViewWidgetClass"), 20);
    }

    // The video, the recovered item and the track's placemarks on the map.
    void ReviewMediaAndMap(VelmoraKR& window)
    {
        SelectCategory(window, MultimediaKind);
        EXPECT_TRUE(QTest::qWaitFor([&] { return GalleryCount(window, "MultimediaViewWidgetClass") == 1; }, ShowTimeoutMs));
        EXPECT_EQ(CurrentPage(window, "stackedWidgetData"), DataPage::Multimedia);

        SelectCategory(window, RecoveredKind);
        EXPECT_TRUE(QTest::qWaitFor([&] { return GalleryCount(window, "RecoveryDataViewWidgetClass") == 1; }, ShowTimeoutMs));

        SelectCategory(window, TrackingHistoryKind);
        ASSERT_EQ(CurrentPage(window, "stackedWidgetData"), DataPage::GoogleEarth);
        // Asserted because the checks below dereference the map.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownMap(window) != nullptr; }, LongTimeoutMs));
        for (const QString& placemark : scenario.placemarks)
            EXPECT_TRUE(QTest::qWaitFor([&] { return MapHasPlacemark(*ShownMap(window), placemark); }, LongTimeoutMs))
                << placemark.toStdString();
    }

    // The message grids' tabs by name with their rows; a rich text cell shows in the extended view as plain text.
    void ReviewMessages(VelmoraKR& window)
    {
        SelectCategory(window, MessagesKind);
        // Sorted by name, so the comparison covers names and row counts but not the order of the
        // tabs.
        QMap<QString, int> grids;
        for (const CaseScenario::Grid& grid : scenario.messageGrids)
            grids.insert(grid.name, grid.rows);
        // Waits for the number of tabs alone; the full comparison follows once, so that a mismatch
        // prints both maps.
        ASSERT_TRUE(QTest::qWaitFor([&] { return GridTabs(window).size() == grids.size(); }, ShowTimeoutMs));
        EXPECT_EQ(GridTabs(window), grids);

        auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
        int tab = 0;
        // Ends at the tab count when there is no such tab, which the assertion below catches
        // before the index is used.
        while (tab < tabs.count() && tabs.tabText(tab) != "iMessage")
            ++tab;
        ASSERT_LT(tab, tabs.count());
        tabs.setCurrentIndex(tab);
        auto* table = tabs.widget(tab)->findChild<CustomTableWidget*>();
        ASSERT_TRUE(table && table->columnCount() >= 2);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself. The cell is the second one of the first row, hence the two columns asked
        // for above.
        ClickAt(*table->viewport(), table->visualRect(table->model()->index(0, 1)).center());
        auto& extended = FindPart<QTextBrowser>(window, "textExtendedBrowser");
        EXPECT_TRUE(QTest::qWaitFor([&] { return extended.toPlainText() == CaseScenario::RichMessage(); }, ShowTimeoutMs))
            << extended.toPlainText().toStdString();
    }

    void ReviewProperties(VelmoraKR& window)
    {
        Click(window, "pushButtonViewProperties");
        auto& properties = FindPart<QTableWidget>(window, "tableWidgetPropertiesView");
        QList<QPair<QString, QString>> shown;
        // A cell that was never filled has no item, so rows without both a name and a value are
        // passed over.
        for (int row = 0; row < properties.rowCount(); ++row)
            if (properties.item(row, 0) && properties.item(row, 1))
                shown << qMakePair(properties.item(row, 0)->text(), properties.item(row, 1)->text());
        // Looks for the scenario's properties among those shown; the table may hold more.
        for (const auto& property : scenario.properties)
            EXPECT_TRUE(shown.contains(property)) << property.first.toStdString();
    }

    // The known word's hits; a double click on one shows its grid.
    void Search(VelmoraKR& window)
    {
        FindPart<QLineEdit>(window, "lineEditSearch").setText(scenario.knownWord);
        Click(window, "pushButtonSearch");
        // The ending of the label marks a finished search whatever the number in front of it; the
        // number of hits is checked on the table.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return LabelText(window, "labelSearchInProgress").endsWith(" items found."); }, LongTimeoutMs));
        auto& hits = FindPart<QTableView>(window, "tableViewSearchResults");
        ASSERT_EQ(hits.model()->rowCount(), scenario.knownWordCells);
        // Taken before the double click, to be compared with the grid that the click opens.
        const QString hit = hits.model()->index(0, 0).data().toString();
        DoubleClickAt(*hits.viewport(), hits.visualRect(hits.model()->index(0, 0)).center());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return CurrentPage(window, "stackedWidgetData") == DataPage::RecoveryData; }, ShowTimeoutMs));
        auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
        const QString grid = tabs.tabText(tabs.currentIndex());
        EXPECT_TRUE(scenario.GridNames().contains(grid)) << grid.toStdString();
        // A hit's text ends with the name of its grid, so this shows that the double click led to
        // that hit's grid and not just to some grid of the case.
        EXPECT_TRUE(hit.endsWith(grid)) << hit.toStdString() << " / " << grid.toStdString();
    }

    // A picture added from the gallery's context menu, its bookmark dialog accepted.
    void Bookmark(VelmoraKR& window)
    {
        SelectCategory(window, PicturesKind);
        Controls::GalleryView& gallery = Gallery(window, "GraphicsViewWidgetClass");
        ASSERT_TRUE(QTest::qWaitFor([&] { return gallery.GetItem(0) != nullptr; }, LongTimeoutMs));
        Controls::GraphicsItem* picture = gallery.GetItem(0);
        // Worked out anew at each use, because the picture moves within the viewport when the
        // gallery scrolls or lays out its items.
        const auto position = [&] { return gallery.mapFromScene(picture->sceneBoundingRect().center()); };
        // The item may exist before it can be clicked: the wait ends when its centre lies in the
        // visible part and the view finds an item there.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return gallery.viewport()->rect().contains(position()) && gallery.itemAt(position()); }, ShowTimeoutMs));
        // Picks the first enabled entry that mentions a bookmark. Without one the menu gets no
        // choice, and the failure names the reason before the wait for the row runs out.
        ScopedMenuHandler addToBookmarks([](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions()) {
                if (action->isEnabled() && action->text().contains("Bookmark", Qt::CaseInsensitive))
                    return action;
            }
            ADD_FAILURE() << "the gallery's menu has no bookmark entry";
            return nullptr;
        });
        QString bookmarkDialog;
        // Set up before the right click, as the chosen menu entry opens this dialog in turn.
        ScopedModalHandler accept([&](QDialog& dialog) {
            bookmarkDialog = dialog.windowTitle();
            return int(QDialog::Accepted);
        });
        RightClickAt(window, *gallery.viewport(), position());
        auto& bookmarks = FindPart<QTableWidget>(window, "tableWidgetBookmarksView");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bookmarks.rowCount() == 1; }, ShowTimeoutMs));
        EXPECT_EQ(bookmarkDialog, "Add Bookmark");
        QStringList row;
        for (int column = 0; column < bookmarks.columnCount(); ++column)
            if (bookmarks.item(0, column))
                row << bookmarks.item(0, column)->text();
        // The cells are joined so that the caption is found in whichever column it stands.
        EXPECT_TRUE(row.join('|').contains(picture->GetCaption())) << row.join('|').toStdString();
    }

    void Validate(VelmoraKR& window)
    {
        QString result;
        ScopedModalHandler validation([&](QDialog& dialog) {
            if (!qobject_cast<ValidateDialog*>(&dialog)) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className();
                return int(QDialog::Rejected);
            }
            auto& text = FindPart<QLabel>(dialog, "labelValidation");
            // The wait is in the handler because the dialog is there just while the handler runs.
            // Its outcome is dropped on purpose: after a timeout the label's text is kept as it
            // stands, and the comparison below prints it.
            static_cast<void>(QTest::qWaitFor([&] { return text.text() == "The case is valid."; }, LongTimeoutMs));
            result = text.text();
            return int(QDialog::Accepted);
        });
        PickMenuEntry(window, "pushButtonTools", "Validate");
        // Fails as well when no validation dialog came up, since the result is then still empty.
        EXPECT_EQ(result, "The case is valid.");
    }

    // One sheet per grid besides the case information's and the binaries'; the iMessage's rich text is in its cell
    // as the message says it, not as the table's "Data >>".
    void Export(VelmoraKR& window)
    {
        const QString workbook = work.File("case.xlsx");
        PickMenuEntry(window, "pushButtonFile", "Excel");
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), MainPage::ExportToExcel);
        {
            // The block ends this handler with the file choice, so that it does not answer dialogs
            // of the export itself.
            ScopedModalHandler choose([&](QDialog& dialog) { return ChooseFile(dialog, workbook); });
            Click(window, "pushButtonExportBrowse");
        }
        Click(window, "pushButtonSaveReport");
        // Any text ends the wait, so a failed export shows its message in the next check instead
        // of running into the time limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !LabelText(window, "labelState").isEmpty(); }, LongTimeoutMs));
        EXPECT_EQ(LabelText(window, "labelState"), "Success");
        QSet<QString> sheets;
        QStringList messageTexts;
        for (const Worksheet& sheet : ReadWorkbook(workbook)) {
            sheets << sheet.name;
            if (sheet.name == "iMessage")
                for (const QStringList& row : sheet.rows)
                    messageTexts << row.value(1);
        }
        EXPECT_TRUE(messageTexts.contains(CaseScenario::RichMessage())) << messageTexts.join(" | ").toStdString();
        const QStringList grids = scenario.GridNames();
        const QSet<QString> expected
            = QSet<QString>(grids.begin(), grids.end()) + QSet<QString> { "Case information", "Binaries" };
        // Compared as whole sets, so a missing sheet fails the check just as an extra one does.
        EXPECT_EQ(sheets, expected) << QStringList(sheets.values()).join(", ").toStdString();
        Click(window, "pushButtonExportOk");
        // Back on the pictures the examiner had before the export.
        EXPECT_EQ(CurrentPage(window, "stackedWidgetData"), DataPage::Gallery);
    }

    // The close asks to save the new data and moves the case to the chosen path; the program then ends, and the
    // test looks at the saved case afterwards.
    void Close(VelmoraKR& window)
    {
        QStringList asked;
        ScopedModalHandler save([&](QDialog& dialog) {
            asked << dialog.windowTitle();
            // Yes asks to save; the dialog that follows is taken for the file choice.
            if (qobject_cast<QMessageBox*>(&dialog))
                return int(QMessageBox::Yes);
            return ChooseFile(dialog, SavedPath());
        });
        window.close();
        EXPECT_FALSE(window.isVisible());
        // Two dialogs, the question and the file choice: another count means that one was left out
        // or that something else asked as well.
        EXPECT_EQ(asked.size(), 2) << asked.join(" | ").toStdString();
    }

    // The saved case, once the program has ended: read-only at rest, and it validates good.
    void ExpectSavedAtRest()
    {
        // The program's application object has gone with it; the validation's signals need one.
        TestApplication();
        // Read before the case is opened here, so that it tells how the program left the file.
        EXPECT_EQ(ReadOnlyFlag(SavedPath()), 1);
        Model::DatabaseModel database(nullptr);
        ASSERT_TRUE(database.Open(SavedPath(), 9));
        EXPECT_EQ(ValidateCase(database), QStringList { "good" });
        database.Close();
    }

    // Used by the close and by the check after the run, which must agree on the path.
    QString SavedPath() const { return work.File("saved.kr"); }

    // Welcome places the device from it, and the later steps compare the window with its numbers
    // and names.
    CaseScenario scenario;
    // Belongs to the fixture and not to the run, so the saved case is still there once the program
    // has ended.
    TempFolder work;
};

TEST_F(BaseEditionRun, AcquiresReviewsSearchesBookmarksValidatesExportsAndSavesACase)
{
    EndToEndRun run(0);
    run.AddStep("01-welcome", [this](VelmoraKR& window) { Welcome(window); });
    // The acquisition, the gallery's paging and the search print the GUI thread's longest stall during them.
    run.AddStep(
        "02-acquisition", [this](VelmoraKR& window) { Acquire(window); }, "acquisition");
    run.AddStep("03-review", [this](VelmoraKR& window) { Review(window); });
    run.AddStep("03-review-categories", EditionSteps::CategoriesShowTheirContent(scenario));
    run.AddStep(
        "03-review-gallery", [this](VelmoraKR& window) { ReviewGallery(window); }, "gallery");
    run.AddStep("03-review-media-and-map", [this](VelmoraKR& window) { ReviewMediaAndMap(window); });
    run.AddStep(
        "04-search", [this](VelmoraKR& window) { Search(window); }, "search");
    // Leaves the pictures category selected, which the export's last check relies on.
    run.AddStep("05-bookmark", [this](VelmoraKR& window) { Bookmark(window); });
    run.AddStep("06-validate", [this](VelmoraKR& window) { Validate(window); });
    run.AddStep("07-export", [this](VelmoraKR& window) { Export(window); });
    run.AddStep("08-close", [this](VelmoraKR& window) { Close(window); });
    EXPECT_EQ(run.Run(), 0);
    // Counts the steps added above, so a run that ended early fails here even if the program's
    // result was 0.
    EXPECT_EQ(run.StepsRun().size(), 11u);
    ExpectSavedAtRest();
}

} // namespace
