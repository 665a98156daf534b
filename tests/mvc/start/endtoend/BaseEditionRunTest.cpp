#include "controls/DeviceItem.h"
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeItem.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/WindowParts.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempFolder.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/GoogleMapsView.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"
#include "widgets/ValidateDialog.h"

#include <gtest/gtest.h>

#include <marble/MarbleModel.h>
#include <marble/MarbleWidget.h>

#include <QAction>
#include <QWindow>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

namespace {

// Generous for the sanitizer build on a busy machine: every wait ends as soon as its state is seen.
const int LongTimeoutMs = 120000;
const int ShowTimeoutMs = 30000;

int CurrentPage(QWidget& window, const char* stack)
{
    return FindPart<QStackedWidget>(window, stack).currentIndex();
}

void Click(QWidget& window, const char* button)
{
    auto& part = FindPart<QPushButton>(window, button);
    if (!part.isVisible() || !part.isEnabled())
        throw std::runtime_error(std::string(button) + " cannot be clicked");
    QTest::mouseClick(&part, Qt::LeftButton);
}

// Picks the entry of a menu button's menu whose text holds the words (the editions word their entries differently)
// as the examiner does: the menu's own action, triggered.
void PickMenuEntry(QWidget& window, const char* button, const QString& text)
{
    QMenu* menu = FindPart<QPushButton>(window, button).menu();
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    for (QAction* action : actions) {
        if (action->text().contains(text)) {
            if (!action->isEnabled())
                throw std::runtime_error(text.toStdString() + " is disabled");
            action->trigger();
            return;
        }
    }
    throw std::runtime_error(std::string(button) + " has no entry " + text.toStdString());
}

Controls::MainTreeView& Tree(QWidget& window)
{
    Controls::MainTreeView* view = FindPart<MainTreeWidget>(window, "mainTree").View();
    if (!view)
        throw std::runtime_error("the evidence tree has no view");
    return *view;
}

QList<int> TreeKinds(QWidget& window)
{
    QList<int> kinds;
    for (const MainTreeEntry* entry : Tree(window).Entries())
        kinds << entry->id;
    return kinds;
}

// A click on the category's button in the evidence tree.
void SelectCategory(QWidget& window, int kind)
{
    Controls::MainTreeView& tree = Tree(window);
    for (const MainTreeEntry* entry : tree.Entries()) {
        if (entry->id == kind) {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                tree.mapFromScene(entry->item->sceneBoundingRect().center()));
            return;
        }
    }
    throw std::runtime_error("the evidence tree has no category " + std::to_string(kind));
}

// The grid tabs shown, by name, with their row counts.
QMap<QString, int> GridTabs(QWidget& window)
{
    auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
    QMap<QString, int> grids;
    for (int index = 0; index < tabs.count(); ++index)
        if (auto* table = tabs.widget(index)->findChild<CustomTableWidget*>())
            grids.insert(tabs.tabText(index), table->rowCount());
    return grids;
}

Controls::GalleryView& Gallery(QWidget& window, const char* name)
{
    Controls::GalleryView* view = FindPart<GraphicsViewWidget>(window, name).GetView();
    if (!view)
        throw std::runtime_error(std::string(name) + " has no view");
    return *view;
}

int GalleryCount(QWidget& window, const char* name)
{
    const Controls::GalleryView* view = FindPart<GraphicsViewWidget>(window, name).GetView();
    return view ? view->GetItemCount() : 0;
}

QString LabelText(QWidget& window, const char* label)
{
    return FindPart<QLabel>(window, label).text();
}

bool MapHasPlacemark(Marble::MarbleWidget& map, const QString& name)
{
    const QAbstractItemModel* placemarks = map.model()->placemarkModel();
    return !placemarks->match(placemarks->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly).isEmpty();
}

// Answers a file dialog with a path, as the examiner types it into its name field.
int ChooseFile(QDialog& dialog, const QString& path)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files) {
        ADD_FAILURE() << "a file dialog was expected, not " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
    files->selectFile(path);
    FindPart<QLineEdit>(*files, "fileNameEdit").setText(path);
    return QDialog::Accepted;
}

class BaseEditionRun : public ::testing::Test {
protected:
    CaseScenario scenario;
    TempFolder work;
};

TEST_F(BaseEditionRun, AcquiresReviewsSearchesBookmarksValidatesExportsAndSavesACase)
{
    const QString workbook = work.File("case.xlsx");
    const QString savedCase = work.File("saved.kr");
    EndToEndRun run(0);
    run.AddStep("01-welcome", [&](VelmoraKR& window) {
        EXPECT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::Welcome);
        scenario.PlaceDevice(AppFolder::Subfolder("devices"), work.File("track.bin"));
        auto& devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices");
        ASSERT_TRUE(WaitUntil([&] { return devices.GetDevices().size() == 1; }, ShowTimeoutMs));
    });
    run.AddStep("02-acquisition", [&](VelmoraKR& window) {
        Click(window, "pushButtonStartAcquisition_VKR_page");
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::SelectDevice);
        auto& devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices");
        Controls::DeviceItem* item = devices.View()->Items().value(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(devices.View()->viewport(), Qt::LeftButton, Qt::NoModifier,
            devices.View()->mapFromScene(item->sceneBoundingRect().center()));
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::SelectFeature);
        EXPECT_TRUE(FindPart<QPushButton>(window, "pushButtonAcquireAllFeatures").isVisible());
        EXPECT_FALSE(FindPart<QPushButton>(window, "pushButtonAcquireTextualData").isVisible());
        int passwordQuestions = 0;
        ScopedModalHandler password([&](QDialog& dialog) {
            if (!qobject_cast<PasswordDialogWidget*>(&dialog)) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className() << " " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            ++passwordQuestions;
            FindPart<QLineEdit>(dialog, "lineEditEnterPassword").setText(scenario.password);
            return int(QDialog::Accepted);
        });
        auto& creation = FindPart<QProgressBar>(window, "VKRPrepareToAcquisitionProgressBar");
        bool creationShown = false;
        const QMetaObject::Connection progress = QObject::connect(&creation, &QProgressBar::valueChanged,
            [&] { creationShown = creationShown || creation.isVisible(); });
        Click(window, "pushButtonAcquireAllFeatures");
        ASSERT_TRUE(WaitUntil([&] { return LabelText(window, "label_Acquisition_Details") == "Acquisition completed"; },
            LongTimeoutMs))
            << LabelText(window, "label_Acquisition_Details").toStdString();
        QObject::disconnect(progress);
        EXPECT_TRUE(creationShown);
        EXPECT_EQ(passwordQuestions, 1);
    }, "acquisition");
    run.AddStep("03-review", [&](VelmoraKR& window) {
        // The device's features announce contacts, organizer, pictures and multimedia; what was stored adds the rest.
        const QSet<int> expected{1, 2, 16, 32, 128, 512};
        const auto kinds = [&] {
            const QList<int> list = TreeKinds(window);
            return QSet<int>(list.begin(), list.end());
        };
        ASSERT_TRUE(WaitUntil([&] { return kinds().contains(expected); }, ShowTimeoutMs)) << TreeKinds(window).size();
        EXPECT_EQ(TreeKinds(window).size(), kinds().size());

        SelectCategory(window, 2);
        ASSERT_TRUE(WaitUntil([&] { return GridTabs(window).size() == scenario.messageGrids.size(); }, ShowTimeoutMs));
        QMap<QString, int> messages;
        for (const CaseScenario::Grid& grid : scenario.messageGrids)
            messages.insert(grid.name, grid.rows);
        EXPECT_EQ(GridTabs(window), messages);

        auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
        int imessageTab = -1;
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.tabText(index) == "iMessage")
                imessageTab = index;
        ASSERT_NE(imessageTab, -1);
        tabs.setCurrentIndex(imessageTab);
        auto* imessage = tabs.widget(imessageTab)->findChild<CustomTableWidget*>();
        ASSERT_NE(imessage, nullptr);
        ASSERT_GE(imessage->columnCount(), 2);
        const QString text = CaseScenario::RichMessage();
        QTest::mouseClick(imessage->viewport(), Qt::LeftButton, Qt::NoModifier,
            imessage->visualRect(imessage->model()->index(0, 1)).center());
        auto& extended = FindPart<QTextBrowser>(window, "textExtendedBrowser");
        EXPECT_TRUE(WaitUntil([&] { return extended.toPlainText() == text; }, ShowTimeoutMs))
            << extended.toPlainText().toStdString() << " / " << text.toStdString();

        Click(window, "pushButtonViewProperties");
        auto& properties = FindPart<QTableWidget>(window, "tableWidgetPropertiesView");
        QList<QPair<QString, QString>> shown;
        for (int row = 0; row < properties.rowCount(); ++row)
            if (properties.item(row, 0) && properties.item(row, 1))
                shown << qMakePair(properties.item(row, 0)->text(), properties.item(row, 1)->text());
        for (const auto& property : scenario.properties)
            EXPECT_TRUE(shown.contains(property)) << property.first.toStdString();
    });
    run.AddStep("03-review-gallery", [&](VelmoraKR& window) {
        SelectCategory(window, 16);
        ASSERT_TRUE(WaitUntil([&] { return LabelText(window, "labelLoadingImages") == "Page 1: Items 1 - 100 of 120"; },
            LongTimeoutMs))
            << LabelText(window, "labelLoadingImages").toStdString();
        Click(window, "pushButtonNextPage");
        ASSERT_TRUE(WaitUntil([&] { return LabelText(window, "labelLoadingImages") == "Page 2: Items 101 - 120 of 120"; },
            LongTimeoutMs))
            << LabelText(window, "labelLoadingImages").toStdString();
        EXPECT_EQ(GalleryCount(window, "GraphicsViewWidgetClass"), 20);
    }, "gallery");
    run.AddStep("03-review-media-and-map", [&](VelmoraKR& window) {
        SelectCategory(window, 32);
        EXPECT_TRUE(WaitUntil([&] { return GalleryCount(window, "MultimediaViewWidgetClass") == 1; }, ShowTimeoutMs));
        EXPECT_EQ(CurrentPage(window, "stackedWidgetData"), FormPages::DataPage::Multimedia);

        SelectCategory(window, 128);
        EXPECT_TRUE(WaitUntil([&] { return GalleryCount(window, "RecoveryDataViewWidgetClass") == 1; }, ShowTimeoutMs));

        SelectCategory(window, 512);
        ASSERT_EQ(CurrentPage(window, "stackedWidgetData"), FormPages::DataPage::GoogleEarth);
        auto& earth = FindPart<GoogleMapsView>(window, "widgetEarth");
        ASSERT_TRUE(WaitUntil([&] { return earth.findChild<Marble::MarbleWidget*>() != nullptr; }, LongTimeoutMs));
        auto* map = earth.findChild<Marble::MarbleWidget*>();
        for (const QString& placemark : scenario.placemarks)
            EXPECT_TRUE(WaitUntil([&] { return MapHasPlacemark(*map, placemark); }, LongTimeoutMs)) << placemark.toStdString();
    });
    run.AddStep("04-search", [&](VelmoraKR& window) {
        FindPart<QLineEdit>(window, "lineEditSearch").setText(scenario.knownWord);
        Click(window, "pushButtonSearch");
        ASSERT_TRUE(WaitUntil([&] { return LabelText(window, "labelSearchInProgress").endsWith(" items found."); },
            LongTimeoutMs));
        auto& hits = FindPart<QTableWidget>(window, "tableWidgetSearchView");
        ASSERT_EQ(hits.rowCount(), scenario.knownWordCells);
        QTableWidgetItem* hit = hits.item(0, 0);
        ASSERT_NE(hit, nullptr);
        const QString place = hit->text();
        // A double click begins with a click.
        const QPoint hitPosition = hits.visualItemRect(hit).center();
        QTest::mouseClick(hits.viewport(), Qt::LeftButton, Qt::NoModifier, hitPosition);
        QTest::mouseDClick(hits.viewport(), Qt::LeftButton, Qt::NoModifier, hitPosition);
        auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
        EXPECT_TRUE(WaitUntil([&] { return CurrentPage(window, "stackedWidgetData") == FormPages::DataPage::RecoveryData; },
            ShowTimeoutMs));
        const QString grid = tabs.tabText(tabs.currentIndex());
        EXPECT_TRUE(scenario.GridNames().contains(grid)) << grid.toStdString();
        EXPECT_TRUE(place.endsWith(grid)) << place.toStdString() << " / " << grid.toStdString();
    }, "search");
    run.AddStep("05-bookmark", [&](VelmoraKR& window) {
        SelectCategory(window, 16);
        Controls::GalleryView& gallery = Gallery(window, "GraphicsViewWidgetClass");
        ASSERT_TRUE(WaitUntil([&] { return gallery.GetItem(0) != nullptr; }, LongTimeoutMs));
        Controls::GraphicsItem* picture = gallery.GetItem(0);
        const auto position = [&] { return gallery.mapFromScene(picture->sceneBoundingRect().center()); };
        ASSERT_TRUE(WaitUntil([&] { return gallery.viewport()->rect().contains(position()) && gallery.itemAt(position()); },
            ShowTimeoutMs));
        ScopedMenuHandler addToBookmarks([](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions()) {
                if (action->isEnabled() && action->text().contains("Bookmark", Qt::CaseInsensitive)) {
                    action->trigger();
                    return action;
                }
            }
            ADD_FAILURE() << "the gallery's menu has no bookmark entry";
            return nullptr;
        });
        QString bookmarkDialog;
        ScopedModalHandler describe([&](QDialog& dialog) {
            bookmarkDialog = dialog.windowTitle();
            return int(QDialog::Accepted);
        });
        // Through the window, as the X server's right button reaches it: the press brings the context menu.
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
            gallery.viewport()->mapTo(&window, position()));
        auto& bookmarks = FindPart<QTableWidget>(window, "tableWidgetBookmarksView");
        ASSERT_TRUE(WaitUntil([&] { return bookmarks.rowCount() == 1; }, ShowTimeoutMs));
        EXPECT_EQ(bookmarkDialog, "Add Bookmark");
        QStringList row;
        for (int column = 0; column < bookmarks.columnCount(); ++column)
            if (bookmarks.item(0, column))
                row << bookmarks.item(0, column)->text();
        EXPECT_TRUE(row.join('|').contains(picture->GetCaption())) << row.join('|').toStdString();
    });
    run.AddStep("06-validate", [&](VelmoraKR& window) {
        QString result;
        ScopedModalHandler validation([&](QDialog& dialog) {
            if (!qobject_cast<ValidateDialog*>(&dialog)) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className();
                return int(QDialog::Rejected);
            }
            auto& text = FindPart<QLabel>(dialog, "labelValidation");
            WaitUntil([&] { return FindPart<QPushButton>(dialog, "pushButtonValidateOk").isVisible() ||
                                   text.text() == "The case is valid."; }, LongTimeoutMs);
            result = text.text();
            return int(QDialog::Accepted);
        });
        PickMenuEntry(window, "pushButtonTools", "Validate");
        EXPECT_EQ(result, "The case is valid.");
    });
    run.AddStep("07-export", [&](VelmoraKR& window) {
        PickMenuEntry(window, "pushButtonFile", "Excel");
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::ExportToExcel);
        {
            ScopedModalHandler choose([&](QDialog& dialog) { return ChooseFile(dialog, workbook); });
            Click(window, "pushButtonExportBrowse");
        }
        Click(window, "pushButtonSaveReport");
        ASSERT_TRUE(WaitUntil([&] { return !LabelText(window, "labelState").isEmpty(); }, LongTimeoutMs));
        EXPECT_EQ(LabelText(window, "labelState"), "Success");
        QStringList sheets;
        for (const Worksheet& sheet : ReadWorkbook(workbook))
            sheets << sheet.name;
        for (const QString& grid : scenario.GridNames())
            EXPECT_TRUE(sheets.contains(grid)) << grid.toStdString() << " in " << sheets.join(", ").toStdString();
        Click(window, "pushButtonExportOk");
    });
    run.AddStep("08-close", [&](VelmoraKR& window) {
        QStringList asked;
        ScopedModalHandler save([&](QDialog& dialog) {
            asked << dialog.windowTitle();
            if (qobject_cast<QMessageBox*>(&dialog))
                return int(QMessageBox::Yes);
            return ChooseFile(dialog, savedCase);
        });
        window.close();
        ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }, LongTimeoutMs));
        EXPECT_EQ(asked.size(), 2) << asked.join(" | ").toStdString();
        EXPECT_EQ(ReadOnlyFlag(savedCase), 1);
        Model::DatabaseModel saved(nullptr);
        ASSERT_TRUE(saved.Open(savedCase, 9));
        EXPECT_EQ(ValidateCase(saved), QStringList{"good"});
        saved.Close();
    });
    EXPECT_EQ(run.Run(), 0);
}

} // namespace
