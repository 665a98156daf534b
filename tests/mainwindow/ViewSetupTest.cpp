/*
 * Builds the main window through ViewWindow and checks the state the view leaves on the form
 * before anyone uses it: current pages, hidden panels, styles, menus, colours, the device table
 * and the text encodings. Each test creates its own window and reads the widgets straight from the
 * generated form. What outlives a window belongs to the application: its style sheet, its version
 * and the installed translator. The tests set these before they build the window that depends on
 * them, and put the style sheet and the version back afterwards.
 */
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "controls/GalleryView.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "mvc/MVC_Constants.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/PlastiqueStyle.h"
#include "widgets/StyleSheetFile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QMenu>
#include <QTextCodec>

namespace {

TEST(ViewSetupTest, TheBaseViewStartsOnTheWelcomePageWithItsPanelsHiddenAndItsListsEmpty)
{
    ViewWindow window;
    // The window has to be shown first: isVisible is false for all widgets of a window that is not
    // on screen, so the panel checks below would pass without proving anything.
    window.Window().show();
    Ui::VelmoraKRClass& form = window.Form();
    EXPECT_EQ(form.stackedMainPage->currentIndex(), 0);
    EXPECT_EQ(form.stackedToolBar->currentIndex(), 0);
    EXPECT_EQ(form.stackedWidgetData->currentIndex(), 0);
    EXPECT_FALSE(form.widgetPropertiesView->isVisible());
    EXPECT_FALSE(form.widgetAcquisition->isVisible());
    EXPECT_EQ(form.widgetPropertiesView->minimumHeight(), 200);
    EXPECT_EQ(form.widgetPropertiesView->maximumHeight(), 230);
    // indexOf gives -1 for a widget that is not among the tabs, so the form still holds the
    // extended view but the tab widget does not offer it.
    EXPECT_EQ(form.tabWidgetPanel->indexOf(form.tabExtendedView), -1);
    EXPECT_EQ(form.tabWidgetPanel->currentIndex(), 0);
    for (GraphicsViewWidget* gallery :
        { form.GraphicsViewWidgetClass, form.MultimediaViewWidgetClass, form.RecoveryDataViewWidgetClass }) {
        // Stops the test before the next line would go through a null view.
        ASSERT_NE(gallery->GetView(), nullptr) << gallery->objectName().toStdString();
        EXPECT_EQ(gallery->GetView()->GetItemCount(), 0) << gallery->objectName().toStdString();
    }
    ASSERT_NE(form.widgetConnectedDevices->View(), nullptr);
    EXPECT_TRUE(form.widgetConnectedDevices->GetDevices().isEmpty());

    EXPECT_TRUE(form.labelSearchInProgress->text().isEmpty());
    // isHidden reads the widget's own flag. A widget that merely sits on a page not in front is
    // not visible but also not hidden, so this check tells the two apart.
    for (QWidget* hidden : std::initializer_list<QWidget*> { form.pushButtonAbortSearch, form.progressBarSearch,
             form.pushButtonAbout, form.pushButtonSaveCase, form.pushButtonDeleteCase, form.logsPathField,
             form.QFPPrepareToAcquisitionProgressBar, form.VKRPrepareToAcquisitionProgressBar })
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_TRUE(form.textEditMainRecoveredDataViewer->isReadOnly());
    EXPECT_EQ(form.textEditMainRecoveredDataViewer->textColor(), QColor(Qt::white));
    // The whole sheet is compared as text, so the background rule must come first and the shared
    // scroll bar sheet must follow it without a separator.
    EXPECT_EQ(form.textExtendedBrowser->styleSheet(),
        QStringLiteral("QTextBrowser{background-color: white;}")
            + ModelViewController::MVC_Constants::Instance()->scrollBarStyleSheet);
}

TEST(ViewSetupTest, TheTablesTakeTheSharedPlastiqueStyleAndTheBookmarksTableItsSheetInEveryEdition)
{
    // The expected sheet is read from the compiled-in resources, so an edit to the file needs no
    // change here.
    QFile sheet(QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/CustomTableWidget.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString tableSheet = QString::fromUtf8(sheet.readAll());
    for (int edition = 0; edition < 4; ++edition) {
        ViewWindow window(edition);
        Ui::VelmoraKRClass& form = window.Form();
        for (QTableView* table :
            { static_cast<QTableView*>(form.tableViewSearchResults), static_cast<QTableView*>(form.tableWidgetBookmarksView),
                static_cast<QTableView*>(form.tableWidgetPropertiesView) })
            EXPECT_FALSE(table->horizontalHeader()->isHidden()) << table->objectName().toStdString();
        // The search results' captions come with the view's model, which sorts by the first column from the start.
        const QAbstractItemModel* results = form.tableViewSearchResults->model();
        // The caption checks below rely on exactly these two columns, hence the assertion that
        // ends the test.
        ASSERT_EQ(results->columnCount(), 2);
        EXPECT_EQ(results->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Results"));
        EXPECT_EQ(results->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Search expression"));
        EXPECT_TRUE(form.tableViewSearchResults->isSortingEnabled());
        EXPECT_TRUE(form.tableViewSearchResults->horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(form.tableViewSearchResults->horizontalHeader()->sortIndicatorSection(), 0);
        // PlastiqueStyle can return null; the style comparisons are then skipped and the rest of
        // the edition's checks still run.
        if (PlastiqueStyle()) {
            EXPECT_EQ(form.tableViewSearchResults->style(), PlastiqueStyle());
            EXPECT_EQ(form.tableWidgetPropertiesView->style(), PlastiqueStyle());
        }
        EXPECT_FALSE(form.tableViewSearchResults->verticalHeader()->isHidden());
        EXPECT_FALSE(form.tableWidgetBookmarksView->verticalHeader()->isHidden());
        EXPECT_TRUE(form.tableWidgetPropertiesView->verticalHeader()->isHidden());
        EXPECT_EQ(form.tableWidgetBookmarksView->horizontalHeader()->defaultAlignment(), Qt::AlignLeft);
        // Has to be compared before the sheet is cleared below, while the style can only be
        // compared after that, so the order of these two checks is fixed.
        EXPECT_EQ(form.tableWidgetBookmarksView->styleSheet(), tableSheet) << edition;
        // A widget with a sheet of its own shows its style through a sheet style; without the sheet it is back.
        form.tableWidgetBookmarksView->setStyleSheet(QString());
        if (PlastiqueStyle()) {
            EXPECT_EQ(form.tableWidgetBookmarksView->style(), PlastiqueStyle());
        }
    }
}

// As after an acquisition, with the view's own panel heights: at the window's least height and a little above it,
// the details panel's dock ends above the acquisition panel, whose "Data Acquisition" caption it would cover.
TEST(ViewSetupTest, TheDetailsDockEndsAboveTheAcquisitionPanelInEveryEdition)
{
    // The number serves twice, as the index into the edition list for the style sheet and as the
    // edition the window is built for, so both must count the same way.
    for (int edition = 0; edition < int(Resources::Editions().size()); ++edition) {
        SCOPED_TRACE(edition);
        const auto sheet = LoadStyleSheetFile(Resources::StyleSheetPath(Resources::Editions()[size_t(edition)]));
        ASSERT_TRUE(sheet.has_value());
        // Set on the application before the window exists, so that fonts and paddings of the
        // edition already count in the size hints measured below.
        qApp->setStyleSheet(*sheet);
        ViewWindow window(edition);
        Ui::VelmoraKRClass& form = window.Form();
        // A stacked widget gives its geometry only to the page in front, so positions read on
        // another page would be stale.
        form.stackedMainPage->setCurrentWidget(form.page_ViewData);
        form.widgetPropertiesView->show();
        form.widgetAcquisition->show();
        window.Window().show();
        // Both heights start from the hint of the current layout: with a hint of 700 the window is
        // tried at 700 and at 720.
        for (const int extra : { 0, 20 }) {
            SCOPED_TRACE(extra);
            window.Window().resize(1024, window.Window().minimumSizeHint().height() + extra);
            // Lets the pending layout requests run; without it the positions below could still be
            // those from before the resize.
            QApplication::processEvents();
            const int acquisitionTop = form.widgetAcquisition->mapTo(&window.Window(), QPoint(0, 0)).y();
            // The point at y equal to the height is the lower edge, mapped to the window's
            // coordinates like the panel's top. Touching is allowed: a dock at y 300 with height
            // 200 ends at 500, which passes for a panel that starts at 500.
            EXPECT_LE(form.dockWidget->mapTo(&window.Window(), QPoint(0, form.dockWidget->height())).y(), acquisitionTop);
            EXPECT_LE(form.tabWidgetPanel->mapTo(&window.Window(), QPoint(0, form.tabWidgetPanel->height())).y(), acquisitionTop);
        }
    }
    // The sheet belongs to the application and would otherwise colour and resize the windows of
    // later tests.
    qApp->setStyleSheet(QString());
}

TEST(ViewSetupTest, TheSearchAndBookmarksButtonsCarryTheirMenus)
{
    // Installed before the window is built, since the menu texts compared below are translated
    // ones.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    QMenu* searchMenu = form.pushButtonSearchAdvanced->menu();
    ASSERT_NE(searchMenu, nullptr);
    // The menu belongs to the plain search button although the advanced button shows it; setMenu
    // does not take ownership, so the parent decides how long the menu lives.
    EXPECT_EQ(searchMenu->parent(), form.pushButtonSearch);
    QAction* wordList = window.View().SearchWordListAction();
    ASSERT_NE(wordList, nullptr);
    EXPECT_EQ(searchMenu->actions(), QList<QAction*> { wordList });
    EXPECT_EQ(wordList->parent(), searchMenu);
    EXPECT_EQ(wordList->text(), QStringLiteral("Search Word List..."));
    EXPECT_FALSE(form.pushButtonSearchAdvanced->icon().isNull());
    // The same menu object, not an equal copy: an action added to the table's context menu also
    // appears under the button.
    EXPECT_EQ(form.pushButtonBookmarksOptions->menu(), form.tableWidgetBookmarksView->GetContextMenu());
}

TEST(ViewSetupTest, TheAboutPageShowsTheApplicationVersion)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    const QString programVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4.5"));
    ViewWindow window;
    QCoreApplication::setApplicationVersion(programVersion);
    EXPECT_EQ(window.Form().labelVersionAbout->text(), QStringLiteral("Version 2.3 build 4.5"));
}

TEST(ViewSetupTest, EachEditionGetsItsDeviceListAndTreeColours)
{
    const QColor white(255, 255, 255);
    const QColor grey(75, 75, 75);
    const QColor lightCaption(25, 25, 25);
    // One row for each edition with the colours expected in the device list and in the tree.
    // Editions 0 and 2 share one set and editions 1 and 3 the other, so a change to one edition's
    // colours needs its own row changed only.
    const struct {
        int edition;
        DevicesViewColors devices;
        MainTreeItemStyle tree;
    } cases[] = {
        { 0, { white, white }, { QString(), white, QColor(255, 219, 38), white } },
        { 1, { grey, QColor(0, 0, 0) }, { QString(), lightCaption, QColor(128, 56, 0), lightCaption } },
        { 2, { white, white }, { QString(), white, QColor(255, 219, 38), white } },
        { 3, { grey, QColor(0, 0, 0) }, { QString(), lightCaption, QColor(128, 56, 0), lightCaption } },
    };
    for (const auto& row : cases) {
        ViewWindow window(row.edition);
        Ui::VelmoraKRClass& form = window.Form();
        const DevicesViewColors devices = form.widgetConnectedDevices->GetColors();
        EXPECT_EQ(devices.first, row.devices.first) << row.edition;
        EXPECT_EQ(devices.second, row.devices.second) << row.edition;
        // The list was built after the colours were set.
        ASSERT_NE(form.widgetConnectedDevices->View(), nullptr);
        // The hint takes the first colour of the pair, for instance grey 75, 75, 75 in edition 1.
        // It shows that the colours reached the text inside the view and not just the widget's
        // getter.
        EXPECT_EQ(form.widgetConnectedDevices->View()->HintText()->defaultTextColor(), row.devices.first) << row.edition;
        const MainTreeItemStyle tree = form.mainTree->GetItemStyle();
        EXPECT_TRUE(tree.caption.isEmpty());
        EXPECT_EQ(tree.first, row.tree.first) << row.edition;
        EXPECT_EQ(tree.second, row.tree.second) << row.edition;
        EXPECT_EQ(tree.third, row.tree.third) << row.edition;
    }
}

TEST(ViewSetupTest, TheDeviceTableKnowsTwentyFiveDevicesWithTheirPictures)
{
    ViewWindow window;
    // The outer key is the device number; the inner hash maps one device name to the resource path
    // of its picture.
    const QHash<int, QHash<QString, QString>>& table = window.View().DeviceTable();
    EXPECT_EQ(table.size(), 25);
    const QHash<QString, QString> iPhone { { QStringLiteral("iPhone/iPad/iPod Touch"),
        QStringLiteral(":/VelmoraKR/Resources/Images/iPhone-icon.png") } };
    EXPECT_EQ(table.value(37), iPhone);
    EXPECT_FALSE(table.contains(28));
    EXPECT_FALSE(table.contains(16385));
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        // Exactly one name for each number. The assertion also protects the next line, which reads
        // the first entry and would go past the end of an empty hash.
        ASSERT_EQ(entry.value().size(), 1) << entry.key();
        EXPECT_TRUE(QFile::exists(entry.value().cbegin().value())) << entry.key();
    }
}

TEST(ViewSetupTest, TheEncodingsOfferAsciiAndEachUnicodeEncodingOnceInTheCodecListsOrder)
{
    // The expected list is worked out from the codecs present at run time, because their order is
    // Qt's to choose and a fixed list could fail elsewhere.
    QStringList unicode;
    for (const int mib : QTextCodec::availableMibs()) {
        const QString name = QString::fromLatin1(QTextCodec::codecForMib(mib)->name());
        // The name must match in full, so variants with a byte order in their name, such as
        // UTF-16LE, are left out, and a name met twice is kept at its first place.
        if (QStringList { "UTF-8", "UTF-16", "UTF-32" }.contains(name) && !unicode.contains(name))
            unicode.append(name);
    }
    ASSERT_EQ(unicode.size(), 3);
    ViewWindow window;
    const QComboBox* combo = window.Form().comboBoxMainRecoveredDataViewerEncodings;
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // ASCII comes first whatever the codecs' order: if they come as UTF-8, UTF-16, UTF-32, the box
    // offers ASCII, UTF-8, UTF-16, UTF-32.
    EXPECT_EQ(offered, QStringList { QStringLiteral("ASCII") } + unicode);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->styleSheet(), QStringLiteral("color: white;"));
}

} // namespace
