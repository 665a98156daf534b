/*
 * Connects the main form's widgets to the view, so that clicks, selections and tab changes arrive
 * as calls of the view's slots; a few links go from widget to widget without passing through the
 * view. The base construction runs this wiring, and the editions' own ConnectSignals only add
 * their buttons to it. None of these connections is a Qt::UniqueConnection, so running it a second
 * time would make each slot answer twice. Where one signal has two slots here, Qt calls them in
 * the order they were connected.
 */
#include "mainwindow/MVC_View.h"

#include "controls/DevicesViewWidget.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "ui_VelmoraKR.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/PropertiesDockWidget.h"
#include "widgets/SearchTextEdit.h"

#include <QMenu>

namespace ModelViewController {

// The form's widgets to the view's slots and to each other, in one fixed order that the slots rely on.
void MVC_View::ConnectSignals()
{
    GraphicsViewWidget* gallery = form_->GraphicsViewWidgetClass;
    BookmarkTableWidget* bookmarks = form_->tableWidgetBookmarksView;
    connect(form_->pushButtonAbout, &QPushButton::clicked, this, &MVC_View::slotAbout);
    // The paired buttons, here and for opening a case below, share one slot, so a change in the
    // slot affects both places on the form.
    connect(form_->pushButtonStartAcquisition_VKR_page, &QPushButton::clicked, this, &MVC_View::slotStartAcquisition);
    connect(form_->pushButtonStartAcquisition_VKR_page_Small, &QPushButton::clicked, this, &MVC_View::slotStartAcquisition);
    connect(form_->pushButtonOpenCase_VKR_page, &QPushButton::clicked, this, &MVC_View::slotPushButtonOpenCaseClicked);
    connect(form_->pushButtonOpenCase_VKR_page_Small, &QPushButton::clicked, this, &MVC_View::slotPushButtonOpenCaseClicked);
    connect(form_->pushButtonSaveOptions, &QPushButton::clicked, this, &MVC_View::slotOptionsChanged);
    connect(form_->pushButtonCancelOptions, &QPushButton::clicked, this, &MVC_View::slotOptionsCancel);
    connect(form_->pushButtonBackToCase, &QPushButton::clicked, this, &MVC_View::slotBackToCase);
    connect(form_->pushButtonBackToWelcome, &QPushButton::clicked, this, &MVC_View::slotShowWelcome);
    connect(form_->pushButtonBackToWelcomeViewPage, &QPushButton::clicked, this, &MVC_View::slotShowWelcome);
    connect(form_->pushButtonBackToThumbnails, &QPushButton::clicked, gallery, &GraphicsViewWidget::slotBackToThumbNails);
    // slotContentFeatureSelected emits this signal last, after signalContentFeatureSelected.
    // Picking a kind in the tree therefore also sends the gallery back to its thumbnails, just as
    // the button above does, and the view needs no call of its own for it.
    connect(this, &MVC_View::signalChangeFeatureSelected, gallery, &GraphicsViewWidget::slotBackToThumbNails);
    connect(form_->pushButtonCloseAbout, &QPushButton::clicked, this, &MVC_View::slotAboutClosed);
    connect(form_->pushButtonCancelSelectDevice, &QPushButton::clicked, this, &MVC_View::slotSelectDeviceCancel);
    connect(form_->pushButtonCancelSelectFeature, &QPushButton::clicked, this, &MVC_View::slotSelectFeatureCancel);
    connect(form_->pushButtonAbortAcquisition, &QPushButton::clicked, this, &MVC_View::slotAbortAcqusitionProcess);
    connect(form_->pushButtonViewProperties, &QPushButton::clicked, this, &MVC_View::slotOnShowHidePropertiesAndPanel);
    connect(form_->pushButtonAcquireAllFeatures, &QPushButton::clicked, this, &MVC_View::slotStartAcquisitionAllData);
    connect(form_->pushButtonAcquireTextualData, &QPushButton::clicked, this, &MVC_View::slotStartAcquisitionTextualData);
    // This only hides the widget: no slot of the view runs, so closing it does not abort an
    // acquisition. Aborting has its own button and slot above.
    connect(form_->pushButtonCloseAcqusitionWidget, &QPushButton::clicked, form_->widgetAcquisition, &QWidget::hide);
    connect(form_->pushButtonBrowseFolder, &QPushButton::clicked, this, &MVC_View::slotBrowseFolder);
    connect(form_->pushButtonSearch, &QPushButton::clicked, this, &MVC_View::slotStartSearchText);
    connect(form_->pushButtonAbortSearch, &QPushButton::clicked, this, &MVC_View::slotStopSearch);
    connect(form_->pushButtonExportBrowse, &QPushButton::clicked, this, &MVC_View::slotOnExportBrowse);
    connect(form_->pushButtonSaveReport, &QPushButton::clicked, this, &MVC_View::slotOnExportSave);
    connect(form_->pushButtonExportCancel, &QPushButton::clicked, this, &MVC_View::slotOnCancelExport);
    // One click runs two slots, slotOnExportingCancel and then slotOnAbortExport. Swapping these
    // two lines would swap the calls.
    connect(form_->pushButtonExportingCancel, &QPushButton::clicked, this, &MVC_View::slotOnExportingCancel);
    connect(form_->pushButtonExportingCancel, &QPushButton::clicked, this, &MVC_View::slotOnAbortExport);
    connect(form_->pushButtonExportOk, &QPushButton::clicked, this, &MVC_View::slotOnExportFinished);
    connect(form_->pushButtonChooseAnotherDevice, &QPushButton::clicked, this, &MVC_View::slotChooseDevices);
    connect(form_->pushButtonNextPage, &QPushButton::clicked, this, &MVC_View::slotGraphicsModelsLoadNextPage);
    connect(form_->pushButtonPrevPage, &QPushButton::clicked, this, &MVC_View::slotGraphicsModelsLoadPrevPage);
    connect(form_->widgetConnectedDevices, &DevicesViewWidget::signalItemSelected, this, &MVC_View::slotDeviceSelected);
    // The slot treats a pick as leaving the current cell first, then passes the index on, so
    // receivers of the new kind run after slotSelectionLeftCell has ended.
    connect(form_->mainTree, &MainTreeWidget::signalItemSelected, this, &MVC_View::slotContentFeatureSelected);
    // Starting from the search field and from the search button ends in the same slot, so neither
    // way can skip a step that the other takes.
    connect(form_->lineEditSearch, &SearchTextEdit::signalOnStartSearch, this, &MVC_View::slotStartSearchText);
    connect(form_->tableViewSearchResults, &QTableView::doubleClicked, this, &MVC_View::slotSearchResultDoubleClicked);
    // A double click and the table's own view request share one slot. Its parameters have to fit
    // both signals, which the compiler checks for connections written this way.
    connect(bookmarks, &QTableWidget::itemDoubleClicked, this, &MVC_View::slotBookmarksDoubleClicked);
    connect(bookmarks, &BookmarkTableWidget::signalViewBookmark, this, &MVC_View::slotBookmarksDoubleClicked);
    connect(bookmarks, &BookmarkTableWidget::signalDeleteAllBookmarks, this, &MVC_View::slotDeleteAllBookmarks);
    connect(bookmarks, &BookmarkTableWidget::signalDeleteBookmark, this, &MVC_View::slotDeleteBookmark);
    connect(bookmarks, &BookmarkTableWidget::signalEditBookmark, this, &MVC_View::slotEditBookmark);
    // aboutToShow comes just before each opening of the menu, so the slot can still adjust the
    // entries for the current state. The menu is fetched once, here: a menu put in its place later
    // would not be connected.
    connect(bookmarks->GetContextMenu(), &QMenu::aboutToShow, this, &MVC_View::slotShowBookmarksContextMenu);
    connect(gallery, &GraphicsViewWidget::signalAddToBookmarks, this, &MVC_View::slotAddGraphicsToBookmark);
    connect(gallery, &GraphicsViewWidget::signalExportItem, this, &MVC_View::slotExportGraphicsItem);
    connect(gallery, &GraphicsViewWidget::signalExportAll, this, &MVC_View::slotExportAllGraphics);
    connect(gallery, &GraphicsViewWidget::signalOpenFileWith, this, &MVC_View::slotOpenFileWith);
    connect(gallery, &GraphicsViewWidget::signalChangeToolbarButton, this, &MVC_View::slotChangeToolbarButton);
    // The same widget class serves three views. Adding a bookmark and exporting one item go to
    // shared slots, while exporting all has a slot for each view, so the slot itself decides which
    // set is exported.
    connect(
        form_->MultimediaViewWidgetClass, &GraphicsViewWidget::signalAddToBookmarks, this, &MVC_View::slotAddGraphicsToBookmark);
    connect(form_->MultimediaViewWidgetClass, &GraphicsViewWidget::signalExportItem, this, &MVC_View::slotExportGraphicsItem);
    connect(form_->MultimediaViewWidgetClass, &GraphicsViewWidget::signalExportAll, this, &MVC_View::slotExportAllMultimedias);
    connect(form_->MultimediaViewWidgetClass, &GraphicsViewWidget::signalOpenFileWith, this, &MVC_View::slotOpenFileWith);
    connect(
        form_->RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalExportAll, this, &MVC_View::slotExportAllRecoveredData);
    connect(form_->RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalAddToBookmarks, this,
        &MVC_View::slotAddGraphicsToBookmark);
    // Opening a file differs for recovered data: this view uses a separate signal and slot, where
    // the other two go to slotOpenFileWith.
    connect(form_->RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalOpenFileWithRecoveryDataViewer, this,
        &MVC_View::slotOpenFileWithRecoveryDataViewer);
    connect(form_->RecoveryDataViewWidgetClass, &GraphicsViewWidget::signalExportItem, this, &MVC_View::slotExportGraphicsItem);
    // currentChanged also comes when code switches or removes tabs, so the slot can run without a
    // click.
    connect(form_->tabWidgetPanel, &QTabWidget::currentChanged, this, &MVC_View::slotOnTabWidgetClick);
    // slotGridModelsChanged rebuilds these tabs, and the slot runs during that as well: clearing
    // them takes the index to -1, and adding the first page takes it to 0. It must therefore cope
    // with a tab widget that is empty or only partly filled.
    connect(form_->tabWidgetViewData, &QTabWidget::currentChanged, this, &MVC_View::slotSelectionLeftCell);
    // The dock reports its visibility itself, so closing it by its own title bar reaches the slot
    // too, not only a change made through the view's button.
    connect(form_->dockWidget, &QDockWidget::visibilityChanged, this, &MVC_View::slotPropertiesViewVisibilityChanged);
    connect(form_->pushButtonCloseRecoveryDataViewer, &QPushButton::clicked, this, &MVC_View::slotHideMainRecoveredDataViewer);
    // Qt sends the text's change together with this one; the slot reads the text itself.
    connect(form_->comboBoxMainRecoveredDataViewerEncodings, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MVC_View::slotRecoveryDataViewerEncodingChanged);
}

} // namespace ModelViewController
