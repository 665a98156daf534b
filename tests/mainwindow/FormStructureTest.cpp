/*
 * Reads the widget tree that setupUi builds and compares it with tables of expected values: class
 * and parent, starting state, size limits, focus order, fonts, margins, docks and tables. Widgets
 * are looked up by object name in the window that FormTest shares across its tests, so these tests
 * must not change it. Two tests need another starting point, a window named beforehand and a
 * button on its own, and build their own objects. The loops over rows of expected values put the
 * widget's name into SCOPED_TRACE, so a failure says which row it belongs to.
 */
#include "controls/DevicesViewWidget.h"
#include "mainwindow/MenuButton.h"
#include "tests/mainwindow/FormFixture.h"
#include "widgets/SearchTextEdit.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <set>
#include <string>
#include <vector>

namespace {

// One row of the expected widget tree.
struct Placed {
    const char* name;
    // The C++ class the widget must have, which is not necessarily the name its meta-object
    // reports; IsOfClass settles the difference.
    const char* className;
    // The object name of the direct parent, not of some ancestor further up. The widgets on a tab
    // or stack page name the page, so tableWidgetPropertiesView has tabProperties here and not
    // tabWidgetPanel.
    const char* parent;
};

// The objects the views reach, with their class and the widget that holds them.
const Placed Objects[] = {
    { "centralWidget", "QWidget", "VelmoraKRClass" },
    { "widgetHeader", "QWidget", "centralWidget" },
    { "widgetMenu", "QWidget", "widgetHeader" },
    { "pushButtonSaveCase", "QPushButton", "widgetMenu" },
    { "pushButtonDeleteCase", "QPushButton", "widgetMenu" },
    { "pushButtonFile", "MenuButton", "widgetMenu" },
    { "pushButtonEdit", "MenuButton", "widgetMenu" },
    { "pushButtonTools", "MenuButton", "widgetMenu" },
    { "pushButtonHelp", "MenuButton", "widgetMenu" },
    { "stackedToolBar", "QStackedWidget", "centralWidget" },
    { "pushButtonBackToWelcome", "QPushButton", "pageBackToWelcome" },
    { "pushButtonBackToWelcomeViewPage", "QPushButton", "pageMainToolbar" },
    { "pushButtonBackToThumbnails", "QPushButton", "pageMainToolbar" },
    { "frameSearchPanel", "QFrame", "pageMainToolbar" },
    { "lineEditSearch", "SearchTextEdit", "frameSearchPanel" },
    { "pushButtonSearch", "QPushButton", "frameSearchPanel" },
    { "pushButtonSearchAdvanced", "QPushButton", "frameSearchPanel" },
    { "pushButtonBackToCase", "QPushButton", "pageBackToCase" },
    { "stackedMainPage", "QStackedWidget", "centralWidget" },
    // Welcome page
    { "frameWelcome", "QFrame", "page_Welcome" },
    { "page_Welcome_ProductName", "QLabel", "frameWelcome" },
    { "labelRecommendation", "QLabel", "frameWelcome" },
    { "widgetWelcomeTopMargin", "QWidget", "frameWelcome" },
    { "widget_8", "QWidget", "frameWelcome" },
    { "groupBoxWhatIsNew", "QGroupBox", "widget_8" },
    { "labelWelcomeWhatsNew", "QLabel", "groupBoxWhatIsNew" },
    { "lineWelcomePage", "QFrame", "groupBoxWhatIsNew" },
    { "frameWelcomeTextHolder", "QFrame", "groupBoxWhatIsNew" },
    { "page_Welcome_Text", "QLabel", "frameWelcomeTextHolder" },
    { "WidgetProductLogo", "QWidget", "frameWelcome" },
    { "stackedWidget", "QStackedWidget", "frameWelcome" },
    { "pushButtonAbout", "QPushButton", "frameWelcome" },
    { "labelTipForOpen", "QLabel", "page_Quenfe" },
    { "widget_ButtonGroup", "QWidget", "page_Quenfe" },
    { "widget_StartAcquireGroup", "QWidget", "widget_ButtonGroup" },
    { "pushButtonStartAcquisition", "QPushButton", "widget_StartAcquireGroup" },
    { "labelStartAcquisition_Quenfel", "QLabel", "widget_StartAcquireGroup" },
    { "widget_OpenCaseGroup", "QWidget", "widget_ButtonGroup" },
    { "pushButtonOpenCase", "QPushButton", "widget_OpenCaseGroup" },
    { "labelOpenCase", "QLabel", "widget_OpenCaseGroup" },
    { "widget_ImportGroup", "QWidget", "widget_ButtonGroup" },
    { "pushButtonImport", "QPushButton", "widget_ImportGroup" },
    { "labeImport", "QLabel", "widget_ImportGroup" },
    { "widget", "QWidget", "page_VKR" },
    { "widget_25", "QWidget", "widget" },
    { "pushButtonStartAcquisition_VKR_page", "QPushButton", "widget_25" },
    { "labelStartAcquisition", "QLabel", "widget_25" },
    { "widget_24", "QWidget", "widget" },
    { "pushButtonOpenCase_VKR_page", "QPushButton", "widget_24" },
    { "labelOpenCase_2", "QLabel", "widget_24" },
    { "pushButtonStartAcquisition_VKRBOX", "QPushButton", "page_KRBOX" },
    { "pushButtonStartAcquisition_VKR_page_Small", "QPushButton", "pageVKR_Small" },
    { "labelStartAcquisition_2", "QLabel", "pageVKR_Small" },
    { "pushButtonOpenCase_VKR_page_Small", "QPushButton", "pageVKR_Small" },
    { "labelOpenCase_3", "QLabel", "pageVKR_Small" },
    // Device and feature pages
    { "frameSelectDevice", "QFrame", "page_SelectDevice" },
    { "widgetDataAcquisition", "QWidget", "frameSelectDevice" },
    { "labelDataAcquisition", "QLabel", "widgetDataAcquisition" },
    { "lineConnectedDevice2", "QFrame", "widgetDataAcquisition" },
    { "labeDetectedDevices", "QLabel", "widgetDataAcquisition" },
    { "widgetConnectedDevices", "DevicesViewWidget", "widgetDataAcquisition" },
    { "labeHintClickDevice", "QLabel", "widgetDataAcquisition" },
    { "lineConnectedDevice1", "QFrame", "widgetDataAcquisition" },
    { "QFPPrepareToAcquisitionProgressBar", "QProgressBar", "widgetDataAcquisition" },
    { "pushButtonCancelSelectDevice", "QPushButton", "widgetDataAcquisition" },
    { "frame_SelectFeature", "QFrame", "page_SelectFeature" },
    { "widget_10", "QWidget", "frame_SelectFeature" },
    { "labelDataAcquisitionType", "QLabel", "widget_10" },
    { "lineFeatureSelection2", "QFrame", "widget_10" },
    { "widget_11", "QWidget", "widget_10" },
    { "widget_4", "QWidget", "widget_11" },
    { "widgetSelectedDevice", "QLabel", "widget_4" },
    { "labelSelectedDeviceToAcquire", "QLabel", "widget_4" },
    { "pushButtonAcquireTextualData", "QPushButton", "widget_11" },
    { "pushButtonAcquireAllFeatures", "QPushButton", "widget_11" },
    { "lineFeatureSelection1", "QFrame", "widget_10" },
    { "VKRPrepareToAcquisitionProgressBar", "QProgressBar", "widget_10" },
    { "pushButtonChooseAnotherDevice", "QPushButton", "widget_10" },
    { "pushButtonCancelSelectFeature", "QPushButton", "widget_10" },
    // Data view page
    { "widgetData", "QWidget", "page_ViewData" },
    { "labelAcquiredData", "QLabel", "widgetData" },
    { "mainTree", "MainTreeWidget", "widgetData" },
    { "widgetProperties", "QWidget", "widgetData" },
    { "labelDataSeizedFrom", "QLabel", "widgetProperties" },
    { "labelDeviceImage", "QLabel", "widgetProperties" },
    { "labelDeviceModel", "QLabel", "widgetProperties" },
    { "pushButtonViewProperties", "QPushButton", "widgetProperties" },
    { "widgetDataView", "QWidget", "page_ViewData" },
    { "stackedWidgetData", "QStackedWidget", "widgetDataView" },
    { "widget_20", "QWidget", "pageRecoveryData" },
    { "tabWidgetViewData", "QTabWidget", "widget_20" },
    { "widget_21", "QWidget", "TabRecoveredData" },
    { "RecoveryDataViewWidget", "QWidget", "widget_21" },
    { "RecoveryDataViewWidgetClass", "GraphicsViewWidget", "RecoveryDataViewWidget" },
    { "widgetMultimediaStatus_2", "QWidget", "RecoveryDataViewWidget" },
    { "labelLoadingRecoveryData", "QLabel", "widgetMultimediaStatus_2" },
    { "labelMultimediaDetails_2", "QLabel", "widgetMultimediaStatus_2" },
    { "widgetRecoveredDataViewer", "QWidget", "widget_20" },
    { "textEditMainRecoveredDataViewer", "QTextEdit", "widgetRecoveredDataViewer" },
    { "widget_23", "QWidget", "widgetRecoveredDataViewer" },
    { "comboBoxMainRecoveredDataViewerEncodings", "QComboBox", "widget_23" },
    { "pushButtonCloseRecoveryDataViewer", "QPushButton", "widget_23" },
    { "GraphicsViewWidgetClass", "GraphicsViewWidget", "pageGallery" },
    { "widgetGalleryStatus", "QWidget", "pageGallery" },
    { "labelLoadingImages", "QLabel", "widgetGalleryStatus" },
    { "pushButtonPrevPage", "QPushButton", "widgetGalleryStatus" },
    { "pushButtonNextPage", "QPushButton", "widgetGalleryStatus" },
    { "labelGraphicDetails", "QLabel", "widgetGalleryStatus" },
    { "MultimediaViewWidgetClass", "GraphicsViewWidget", "pageMultimedia" },
    { "widgetMultimediaStatus", "QWidget", "pageMultimedia" },
    { "labelLoadingImagesMultimedia", "QLabel", "widgetMultimediaStatus" },
    { "labelMultimediaDetails", "QLabel", "widgetMultimediaStatus" },
    { "widgetEarth", "GoogleMapsView", "pageGoogleEarth" },
    { "widgetPropertiesView", "QWidget", "widgetDataView" },
    { "dockWidget", "PropertiesDockWidget", "widgetPropertiesView" },
    { "dockWidgetContents_2", "QWidget", "dockWidget" },
    { "tabWidgetPanel", "QTabWidget", "dockWidgetContents_2" },
    { "tableWidgetPropertiesView", "QTableWidget", "tabProperties" },
    { "pushButtonBookmarksOptions", "QPushButton", "tabBookmarks" },
    { "tableWidgetBookmarksView", "BookmarkTableWidget", "tabBookmarks" },
    { "frameAcquisitionDetails", "QFrame", "tabAcquisitionDetails" },
    { "labelAcquiredFeaturesImage", "QLabel", "frameAcquisitionDetails" },
    { "labelAcquiredFeatures", "QLabel", "frameAcquisitionDetails" },
    { "tableAcquiredDetailsFeaturesTable", "QTableWidget", "frameAcquisitionDetails" },
    { "frameStatusInfo", "QFrame", "tabAcquisitionDetails" },
    { "labelAcquiredStatusImage", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsStatus", "QLabel", "frameStatusInfo" },
    { "lineAcquisitionDetails", "QFrame", "frameStatusInfo" },
    { "labelDurationImage", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsDuration", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsDurationData", "QLabel", "frameStatusInfo" },
    { "labelDetailsActionImage", "QLabel", "frameStatusInfo" },
    { "labeAcquiredDetailsAction", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsActionData", "QLabel", "frameStatusInfo" },
    { "labelResultImage", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsResult", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsResultData", "QLabel", "frameStatusInfo" },
    { "labelDetailsAdviceImage", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsAdvice", "QLabel", "frameStatusInfo" },
    { "labelAcquiredDetailsAdviceData", "QLabel", "frameStatusInfo" },
    { "textExtendedBrowser", "QTextBrowser", "tabExtendedView" },
    { "labelSearchInProgress", "QLabel", "tabSearch" },
    { "progressBarSearch", "QProgressBar", "tabSearch" },
    { "pushButtonAbortSearch", "QPushButton", "tabSearch" },
    { "tableViewSearchResults", "QTableView", "tabSearch" },
    { "widgetAcquisition", "QWidget", "widgetDataView" },
    { "dockWidgetAcquisition", "PropertiesDockWidget", "widgetAcquisition" },
    { "dockWidgetContents", "QWidget", "dockWidgetAcquisition" },
    { "frameDataToAcquire", "QFrame", "dockWidgetContents" },
    { "labelDataInAcquisition", "QLabel", "frameDataToAcquire" },
    { "tableWidgetStatuses", "QTableWidget", "frameDataToAcquire" },
    { "frame", "QFrame", "dockWidgetContents" },
    { "label_Acquisition_TopicText", "QLabel", "frame" },
    { "label_Acquisition_Details", "QLabel", "frame" },
    { "label_Acquisition_ProgressText", "QTextEdit", "frame" },
    { "progressBar_Total", "QProgressBar", "frame" },
    { "progressBar", "QProgressBar", "frame" },
    { "pushButtonAbortAcquisition", "QPushButton", "frame" },
    { "pushButtonCloseAcqusitionWidget", "QPushButton", "frame" },
    { "frameTimeAndSize", "QFrame", "dockWidgetContents" },
    { "frameElapsedTime", "QFrame", "frameTimeAndSize" },
    { "labelTimerImage", "QLabel", "frameElapsedTime" },
    { "labelElapsedTimeText", "QLabel", "frameElapsedTime" },
    { "labelElapsedTime", "QLabel", "frameElapsedTime" },
    { "frameTotalStored", "QFrame", "frameTimeAndSize" },
    { "labelTotalStoreImage", "QLabel", "frameTotalStored" },
    { "labelTotalStoredText_2", "QLabel", "frameTotalStored" },
    { "labelTotalStored_2", "QLabel", "frameTotalStored" },
    // Options page
    { "frameOptions", "QFrame", "page_Options" },
    { "groupBox_Options", "QGroupBox", "frameOptions" },
    { "labelOptionsImage", "QLabel", "groupBox_Options" },
    { "labelOptions", "QLabel", "groupBox_Options" },
    { "optionsLineWidget_3", "QWidget", "groupBox_Options" },
    { "widget_15", "QWidget", "groupBox_Options" },
    { "labelLogsImage", "QLabel", "widget_15" },
    { "labelLogsOptionText", "QLabel", "widget_15" },
    { "checkBoxPluginLogs", "QCheckBox", "widget_15" },
    { "checkBoxSerialLogs", "QCheckBox", "widget_15" },
    { "optionsLineWidget", "QWidget", "widget_15" },
    { "logsPathField", "QLineEdit", "widget_15" },
    { "labelFolderLogo", "QLabel", "widget_15" },
    { "labelLogsOptionFolderText", "QLabel", "widget_15" },
    { "lineEditCasesFolder", "QLineEdit", "widget_15" },
    { "pushButtonBrowseFolder", "QPushButton", "widget_15" },
    { "optionsLineWidget_2", "QWidget", "groupBox_Options" },
    { "pushButtonSaveOptions", "QPushButton", "groupBox_Options" },
    { "pushButtonCancelOptions", "QPushButton", "groupBox_Options" },
    // About page
    { "frameAbout", "QFrame", "page_About" },
    { "groupBox_About", "QGroupBox", "frameAbout" },
    { "label_About_Logo", "QLabel", "groupBox_About" },
    { "about_Texts_Widget", "QWidget", "groupBox_About" },
    { "page_About_ProductName", "QLabel", "about_Texts_Widget" },
    { "labelVersionAbout", "QLabel", "about_Texts_Widget" },
    { "page_About_Text", "QLabel", "about_Texts_Widget" },
    { "label_About_Warning", "QLabel", "about_Texts_Widget" },
    { "widget_14", "QWidget", "groupBox_About" },
    { "labelWebSite", "QLabel", "widget_14" },
    { "pushButtonCloseAbout", "QPushButton", "groupBox_About" },
    // Export page
    { "frameExport", "QFrame", "pageExportToExcel" },
    { "groupBox_Export", "QGroupBox", "frameExport" },
    { "labelExcelImage", "QLabel", "groupBox_Export" },
    { "ExportLabel", "QLabel", "groupBox_Export" },
    { "exportLineWidget2", "QWidget", "groupBox_Export" },
    { "stackedWidgetExport", "QStackedWidget", "groupBox_Export" },
    { "widget_12", "QWidget", "pageStartExport" },
    { "page_Export_Text", "QLabel", "widget_12" },
    { "labelExportDestination", "QLabel", "widget_12" },
    { "ExportLineEdit", "QLineEdit", "widget_12" },
    { "pushButtonExportBrowse", "QPushButton", "widget_12" },
    { "OpenAfterSaveCheckBox", "QCheckBox", "widget_12" },
    { "exportLineWidget1", "QWidget", "widget_12" },
    { "pushButtonSaveReport", "QPushButton", "widget_12" },
    { "pushButtonExportCancel", "QPushButton", "widget_12" },
    { "labelExportingToExcel", "QLabel", "pageExportProgress" },
    { "labelEportProgressText", "QLabel", "pageExportProgress" },
    { "exportLineWidget4", "QWidget", "pageExportProgress" },
    { "pushButtonExportingCancel", "QPushButton", "pageExportProgress" },
    { "labelStatus", "QLabel", "pageExportFinish" },
    { "labelState", "QLabel", "pageExportFinish" },
    { "labelExportedTo", "QLabel", "pageExportFinish" },
    { "lineEditSavedTo", "QLineEdit", "pageExportFinish" },
    { "exportLineWidget3", "QWidget", "pageExportFinish" },
    { "pushButtonExportOk", "QPushButton", "pageExportFinish" },
    // Map page
    { "googleEarthFrame", "QFrame", "page_GoogleEarth" },
    { "googleEarthControlFrame", "QFrame", "page_GoogleEarth" },
};

// The program's own classes: MenuButton has no meta-object of its own, so the type itself is asked.
bool IsOfClass(QWidget* widget, const std::string& className)
{
    // The meta-object of a MenuButton answers "QPushButton", so a comparison of names would fail
    // for a row such as pushButtonFile. The dynamic cast asks for the real type and also accepts a
    // class derived from it. The next two classes are asked in the same way.
    if (className == "MenuButton")
        return dynamic_cast<MenuButton*>(widget) != nullptr;
    if (className == "SearchTextEdit")
        return dynamic_cast<SearchTextEdit*>(widget) != nullptr;
    if (className == "DevicesViewWidget")
        return dynamic_cast<DevicesViewWidget*>(widget) != nullptr;
    // Here the reported name must match exactly, so a subclass with its own meta-object does not
    // pass for its base: a QLabel in place of a QFrame fails even though it derives from QFrame.
    // The std::string on the left makes this a comparison of text and not of pointers.
    return className == widget->metaObject()->className();
}

// Turns the literals into std::string, so that a later lookup compares text and not addresses.
std::set<std::string> Names(std::initializer_list<const char*> names)
{
    return { names.begin(), names.end() };
}

} // namespace

// Goes through Objects row by row, then once over all widgets of the window to rule out separate
// windows among them.
TEST_F(FormTest, EveryObjectHasItsClassAndItsHolder)
{
    for (const Placed& expected : Objects) {
        SCOPED_TRACE(expected.name);
        // Searches at any depth and returns all matches, where findChild would stop at the first.
        // A size of exactly 1 thus shows that the name exists and that it is not used twice, which
        // the lookups by name in the other tests rely on.
        const auto named = window->findChildren<QWidget*>(QLatin1String(expected.name));
        ASSERT_EQ(named.size(), 1);
        // The assertion above keeps front() from being called on an empty list.
        QWidget* widget = named.front();
        EXPECT_TRUE(IsOfClass(widget, expected.className)) << widget->metaObject()->className();
        ASSERT_NE(widget->parentWidget(), nullptr);
        // The row for centralWidget expects VelmoraKRClass, the name that setupUi gives to the
        // fixture's window because it had none.
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(expected.parent));
    }
    // The one window flag kept: nothing the form builds is a window of its own (a combo box's own drop-down list
    // is a popup by nature).
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->windowType() == Qt::Popup)
            continue;
        // A widget can have a parent and still carry the window flag, in which case it would open
        // on its own instead of inside its parent. The parent check above would not notice that.
        EXPECT_FALSE(widget->isWindow()) << widget->objectName().toStdString() << " " << widget->metaObject()->className();
    }
}

// Compares in both directions: a widget whose name is in a set must have the state, and a widget
// whose name is not in it must lack the state. A new disabled, read-only or checked widget
// therefore fails until it is added to its set.
TEST_F(FormTest, OnlyTheNamedWidgetsStartDisabledReadOnlyOrChecked)
{
    // The progress text of the acquisition panel stands in this set and in the read-only one,
    // since both states are set on it and are checked separately.
    const auto disabled = Names({ "pushButtonBackToCase", "pushButtonViewProperties", "pushButtonPrevPage", "pushButtonNextPage",
        "pushButtonBookmarksOptions", "label_Acquisition_ProgressText" });
    // A text browser is read-only by nature.
    const auto readOnly = Names({ "logsPathField", "lineEditCasesFolder", "ExportLineEdit", "lineEditSavedTo",
        "label_Acquisition_ProgressText", "textExtendedBrowser" });
    const auto checked = Names({ "checkBoxPluginLogs", "checkBoxSerialLogs" });
    // The walk also meets widgets that Qt creates inside others, such as the line edit or viewport
    // of a larger control, so the sets must hold for those too.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Qt's own parts of a tab bar and a table (scroll buttons, corner button) follow their owner's settings.
        if (qobject_cast<QTabBar*>(widget->parentWidget()) || qobject_cast<QTableView*>(widget->parentWidget()))
            continue;
        // May be empty for inner widgets; no set contains the empty name, so these are expected to
        // be enabled, writable and unchecked.
        const std::string name = widget->objectName().toStdString();
        // Disabled itself, not through a disabled parent (the text box's own scroll bars and viewport).
        EXPECT_EQ(widget->testAttribute(Qt::WA_ForceDisabled), disabled.count(name) == 1)
            << name << " " << widget->metaObject()->className();
        if (const auto* line = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(line->isReadOnly(), readOnly.count(name) == 1) << name;
        }
        // A QTextBrowser is a QTextEdit as well, which is why textExtendedBrowser comes through
        // this branch and has to be in the read-only set.
        if (const auto* text = qobject_cast<QTextEdit*>(widget)) {
            EXPECT_EQ(text->isReadOnly(), readOnly.count(name) == 1) << name;
        }
        if (const auto* box = qobject_cast<QCheckBox*>(widget)) {
            EXPECT_EQ(box->isChecked(), checked.count(name) == 1) << name;
        }
    }
    EXPECT_FALSE(form->OpenAfterSaveCheckBox->isChecked());
}

// Qt keeps the two limits as separate values, so a maximum below the minimum survives as it was
// set. The test pins both numbers, so that tidying up one of them in the form does not pass
// unnoticed as a change of layout.
TEST_F(FormTest, SizesHoldEvenWhereTheMaximumLiesBelowTheMinimum)
{
    // In pushButtonAbout the width has a minimum of 100 and a maximum of 32, while its height is
    // fixed at 32. In pushButtonExportBrowse it is the height that conflicts, 22 against 20. Rows
    // such as widgetData have no conflict: its width is fixed at 226 and its height is left free
    // by QWIDGETSIZE_MAX.
    const struct {
        const char* name;
        QSize minimum;
        QSize maximum;
    } sizes[] = {
        { "pushButtonSearchAdvanced", { 16, 16 }, { 10, 16 } },
        { "labelTipForOpen", { 160, 0 }, { 150, QWIDGETSIZE_MAX } },
        { "pushButtonStartAcquisition_VKRBOX", { 450, 220 }, { 300, 220 } },
        { "pushButtonAbout", { 100, 32 }, { 32, 32 } },
        { "pushButtonCancelSelectDevice", { 120, 22 }, { 100, 22 } },
        { "pushButtonChooseAnotherDevice", { 150, 22 }, { 100, 22 } },
        { "pushButtonCancelSelectFeature", { 150, 22 }, { 100, 22 } },
        { "page_About_Text", { 320, 63 }, { 292, 75 } },
        { "pushButtonExportBrowse", { 80, 22 }, { 80, 20 } },
        { "mainTree", { 215, 350 }, { 215, 310 } },
        { "frameDataToAcquire", { 220, 0 }, { 200, QWIDGETSIZE_MAX } },
        { "widgetData", { 226, 0 }, { 226, QWIDGETSIZE_MAX } },
        { "dockWidget", { 650, 230 }, { 524287, 230 } },
        { "dockWidgetAcquisition", { 630, 220 }, { 524287, 220 } },
    };
    for (const auto& expected : sizes) {
        SCOPED_TRACE(expected.name);
        const QWidget* widget = Find(expected.name);
        // Ends the test at a name that is not in the form, before the pointer is used.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->minimumSize(), expected.minimum);
        EXPECT_EQ(widget->maximumSize(), expected.maximum);
    }
}

// nextInFocusChain gives the immediate neighbour, so a widget slipped in between two of these
// buttons breaks the chain as surely as a changed order does.
TEST_F(FormTest, TabOrderChainsTheSixButtons)
{
    const char* chain[] = { "pushButtonBackToWelcome", "pushButtonFile", "pushButtonEdit", "pushButtonTools", "pushButtonHelp",
        "pushButtonBackToCase" };
    // Six names make five pairs: i runs from 0 to 4, and the last step compares the neighbour of
    // pushButtonHelp with pushButtonBackToCase. Testing i + 1 keeps chain[i + 1] inside the array.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        EXPECT_EQ(Find(chain[i])->nextInFocusChain(), Find(chain[i + 1])) << chain[i];
}

// Builds its own window, because the one in the fixture has already been through setupUi. That one
// had no name and received VelmoraKRClass, so this is the opposite case.
TEST(FormSetupTest, AWindowThatIsAlreadyNamedKeepsItsName)
{
    QMainWindow window;
    // Has to come before setupUi, since the question is whether setupUi leaves an existing name
    // alone.
    window.setObjectName(QStringLiteral("Kept"));
    // Holds plain pointers to the widgets, which belong to the window through their parents.
    Ui::VelmoraKRClass form;
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), QStringLiteral("Kept"));
    // Shows that the form was really built into this window and not just that the name was left
    // untouched.
    EXPECT_EQ(window.centralWidget(), form.centralWidget);
}

// Guards two things that other code depends on: the class name that makes IsOfClass use a cast for
// this type, and the normal handling of mouse events by the base class.
TEST(MenuButtonTest, IsAPlainPushButtonThatPassesItsEventsOn)
{
    MenuButton button;
    // Giving the class a meta-object of its own would change this name and fail here.
    EXPECT_STREQ(button.metaObject()->className(), "QPushButton");
    // A click without a position goes to the centre of the widget, here (39, 11), so the size
    // fixes where it lands.
    button.resize(80, 24);
    // The spy counts only what is emitted after it is connected, so it is made before the click.
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    // A click is a press followed by a release, and clicked is emitted only if the button receives
    // both. If the class swallowed either event, the count would stay 0.
    EXPECT_EQ(clicked.count(), 1);
}

// font() returns the resolved font: what a widget sets itself, completed from its parents. A
// widget that sets only its size or weight therefore still reports the window's family, and this
// test would fail if one of them brought in a family of its own.
TEST_F(FormTest, WidgetsWithAFontOfTheirOwnKeepTheWindowsFamily)
{
    // The rows include widgets nested in one another, because the inner one must undo what it
    // would inherit. dockWidget is bold at 10 points, tabWidgetPanel inside it is normal at 8, and
    // pushButtonBookmarksOptions, on a tab of that panel, is normal at 10.
    const struct {
        const char* name;
        int pointSize;
        bool bold;
    } fonts[] = {
        { "pushButtonSaveCase", 14, false },
        { "pushButtonHelp", 10, true },
        { "lineEditSearch", 8, false },
        { "page_Welcome_ProductName", 20, false },
        { "labeImport", 11, true },
        { "labelOpenCase_3", 12, true },
        { "labelDataAcquisition", 21, false },
        { "pushButtonAcquireAllFeatures", 10, true },
        { "labelOptions", 15, false },
        { "page_About_ProductName", 8, false },
        { "labelWebSite", 12, false },
        { "labelStatus", 10, true },
        { "labelAcquiredData", 11, true },
        { "dockWidget", 10, true },
        // Normal again inside the bold panel.
        { "tabWidgetPanel", 8, false },
        { "pushButtonBookmarksOptions", 10, false },
        { "dockWidgetAcquisition", 10, false },
        { "progressBar_Total", 9, true },
        { "pushButtonAbortAcquisition", 9, true },
        { "tableViewSearchResults", 9, false },
        // It sets only its size; the family comes from the window.
        { "logsPathField", 8, false },
    };
    for (const auto& expected : fonts) {
        SCOPED_TRACE(expected.name);
        const QFont font = Find(expected.name)->font();
        EXPECT_EQ(font.family(), QStringLiteral("Trebuchet MS"));
        EXPECT_EQ(font.pointSize(), expected.pointSize);
        EXPECT_EQ(font.bold(), expected.bold);
    }
    EXPECT_TRUE(Find("labelDataAcquisition")->font().kerning());
    EXPECT_TRUE(Find("labelAcquiredData")->font().kerning());
    // QFont has kerning on by default, so a false value here means that it was turned off for this
    // widget or for one that it inherits from. The two labels above show the default.
    EXPECT_FALSE(Find("progressBar")->font().kerning());
    EXPECT_FALSE(Find("page_About_ProductName")->font().italic());
}

// Covers a layout whose side margins are left to the style while its top and bottom are fixed
// numbers. Filling in a number for a side in the form would tie the header to the look of one
// style.
TEST_F(FormTest, TheHeaderKeepsTheStylesSideMarginsUnderItsOwnTopAndBottom)
{
    const QMargins margins = form->gridLayout_3->contentsMargins();
    const QStyle* style = form->widgetHeader->style();
    // The expected value is asked from the running style instead of being written down, since it
    // differs between styles. The widget is passed along because a style may answer differently
    // for different widgets.
    EXPECT_EQ(margins.left(), style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, form->widgetHeader));
    EXPECT_EQ(margins.right(), style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, form->widgetHeader));
    EXPECT_EQ(margins.top(), 6);
    EXPECT_EQ(margins.bottom(), 9);
    EXPECT_EQ(form->gridLayout_3->spacing(), 6);
    EXPECT_EQ(form->horizontalLayout_2->spacing(), 0);
    // A default QMargins is zero on all four sides.
    EXPECT_EQ(form->horizontalLayout_2->contentsMargins(), QMargins());
}

// A custom dock declared with the wrong base in the form gets no contents widget, and uic says nothing.
TEST_F(FormTest, TheTwoPanelsAreDocksInsideTheLayoutsOfThePageHoldingTheirContents)
{
    // In a row, holder is the widget whose layout contains the dock, contents is the widget set
    // into the dock, and content is one widget that must lie somewhere inside those contents.
    const struct {
        const char* dock;
        const char* holder;
        const char* contents;
        const char* content;
    } docks[] = {
        { "dockWidget", "widgetPropertiesView", "dockWidgetContents_2", "tabWidgetPanel" },
        { "dockWidgetAcquisition", "widgetAcquisition", "dockWidgetContents", "frameTimeAndSize" },
    };
    for (const auto& expected : docks) {
        SCOPED_TRACE(expected.dock);
        // The search by QDockWidget also finds classes derived from it, so it matches the
        // PropertiesDockWidget that both rows have in Objects. With a base that is not a dock it
        // would return null.
        auto* dock = Find<QDockWidget>(expected.dock);
        ASSERT_NE(dock, nullptr);
        // Null for a dock that was given no contents widget, so it is checked before the name is
        // read.
        ASSERT_NE(dock->widget(), nullptr);
        EXPECT_EQ(dock->widget()->objectName(), QLatin1String(expected.contents));
        // Accepts any depth, so the contents may gain further containers without a change here.
        EXPECT_TRUE(dock->widget()->isAncestorOf(Find(expected.content)));
        // indexOf returns -1 for a widget that the layout does not manage. Being a child of the
        // holder is not enough, since the layout would then not place or resize the dock.
        EXPECT_GE(Find(expected.holder)->layout()->indexOf(dock), 0);
        // The main window knows a dock only if it was added to one of its dock areas. These two
        // sit inside a page instead, so the answer is that they have no area.
        EXPECT_EQ(window->dockWidgetArea(dock), Qt::NoDockWidgetArea);
        EXPECT_FALSE(dock->isFloating());
        // Compared as a whole set of flags, so making a dock floatable fails as well as losing one
        // of these two.
        EXPECT_EQ(dock->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        EXPECT_EQ(dock->allowedAreas(), Qt::BottomDockWidgetArea);
    }
}

// A custom table declared with the wrong base in the form loses its header items without a message. The search
// results are a view whose model, and so its captions, the edition's view gives it.
TEST_F(FormTest, TheTablesCarryTheirColumnsHiddenHeadersAndFlags)
{
    // The column captions are listed in column order. The row for the search results leaves them
    // empty, because that view has no model at this point.
    const struct {
        const char* name;
        std::vector<const char*> columns;
        QAbstractItemView::SelectionMode selection;
        QAbstractItemView::SelectionBehavior behaviour;
    } tables[] = {
        { "tableWidgetPropertiesView", { "Name", "Value" }, QAbstractItemView::SingleSelection, QAbstractItemView::SelectItems },
        { "tableWidgetBookmarksView", { "Item", "Short Description", "Detailed Description" },
            QAbstractItemView::ExtendedSelection, QAbstractItemView::SelectRows },
        { "tableAcquiredDetailsFeaturesTable", { "ColumnFeature", "ColumnStatus" }, QAbstractItemView::NoSelection,
            QAbstractItemView::SelectRows },
        { "tableViewSearchResults", {}, QAbstractItemView::ExtendedSelection, QAbstractItemView::SelectRows },
        { "tableWidgetStatuses", { "ColumnFeature", "ColumnStatus" }, QAbstractItemView::NoSelection,
            QAbstractItemView::SelectRows },
    };
    // Five rows less the one plain view leaves four table widgets. The count includes derived
    // classes such as BookmarkTableWidget, and it makes a table that is added to the form fail
    // until it has a row here.
    EXPECT_EQ(window->findChildren<QTableWidget*>().size(), static_cast<int>(std::size(tables)) - 1);
    for (const auto& expected : tables) {
        SCOPED_TRACE(expected.name);
        // QTableWidget derives from QTableView, so one lookup serves both kinds; the cast below
        // tells them apart.
        const auto* table = Find<QTableView>(expected.name);
        ASSERT_NE(table, nullptr);
        if (const auto* items = qobject_cast<const QTableWidget*>(table)) {
            // Stops on a different count, because the loop uses the column number as an index into
            // expected.columns.
            ASSERT_EQ(items->columnCount(), static_cast<int>(expected.columns.size()));
            for (int column = 0; column < items->columnCount(); ++column) {
                // A table can have a column without a header item, and then there is no text to
                // read.
                ASSERT_NE(items->horizontalHeaderItem(column), nullptr) << column;
                EXPECT_EQ(items->horizontalHeaderItem(column)->text(), QLatin1String(expected.columns[column]));
            }
            EXPECT_EQ(items->rowCount(), 0);
        } else {
            // A plain view reports null until a model is set, which shows that the form leaves
            // this to later code.
            EXPECT_EQ(table->model(), nullptr);
        }
        // The fixture does not show its window, so isVisible would be false for all widgets in it.
        // isHidden is true only where a header was hidden itself, which is the setting meant here.
        EXPECT_TRUE(table->horizontalHeader()->isHidden());
        EXPECT_TRUE(table->verticalHeader()->isHidden());
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The comparison on the right is true for one row, so this demands sorting for the search
        // results and forbids it for the other four tables.
        EXPECT_EQ(table->isSortingEnabled(), table->objectName() == QLatin1String("tableViewSearchResults"));
        EXPECT_EQ(table->selectionMode(), expected.selection);
        EXPECT_EQ(table->selectionBehavior(), expected.behaviour);
    }
    // What follows differs from table to table and is read through the form's members instead of
    // the rows above.
    EXPECT_EQ(form->tableWidgetPropertiesView->horizontalHeader()->defaultSectionSize(), 300);
    EXPECT_TRUE(form->tableWidgetBookmarksView->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(form->tableWidgetStatuses->horizontalHeader()->defaultSectionSize(), 160);
    EXPECT_FALSE(form->tableWidgetStatuses->showGrid());
    // The corner button is the one that selects the whole table, and it is switched off for the
    // search results.
    EXPECT_FALSE(form->tableViewSearchResults->isCornerButtonEnabled());
    EXPECT_TRUE(form->tableViewSearchResults->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(form->tableViewSearchResults->horizontalHeader()->defaultSectionSize(), 300);
}
