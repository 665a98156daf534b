/*
 * Checks the signal and slot wiring between the main window's form, its view and a scripted
 * controller, first as connections and then by the effects of emissions. The connection tests
 * build a list of expected sender, signal, receiver and slot sets and disconnect them one by one,
 * so a window checked that way has lost its wiring afterwards. The behaviour tests emit signals
 * and compare the lines noted by the scripted objects with the expected text. The last two tests
 * emit from a worker thread and use the order of noted events to show that the worker waits for
 * the view's answer on the GUI thread.
 */
#include "controls/DevicesViewWidget.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "model/DatabaseModel.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "ui_VelmoraKR.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/PropertiesDockWidget.h"
#include "widgets/SearchTextEdit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using View = ModelViewController::IView;
using ModelViewController::MVC_View;

// One connection as made: disconnecting exactly it succeeds once when it was made once.
struct Connection {
    // Text printed when the check fails, made of the signal and slot as written in the list. The
    // sender is not part of it: both buttons that start an acquisition give "&QPushButton::clicked
    // -> &MVC_View::slotStartAcquisition", so a failure with that name has to be traced to its
    // button by hand.
    std::string name;
    // Returns what QObject::disconnect returns: true if something was connected, false if nothing
    // matched. Calling it changes the window under test, so it is not a plain query.
    std::function<bool()> disconnect;
};

// Left as a template because the signal and slot are passed as pointers to members, whose types
// differ from entry to entry. Qt can find a connection again this way only if its slot is a member
// function; one made to a lambda cannot be named here.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
Connection Link(const char* name, const Sender* sender, Signal signal, const Receiver* receiver, Slot slot)
{
    // Captures by value, as the parameters are gone by the time the function runs. Only the
    // pointers are copied, not the objects, so the sender and receiver must still be alive then;
    // the tests keep the window in scope until the list has been used.
    return { name, [=] { return QObject::disconnect(sender, signal, receiver, slot); } };
}

// A macro, since only the preprocessor can turn the signal and slot expressions into the printed
// name. It splits its arguments at commas outside round brackets, and angle brackets do not
// protect them: qOverload<int>(...) can be written in place, but an overload with several
// parameter types has to be put in a variable first.
#define LINK(sender, signal, receiver, slot) Link(#signal " -> " #slot, sender, signal, receiver, slot)

// Consumes the connections it checks. A test that also wants to see the wiring work needs a window
// of its own, or has to do that part before this call.
void ExpectEachMadeOnce(const std::vector<Connection>& connections)
{
    // The checks in the loop are of the EXPECT kind, so a failing entry does not stop the run and
    // one pass names all the entries that fail.
    for (const Connection& connection : connections) {
        // False here means that this exact set of sender, signal, receiver and slot was not found.
        // For such an entry the second call returns false as well, so a missing connection is
        // reported by one failure, not two.
        EXPECT_TRUE(connection.disconnect()) << connection.name << " is not connected";
        EXPECT_FALSE(connection.disconnect()) << connection.name << " is connected more than once";
    }
}

// The form's connections that the view makes, all of them, in its order.
std::vector<Connection> FormConnections(Ui::VelmoraKRClass& form, MVC_View& view)
{
    // Both names only shorten the entries below. The gallery is also the receiver in two of them,
    // where the back button and the view's change of feature lead to the same slot.
    GraphicsViewWidget* gallery = form.GraphicsViewWidgetClass;
    BookmarkTableWidget* bookmarks = form.tableWidgetBookmarksView;
    // An entry covers one receiver slot, so a signal with two slots needs two entries:
    // pushButtonExportingCancel is listed once for slotOnExportingCancel and once for
    // slotOnAbortExport. In the same way a slot shared by several senders, such as
    // slotAddGraphicsToBookmark for the three pages, is listed once for each sender. A new
    // connection from the form to the view belongs here too.
    return {
        LINK(form.pushButtonAbout, &QPushButton::clicked, &view, &MVC_View::slotAbout),
        LINK(form.pushButtonStartAcquisition_VKR_page, &QPushButton::clicked, &view, &MVC_View::slotStartAcquisition),
        LINK(form.pushButtonStartAcquisition_VKR_page_Small, &QPushButton::clicked, &view, &MVC_View::slotStartAcquisition),
        LINK(form.pushButtonOpenCase_VKR_page, &QPushButton::clicked, &view, &MVC_View::slotPushButtonOpenCaseClicked),
        LINK(form.pushButtonOpenCase_VKR_page_Small, &QPushButton::clicked, &view, &MVC_View::slotPushButtonOpenCaseClicked),
        LINK(form.pushButtonSaveOptions, &QPushButton::clicked, &view, &MVC_View::slotOptionsChanged),
        LINK(form.pushButtonCancelOptions, &QPushButton::clicked, &view, &MVC_View::slotOptionsCancel),
        LINK(form.pushButtonBackToCase, &QPushButton::clicked, &view, &MVC_View::slotBackToCase),
        LINK(form.pushButtonBackToWelcome, &QPushButton::clicked, &view, &MVC_View::slotShowWelcome),
        LINK(form.pushButtonBackToWelcomeViewPage, &QPushButton::clicked, &view, &MVC_View::slotShowWelcome),
        LINK(form.pushButtonBackToThumbnails, &QPushButton::clicked, gallery, &GraphicsViewWidget::slotBackToThumbNails),
        LINK(&view, &MVC_View::signalChangeFeatureSelected, gallery, &GraphicsViewWidget::slotBackToThumbNails),
        LINK(form.pushButtonCloseAbout, &QPushButton::clicked, &view, &MVC_View::slotAboutClosed),
        LINK(form.pushButtonCancelSelectDevice, &QPushButton::clicked, &view, &MVC_View::slotSelectDeviceCancel),
        LINK(form.pushButtonCancelSelectFeature, &QPushButton::clicked, &view, &MVC_View::slotSelectFeatureCancel),
        LINK(form.pushButtonAbortAcquisition, &QPushButton::clicked, &view, &MVC_View::slotAbortAcqusitionProcess),
        LINK(form.pushButtonViewProperties, &QPushButton::clicked, &view, &MVC_View::slotOnShowHidePropertiesAndPanel),
        LINK(form.pushButtonAcquireAllFeatures, &QPushButton::clicked, &view, &MVC_View::slotStartAcquisitionAllData),
        LINK(form.pushButtonAcquireTextualData, &QPushButton::clicked, &view, &MVC_View::slotStartAcquisitionTextualData),
        LINK(form.pushButtonCloseAcqusitionWidget, &QPushButton::clicked, form.widgetAcquisition, &QWidget::hide),
        LINK(form.pushButtonBrowseFolder, &QPushButton::clicked, &view, &MVC_View::slotBrowseFolder),
        LINK(form.pushButtonSearch, &QPushButton::clicked, &view, &MVC_View::slotStartSearchText),
        LINK(form.pushButtonAbortSearch, &QPushButton::clicked, &view, &MVC_View::slotStopSearch),
        LINK(form.pushButtonExportBrowse, &QPushButton::clicked, &view, &MVC_View::slotOnExportBrowse),
        LINK(form.pushButtonSaveReport, &QPushButton::clicked, &view, &MVC_View::slotOnExportSave),
        LINK(form.pushButtonExportCancel, &QPushButton::clicked, &view, &MVC_View::slotOnCancelExport),
        LINK(form.pushButtonExportingCancel, &QPushButton::clicked, &view, &MVC_View::slotOnExportingCancel),
        LINK(form.pushButtonExportingCancel, &QPushButton::clicked, &view, &MVC_View::slotOnAbortExport),
        LINK(form.pushButtonExportOk, &QPushButton::clicked, &view, &MVC_View::slotOnExportFinished),
        LINK(form.pushButtonChooseAnotherDevice, &QPushButton::clicked, &view, &MVC_View::slotChooseDevices),
        LINK(form.pushButtonNextPage, &QPushButton::clicked, &view, &MVC_View::slotGraphicsModelsLoadNextPage),
        LINK(form.pushButtonPrevPage, &QPushButton::clicked, &view, &MVC_View::slotGraphicsModelsLoadPrevPage),
        LINK(form.widgetConnectedDevices, &DevicesViewWidget::signalItemSelected, &view, &MVC_View::slotDeviceSelected),
        LINK(form.mainTree, &MainTreeWidget::signalItemSelected, &view, &MVC_View::slotContentFeatureSelected),
        LINK(form.lineEditSearch, &SearchTextEdit::signalOnStartSearch, &view, &MVC_View::slotStartSearchText),
        LINK(form.tableViewSearchResults, &QTableView::doubleClicked, &view, &MVC_View::slotSearchResultDoubleClicked),
        LINK(bookmarks, &QTableWidget::itemDoubleClicked, &view, &MVC_View::slotBookmarksDoubleClicked),
        LINK(bookmarks, &BookmarkTableWidget::signalViewBookmark, &view, &MVC_View::slotBookmarksDoubleClicked),
        LINK(bookmarks, &BookmarkTableWidget::signalDeleteAllBookmarks, &view, &MVC_View::slotDeleteAllBookmarks),
        LINK(bookmarks, &BookmarkTableWidget::signalDeleteBookmark, &view, &MVC_View::slotDeleteBookmark),
        LINK(bookmarks, &BookmarkTableWidget::signalEditBookmark, &view, &MVC_View::slotEditBookmark),
        LINK(bookmarks->GetContextMenu(), &QMenu::aboutToShow, &view, &MVC_View::slotShowBookmarksContextMenu),
        LINK(gallery, &GraphicsViewWidget::signalAddToBookmarks, &view, &MVC_View::slotAddGraphicsToBookmark),
        LINK(gallery, &GraphicsViewWidget::signalExportItem, &view, &MVC_View::slotExportGraphicsItem),
        LINK(gallery, &GraphicsViewWidget::signalExportAll, &view, &MVC_View::slotExportAllGraphics),
        LINK(gallery, &GraphicsViewWidget::signalOpenFileWith, &view, &MVC_View::slotOpenFileWith),
        LINK(gallery, &GraphicsViewWidget::signalChangeToolbarButton, &view, &MVC_View::slotChangeToolbarButton),
        LINK(form.MultimediaViewWidgetClass, &GraphicsViewWidget::signalAddToBookmarks, &view,
            &MVC_View::slotAddGraphicsToBookmark),
        LINK(form.MultimediaViewWidgetClass, &GraphicsViewWidget::signalExportItem, &view, &MVC_View::slotExportGraphicsItem),
        LINK(form.MultimediaViewWidgetClass, &GraphicsViewWidget::signalExportAll, &view, &MVC_View::slotExportAllMultimedias),
        LINK(form.MultimediaViewWidgetClass, &GraphicsViewWidget::signalOpenFileWith, &view, &MVC_View::slotOpenFileWith),
        LINK(
            form.RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalExportAll, &view, &MVC_View::slotExportAllRecoveredData),
        LINK(form.RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalAddToBookmarks, &view,
            &MVC_View::slotAddGraphicsToBookmark),
        LINK(form.RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalOpenFileWithRecoveryDataViewer, &view,
            &MVC_View::slotOpenFileWithRecoveryDataViewer),
        LINK(form.RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalExportItem, &view, &MVC_View::slotExportGraphicsItem),
        LINK(form.tabWidgetPanel, &QTabWidget::currentChanged, &view, &MVC_View::slotOnTabWidgetClick),
        LINK(form.dockWidget, &QDockWidget::visibilityChanged, &view, &MVC_View::slotPropertiesViewVisibilityChanged),
        LINK(form.pushButtonCloseRecoveryDataViewer, &QPushButton::clicked, &view, &MVC_View::slotHideMainRecoveredDataViewer),
        LINK(form.comboBoxMainRecoveredDataViewerEncodings, qOverload<int>(&QComboBox::currentIndexChanged), &view,
            &MVC_View::slotRecoveryDataViewerEncodingChanged),
    };
}

// Uses the default edition and the default view maker, so the list is held against the base view
// with mode 0. The form and the view come from the same window, because a connection is found only
// between the very objects that were joined.
TEST(ViewWiringTest, TheViewMakesEachOfItsFormConnectionsOnce)
{
    ViewWindow window;
    ExpectEachMadeOnce(FormConnections(window.Form(), window.View()));
}

// Complements the list above by triggering connections whose receiver is a widget and not the
// view, and looking at what the widgets do.
TEST(ViewWiringTest, TheFormConnectionsWork)
{
    ViewWindow window;
    // Shown first, then the acquisition widget explicitly, so that isHidden() is false before the
    // click. Without that a widget that started out hidden would satisfy the check even if the
    // button were connected to nothing.
    window.Window().show();
    Ui::VelmoraKRClass& form = window.Form();
    form.widgetAcquisition->show();
    // click() does nothing on a disabled button, so the check below also depends on the button
    // being enabled in this state of the form.
    form.pushButtonCloseAcqusitionWidget->click();
    EXPECT_TRUE(form.widgetAcquisition->isHidden());

    int backToThumbnails = 0;
    // Counts the gallery's own signal as the visible result of slotBackToThumbNails, since the
    // slot has no return value to look at.
    QObject::connect(form.GraphicsViewWidgetClass, &GraphicsViewWidget::signalBackToThumbNails, [&] { ++backToThumbnails; });
    // Two different triggers for the same gallery slot: the button here and the view's signal on
    // the next line. Each has to add one, 1 + 1 = 2. One broken path leaves 1, and a path that
    // fired twice would give 3.
    form.pushButtonBackToThumbnails->click();
    emit window.View().signalChangeFeatureSelected();
    EXPECT_EQ(backToThumbnails, 2);
}

// The item requests of the three pages reach the case model with the item's id, each page's export of all items its own.
TEST(ViewWiringTest, TheItemRequestsOfThePagesReachTheModel)
{
    // One window serves all three pages, so the recorded calls have to be cleared between them.
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    // Only the export of all items differs by page. Adding a bookmark and exporting one item end
    // in the same model slots whichever page asks, so those two expected lines are fixed in the
    // loop and not kept in the table.
    const struct {
        GraphicsViewWidget* page;
        const char* exportAll;
    } pages[] = {
        { form.GraphicsViewWidgetClass, "model slotExportAllGraphics" },
        { form.MultimediaViewWidgetClass, "model slotExportAllMultimedias" },
        { form.RecoveryDataViewWidgetClass, "model slotExportAllRecoveredData" },
    };
    for (const auto& page : pages) {
        // Drops what the making of the window or the page before may have noted. Without it the
        // second page would be compared with six lines where three are expected.
        window.Controller().ClearCalls();
        // The two ids differ, 11 and 12, so a request that arrived with the other one's id would
        // show in the text and not pass by chance.
        emit page.page->signalAddToBookmarks(11);
        emit page.page->signalExportItem(12);
        emit page.page->signalExportAll();
        // The whole list is compared, in order. A request that is lost, doubled or sent to another
        // page's export fails the check. The signal of the page is signalExportItem while the
        // model's slot is slotExportGraphicItem: the request passes through the view, which hands
        // it on under another name.
        EXPECT_EQ(window.Controller().Calls(),
            (QStringList { "model slotAddGraphicsToBookmark 11", "model slotExportGraphicItem 12", page.exportAll }));
    }
}

// What the controller's objects connect to the view, in the controller's order.
std::vector<Connection> ControllerConnections(FakeController& controller, View& view)
{
    // These point at members of the controller, not at copies. Connections belong to particular
    // objects, so the entries have to name the very ones that the window's controller wired.
    const FakeDeviceManager* devices = &controller.devices;
    const FakeAcquisitionManager* acquisition = &controller.acquisition;
    const FakeCaseModel* model = &controller.model;
    using Acquisition = FakeAcquisitionManager;
    using Model = FakeCaseModel;
    // slotOnProgress is overloaded: this form takes a number and three strings for the
    // acquisition, the other a single int for the search. The variable is needed because the
    // commas between the types would break the LINK macro. A failure of this entry therefore
    // prints "acquisitionProgress" as the slot.
    const auto acquisitionProgress = qOverload<int, QString, QString, QString>(&View::slotOnProgress);
    // Some slots are listed for two senders: slotShowMessage for the controller and the model,
    // slotShowCaseCorrupted for the model and the validator. They are separate connections, and
    // losing one is not hidden by the other. Entries added or removed here change the number that
    // the test below expects.
    return {
        LINK(devices, &FakeDeviceManager::signalAppearedDevice, &view, &View::slotAppearedDevice),
        LINK(devices, &FakeDeviceManager::signalDisappearedDevice, &view, &View::slotDisappearedDevice),
        LINK(acquisition, &Acquisition::signalUpdateElapsedTimeAcquisition, &view, &View::slotUpdateElapsedTimeAcquisition),
        LINK(acquisition, &Acquisition::signalFeatureAcquired, &view, &View::slotNewFeatureAcquired),
        LINK(acquisition, &Acquisition::signalContentFeatureAcquired, &view, &View::slotContentFeatureAcquired),
        LINK(acquisition, &Acquisition::signalFeatureFailed, &view, &View::slotFeatureFailed),
        LINK(acquisition, &Acquisition::signalOnProgress, &view, acquisitionProgress),
        LINK(acquisition, &Acquisition::signalOnTotalProgress, &view, &View::slotOnTotalProgress),
        LINK(acquisition, &Acquisition::signalFeatureFound, &view, &View::slotFeatureFound),
        LINK(acquisition, &Acquisition::signalEnableCancel, &view, &View::slotEnableCancel),
        LINK(acquisition, &Acquisition::signalShowPreAcquisitionOptions, &view, &View::slotShowPreAcquisitionOptionsDialog),
        LINK(acquisition, &Acquisition::signalCaseIsEmpty, &view, &View::slotOnCaseIsEmpty),
        LINK(acquisition, &Acquisition::signalRequestPin, &view, &View::slotRequestPin),
        LINK(acquisition, &Acquisition::signalRequestPuk, &view, &View::slotRequestPuk),
        LINK(acquisition, &Acquisition::signalRequestPassword, &view, &View::slotRequestPassword),
        LINK(acquisition, &Acquisition::signalShowMessageWithWait, &view, &View::slotShowMessageWithWait),
        LINK(acquisition, &Acquisition::signalCheckFreeSpace, &view, &View::slotCheckFreeSpace),
        LINK(&controller, &FakeController::signalAcquisitionOutcome, &view, &View::slotAcquisitionFinished),
        LINK(&controller, &FakeController::signalBeforeCreateCase, &view, &View::slotBeforeCreateCase),
        LINK(&controller, &FakeController::signalSetupOptions, &view, &View::slotRestoreOptions),
        LINK(&controller, &FakeController::signalAcquisitionDataStarted, &view, &View::slotAcquisitionDataStarted),
        LINK(&controller, &FakeController::signalAcquisitionStarted, &view, &View::slotAcquisitionStarted),
        LINK(&controller, &FakeController::signalOnAbortAcqusition, &view, &View::slotAcqusitionEndAbort),
        LINK(&controller, &FakeController::signalSetupPropertiesAndPanel, &view, &View::slotViewHidePropertiesAndPanel),
        LINK(&controller, &FakeController::signalSetupShowWelcome, &view, &View::slotViewShowWelcome),
        LINK(&controller, &FakeController::signalSetupProperties, &view, &View::slotViewProperties),
        LINK(&controller, &FakeController::signalSetupBookmarks, &view, &View::slotViewBookmarks),
        LINK(&controller, &FakeController::signalSetupAcquisitionDetails, &view, &View::slotViewAcquisitionDetails),
        LINK(&controller, &FakeController::signalSetupExtendedView, &view, &View::slotViewExtendedView),
        LINK(&controller, &FakeController::signalSetupSearchResult, &view, &View::slotViewSearchResult),
        LINK(&controller, &FakeController::signalShowExportError, &view, &View::slotShowExportError),
        LINK(&controller, &FakeController::signalShowMessage, &view, &View::slotShowMessage),
        LINK(&controller, &FakeController::signalOnValidateShowDialog, &view, &View::slotShowValidationDialog),
        LINK(&controller, &FakeController::signalStartingAcquisitionFailed, &view, &View::slotStartingAcquisitionFailed),
        LINK(model, &Model::signalModelClosed, &view, &View::slotModelClosed),
        LINK(model, &Model::signalContentFeatureFound, &view, &View::slotContentFeatureFound),
        LINK(model, &Model::signalContentFeatureLoaded, &view, &View::slotContentFeatureLoaded),
        LINK(model, &Model::signalModelOpened, &view, &View::slotModelOpened),
        LINK(model, &Model::signalModelAboutToOpen, &view, &View::slotModelAboutToOpen),
        LINK(model, &Model::signalCaseCreated, &view, &View::slotCaseCreated),
        LINK(model, &Model::signalCaseOpened, &view, &View::slotRenameMainTitle),
        LINK(model, &Model::signalGridModelsChanged, &view, &View::slotGridModelsChanged),
        LINK(model, &Model::signalGraphicsModelsChanged, &view, &View::slotGraphicsModelsChanged),
        LINK(model, &Model::signalGraphicsModelsBeginChanging, &view, &View::slotGraphicsModelsBeginChanging),
        LINK(model, &Model::signalGraphicsModelsEndChanging, &view, &View::slotGraphicsModelsEndChanging),
        LINK(model, &Model::signalMultimediaModelsChanged, &view, &View::slotMultimediaModelsChanged),
        LINK(model, &Model::signalMultimediaModelsBeginChanging, &view, &View::slotMultimediaModelsBeginChanging),
        LINK(model, &Model::signalMultimediaModelsEndChanging, &view, &View::slotMultimediaModelsEndChanging),
        LINK(model, &Model::signalRecoveredDataModelsChanged, &view, &View::slotRecoveredDataModelsChanged),
        LINK(model, &Model::signalRecoveredDataModelsBeginChanging, &view, &View::slotRecoveredDataModelsBeginChanging),
        LINK(model, &Model::signalGoogleEarthDataModelsBeginChanging, &view, &View::slotGoogleEarthDataModelsBeginChanging),
        LINK(model, &Model::signalRecoveryModelsEndChanging, &view, &View::slotRecoveryModelsEndChanging),
        LINK(model, &Model::signalInternalInfoLoaded, &view, &View::slotInternalInfoLoaded),
        LINK(model, &Model::signalExtendedViewDataChanged, &view, &View::slotExtendedViewDataChanged),
        LINK(model, &Model::signalAfterCreateCase, &view, &View::slotAfterCreateCase),
        LINK(model, &Model::signalCreateCaseProgress, &view, &View::slotCreateCaseProgress),
        LINK(model, &Model::signalBookmarkAdded, &view, &View::slotBookmarkAdded),
        LINK(model, &Model::signalBookmarksLoaded, &view, &View::slotBookmarksLoaded),
        LINK(model, &Model::signalDeleteBookmarkView, &view, &View::slotDeleteBookmarkView),
        LINK(model, &Model::signalAcquisitionResultLoaded, &view, &View::slotAcquisitionDetailsLoaded),
        LINK(model, &Model::signalOnShowCaseInfo, &view, &View::slotOnShowCaseInfo),
        LINK(model, &Model::signalPropertiesLoaded, &view, &View::slotPropertiesLoaded),
        LINK(model, &Model::signalSearchItemFound, &view, &View::slotSearchItemFound),
        LINK(model, &Model::signalCurrentGridChanged, &view, &View::slotCurrentGridChanged),
        LINK(model, &Model::signalCurrentGraphicsChanged, &view, &View::slotCurrentGraphicsChanged),
        LINK(model, &Model::signalCurrentMultimediaChanged, &view, &View::slotCurrentMultimediaChanged),
        LINK(model, &Model::signalCurrentRecoveredDataChanged, &view, &View::slotCurrentRecoveredDataChanged),
        LINK(model, &Model::signalExportGraphicsBegin, &view, &View::slotExportGraphicsBegin),
        LINK(model, &Model::signalExportGraphicsProgress, &view, &View::slotExportGraphicsProgress),
        LINK(model, &Model::signalExportMultimediasBegin, &view, &View::slotExportMultimediasBegin),
        LINK(model, &Model::signalExportMultimediasProgress, &view, &View::slotExportMultimediasProgress),
        LINK(model, &Model::signalExportRecoveredDataBegin, &view, &View::slotExportRecoveredDataBegin),
        LINK(model, &Model::signalExportRecoveredDataProgress, &view, &View::slotExportRecoveredDataProgress),
        LINK(model, &Model::signalCaseCorrupted, &view, &View::slotShowCaseCorrupted),
        LINK(model, &Model::signalShowMessage, &view, &View::slotShowMessage),
        LINK(model, &Model::signalSendBinaryStreamForRecoveryViewer, &view, &View::slotLoadFileToRecoveryDataViewer),
        LINK(model, &Model::signalSendBinaryDataStrimOnEncodingChanged, &view, &View::slotChangeRecoveryDataViewerEncoding),
        LINK(model, &Model::signalGoogleEarthDataModelsChanged, &view, &View::slotLoadKML),
        LINK(model, &Model::signalGraphicViewPageLoaded, &view, &View::slotGraphicViewPageLoaded),
        LINK(&controller.search, &FakeSearchManager::signalFinished, &view, &View::slotSearchFinished),
        LINK(&controller.search, &FakeSearchManager::signalAborted, &view, &View::slotSearchAborted),
        LINK(&controller.search, &FakeSearchManager::signalOnProgress, &view, qOverload<int>(&View::slotOnProgress)),
        LINK(&controller.exporter, &FakeExportManager::signalOnProgressExport, &view, &View::slotOnProgressExport),
        LINK(&controller.exporter, &QThread::finished, &view, &View::slotShowStatus),
        LINK(&controller.validator, &FakeCaseValidator::signalBadHash, &view, &View::slotShowBadValidateResult),
        LINK(&controller.validator, &FakeCaseValidator::signalGoodHash, &view, &View::slotShowGoodValidateResult),
        LINK(&controller.validator, &FakeCaseValidator::signalCaseCorrupted, &view, &View::slotShowCaseCorrupted),
        LINK(&controller.validator, &FakeCaseValidator::signalSetProgress, &view, &View::slotOnSetProgress),
    };
}

// Covers the direction from the controller's objects to the view. The opposite direction is
// checked by emission in the next test.
TEST(ViewWiringTest, TheControllersObjectsAreEachConnectedToTheViewOnce)
{
    ViewWindow window;
    // Kept in a variable because it is used twice, for its size and for the check. It holds
    // pointers into the window, which is declared first and so outlives it.
    const std::vector<Connection> connections = ControllerConnections(window.Controller(), window.View());
    // Guards the list itself: an entry deleted by mistake would otherwise only make the test check
    // less. The sum is 2 for devices, 15 for acquisition, 17 for the controller, 45 for the model,
    // 3 for search, 2 for export and 4 for validation, 88 in all. A mismatch does not stop the
    // test, so the connections are still checked.
    EXPECT_EQ(connections.size(), 88u);
    ExpectEachMadeOnce(connections);
}

// Each of the view's signals that the controller's wiring leads away from the view, with the line its receiver notes.
TEST(ViewWiringTest, TheViewsSignalsReachTheControllersObjects)
{
    ViewWindow window;
    View& view = window.View();
    // Built with a lower-case path, while the line expected below reads "/DEV/SDX": the test
    // relies on the path arriving in upper case.
    const Autodetect::DeviceInfo device(u"/dev/sdx", u"Phone", 3, PluginManager::ConnectionInfo());
    Model::CaseInfo caseInfo;
    // Only the case number is set, as it is the one field that appears in the expected line.
    caseInfo.caseNumber = QStringLiteral("K-7");
    // Pairs an emission with the single line it must leave. The emissions are stored as functions
    // so that the loop can clear the record just before running them. Arguments appear in the line
    // as text, joined by a bar where there are several and with flags as 1 or 0: true, false and
    // "/cases" become "1|0|/cases".
    const struct {
        std::function<void()> emission;
        const char* line;
    } rows[] = {
        { [&] { emit view.signalDeviceSelected(device); }, "acquisition slotDeviceSelected /DEV/SDX" },
        { [&] { emit view.signalContentFeatureSelected(16); }, "model slotSetSelected 16" },
        { [&] { emit view.signalOnShowCaseInfo(); }, "model slotOnShowCaseInfo" },
        { [&] { emit view.signalCaseInfoChanged(caseInfo); }, "model slotCaseInfoChanged K-7" },
        { [&] { emit view.signalSearchResultCurrentIndexChanged(4); }, "model slotSearchResultCurrentIndexChanged 4" },
        { [&] { emit view.signalBookmarkCurrentIndexChanged(5); }, "model slotBookmarkCurrentIndexChanged 5" },
        { [&] { emit view.signalOnBookmarkEdit(6); }, "model slotOnBookmarkEdit 6" },
        { [&] {
             // A list of ids is noted in the order given and joined by commas, so { 1, 3 } is
             // expected as "1,3".
             emit view.signalDeleteBookmark({ 1, 3 });
         },
            "model slotDeleteBookmark 1,3" },
        { [&] { emit view.signalDeleteAllBookmarks(); }, "model slotDeleteAllBookmarks" },
        { [&] { emit view.signalAddGraphicsToBookmark(7); }, "model slotAddGraphicsToBookmark 7" },
        { [&] { emit view.signalExportGraphicItem(8); }, "model slotExportGraphicItem 8" },
        { [&] { emit view.signalExportAllGraphics(); }, "model slotExportAllGraphics" },
        { [&] { emit view.signalExportAllMultimedias(); }, "model slotExportAllMultimedias" },
        { [&] { emit view.signalExportAllRecoveredData(); }, "model slotExportAllRecoveredData" },
        { [&] { emit view.signalOpenFileWith(9); }, "model slotOpenFileWith 9" },
        { [&] { emit view.signalOpenFileWithRecoveryDataVeiwer(10); }, "model slotOpenFileWithRecoveryDataViewer 10" },
        { [&] { emit view.signalGetBinaryStreamForRecoveryViewer(); }, "model slotOnGetBinaryStreamForRecoveryViewer" },
        { [&] { emit view.signalGraphicViewLoadNextPage(); }, "model signalLoadNextPage" },
        { [&] { emit view.signalGraphicViewLoadPrevPage(); }, "model signalLoadPrevPage" },
        { [&] { emit view.signalImportFrom(QStringLiteral("/backup"), PluginManager::PluginIdEnum(8198)); },
            "controller StartImport /backup|8198" },
        { [&] { emit view.signalPushButtonOpenCaseClicked(); }, "controller slotOpenFile" },
        { [&] { emit view.signalOptionsRestore(); }, "controller slotRestoreOptions" },
        { [&] { emit view.signalOptionsChanged(true, false, QStringLiteral("/cases")); },
            "controller slotSaveOptions 1|0|/cases" },
        { [&] { emit view.signalStartAcqusition(); }, "controller slotAcquisitionStarted" },
        { [&] { emit view.signalStartAcquisitionAllData(); }, "controller slotStartAcquisitionAllData" },
        { [&] { emit view.signalStartAcquisitionTextualData(); }, "controller slotStartAcquisitionTextualData" },
        { [&] { emit view.signalAcqusitionBeginAbort(); }, "controller slotAbortAcqusitionProcess" },
        { [&] { emit view.signalOnShowHidePropertiesAndPanel(); }, "controller slotShowHidePropertiesAndPanel" },
        { [&] { emit view.signalShowWelcomePage(); }, "controller slotShowWelcomePage" },
        { [&] { emit view.signalOnShowProperties(); }, "controller slotShowProperties" },
        { [&] { emit view.signalOnShowBookmarks(); }, "controller slotShowBookmarks" },
        { [&] { emit view.signalOnShowAcquisitionDetails(); }, "controller slotShowAcquisitionDetails" },
        { [&] { emit view.signalOnShowExtendedView(); }, "controller slotShowExtendedView" },
        { [&] { emit view.signalOnShowSearchResult(); }, "controller slotShowSearchResult" },
        { [&] { emit view.signalOnClose(); }, "controller slotOnClose" },
        { [&] { emit view.signalStartSearch(QStringLiteral("word")); }, "controller slotOnStartSearch word" },
        { [&] { emit view.signalStartSearchWordList(QStringLiteral("/words.txt")); },
            "controller slotOnStartSearchWordList /words.txt" },
        { [&] { emit view.signalStopSearch(); }, "controller slotOnStopSearch" },
        { [&] { emit view.signalOnSaveAs(); }, "controller slotSaveCase" },
        { [&] { emit view.signalOnExport(QStringLiteral("/report.xlsx"), true); }, "controller slotOnExport /report.xlsx|1" },
        { [&] {
             // The controller shows the validation dialog at once; here it is closed at once.
             ScopedModalHandler close([](QDialog&) { return int(QDialog::Rejected); });
             // Has to be emitted while the handler above is in scope, because the dialog opens
             // during this emission. The handler ends with this function, so the rows that follow
             // run without it.
             emit view.signalOnValidate();
         },
            "controller slotOnValidate" },
        { [&] { emit view.signalCheckUpdates(); }, "controller slotStartUpdate" },
        { [&] { emit view.signalExportCaseToKorvath(); }, "controller slotOnExportToKorvath" },
        { [&] { emit view.signalOnAbortExport(); }, "export slotOnAbortExport" },
        { [&] { emit view.signalOnCancelValidate(); }, "validator slotOnCancelValidate" },
    };
    // A failing row does not end the loop, so a single run shows all the signals that lead to the
    // wrong place.
    for (const auto& row : rows) {
        // Needed before each emission, since the comparison is with the full record and earlier
        // rows would otherwise still be in it.
        window.Controller().ClearCalls();
        row.emission();
        // Expects exactly one line. An unconnected signal leaves an empty list and one that
        // reaches two noting receivers leaves two, and both fail. The record is read right after
        // the emission with no turn of the event loop in this loop, so a receiver reached only
        // through a queued event would be noted too late.
        EXPECT_EQ(window.Controller().Calls(), QStringList { QString::fromLatin1(row.line) });
    }
}

// Answers the plug-in's questions on the GUI thread, noting what happens around the answer.
class QuestionView : public TestView {
public:
    using TestView::TestView;

    // Stands in for the PIN dialog. The answer goes back through the pointer, which leads to a
    // variable of the asking code, so it can be used only while that code is still waiting. The
    // unnamed arguments are left untouched.
    void slotRequestPin(int*, int, QString* pin) override
    {
        // Records the thread rather than asserting it, so that it becomes part of the one ordered
        // list the test compares.
        Note(QThread::currentThread() == qApp->thread() ? "slot begins on the GUI thread" : "slot begins elsewhere");
        bool posted = false;
        // Queues an event that can be handled only if the event loop runs while this slot is still
        // open, much as it does under a real dialog. That leaves time for a worker that did not
        // wait to get ahead and note its return before the slot's end, which would change the
        // order of events.
        QTimer::singleShot(0, [&posted] { posted = true; });
        // Returns as soon as the flag is set, or false after 5000 ms. In the second case the note
        // is left out and the test fails on the shorter list instead of hanging.
        if (QTest::qWaitFor([&posted] { return posted; }, 5000))
            Note("the GUI thread processed an event");
        *pin = QStringLiteral("1234");
        // Noted after the answer has been written, so an event that follows this one in the list
        // also follows the answer.
        Note("slot returns");
    }
    // Answers with no dialog, and accepts without looking at the questions.
    void slotShowPreAcquisitionOptionsDialog(
        QString, QString, PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept) override
    {
        // Noted before the answers are written. Unlike the PIN slot this one runs no event loop of
        // its own, so it leaves just one event.
        Note(QThread::currentThread() == qApp->thread() ? "options on the GUI thread" : "options elsewhere");
        // The array arrives as a bare pointer, so count is the only bound. With the two questions
        // of the test, indexes 0 and 1 are answered; a count of 0 would write nothing.
        for (uint i = 0; i < count; ++i)
            questions[i].answer = 1;
        *accept = true;
    }

    // Called from both threads: by the slots on the GUI thread and by the test's script on the
    // worker. That is why it locks, and why events should be added through it and not directly.
    void Note(const char* event)
    {
        QMutexLocker locker(&lock);
        events.emplace_back(event);
    }

    // Held only inside Note. The tests read the list without it, but not before OnWorker has
    // returned.
    QMutex lock;
    std::vector<std::string> events;
};

// Gives the test a pointer of the derived type, because the window's View() returns only a
// TestView and would not reach the events. The pointer does not own the view; the window does, so
// it must not be used after the window is gone.
ViewWindow::ViewMaker MakeQuestionView(QuestionView*& made)
{
    // Captures a reference to the caller's pointer, which has to exist until the window has called
    // the maker.
    return [&made](Ui::VelmoraKRClass* form, VelmoraKR* window) {
        // Passes the same mode 0 as the default maker, so apart from the overridden slots this is
        // the same view as in the other tests.
        auto view = std::make_shared<QuestionView>(form, window, 0);
        made = view.get();
        return view;
    };
}

TEST(ViewWiringTest, AWorkersQuestionReturnsOnlyAfterTheViewsSlotHasAnswered)
{
    // Declared before the window because the window's constructor runs the maker, which fills it
    // in.
    QuestionView* view = nullptr;
    ViewWindow window(0, MakeQuestionView(view));
    // Stops the test if the maker was not run; the script below uses the pointer on the worker
    // thread, where a null would crash the program instead of failing one test.
    ASSERT_NE(view, nullptr);
    // Declared after the window and therefore destroyed before it, so the worker is gone before
    // the view and the controller that its script uses.
    ScriptWorker worker;
    // Both variables live on this test's stack while the slot gets their addresses on another
    // thread. This works only because the emission does not return before the slot has finished.
    int abort = 0;
    QString pin;
    // The slot is expected on the GUI thread while this call is still in progress, so the GUI
    // thread has to go on handling events here. If it merely joined the worker, the two would wait
    // for each other for good.
    ASSERT_TRUE(worker.OnWorker([&] {
        emit window.Controller().acquisition.signalRequestPin(&abort, 3, &pin);
        // Runs on the worker directly after the emission, which makes it the marker for the moment
        // the worker was released.
        view->Note("emission returns");
    }));
    // The order is the proof. If the signal were only queued, the worker could go on at once and
    // "emission returns" could stand ahead of the slot's events; if it were delivered directly,
    // the first event would read "slot begins elsewhere".
    EXPECT_EQ(view->events,
        (std::vector<std::string> {
            "slot begins on the GUI thread", "the GUI thread processed an event", "slot returns", "emission returns" }));
    // Shows that the answer written on the GUI thread is in the asking code's own variable and not
    // in a copy.
    EXPECT_EQ(pin, QStringLiteral("1234"));
    // Still the initial 0, as the overriding slot ignores this argument; a change would mean that
    // something else on the way had written to it.
    EXPECT_EQ(abort, 0);
}

TEST(ViewWiringTest, PreAcquisitionOptionsAreAskedOnTheGuiThreadWhileTheWorkerWaits)
{
    QuestionView* view = nullptr;
    ViewWindow window(0, MakeQuestionView(view));
    ASSERT_NE(view, nullptr);
    ScriptWorker worker;
    PluginManager::PreAcquisitionQuestion questions[2] {};
    // Starts as false so that the true expected at the end can have come only from the slot.
    bool accept = false;
    ASSERT_TRUE(worker.OnWorker([&] {
        // Asks through the scripted manager's own function instead of emitting the signal here,
        // and passes the length 2 along because the array loses it when it becomes a pointer.
        window.Controller().acquisition.AskPreAcquisitionOptions(
            QStringLiteral("Title"), QStringLiteral("Description"), questions, 2, &accept);
        view->Note("worker goes on");
    }));
    // Two events are enough here: the slot ran on the GUI thread, and the worker went on after it.
    // The PIN test above is the stricter one, since its slot also lets events run before it
    // returns.
    EXPECT_EQ(view->events, (std::vector<std::string> { "options on the GUI thread", "worker goes on" }));
    EXPECT_TRUE(accept);
    // Looks at the last of the two questions. It shows that the loop went as far as count and that
    // the answers reached the caller's array, which an answer to the first question alone would
    // not.
    EXPECT_EQ(questions[1].answer, 1);
}

} // namespace
