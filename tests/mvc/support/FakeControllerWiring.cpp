/*
 * Joins a view to the fake controller and to the objects the controller owns the wiring for:
 * devices, acquisition, model, search, exporter and validator. Signals that only report something
 * run straight from their source to the view, and most of the view's edits of case data run
 * straight to the model. Commands go to the controller, which answers with signals of its own.
 * Calls that need an answer from the view use a blocking connection, so they depend on which
 * thread emits them.
 */
#include "tests/mvc/support/FakeController.h"

#include "model/DatabaseModel.h"
#include "mvc/IView.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"

// The connections are made without Qt::UniqueConnection, so a second call with the same view would
// deliver each signal twice. Qt drops a connection when either end is destroyed, which is why
// nothing is stored for a later disconnect. Signals and slots are named by member pointers, so a
// renamed or changed one fails to compile instead of failing silently at run time.
void FakeController::ConnectView(ModelViewController::IView& view)
{
    using View = ModelViewController::IView;
    using Acquisition = FakeAcquisitionManager;
    using Model = FakeCaseModel;
    using Controller = FakeController;
    // The worker waits on these until the view has written its answer.
    const auto blocking = Qt::BlockingQueuedConnection;

    // No connection type is given here, so Qt chooses at each emission: a direct call when the
    // emitting thread is the view's own, otherwise an event queued to the view's thread. The
    // connections below without a type work the same way.
    connect(&devices, &FakeDeviceManager::signalAppearedDevice, &view, &View::slotAppearedDevice);
    connect(&devices, &FakeDeviceManager::signalDisappearedDevice, &view, &View::slotDisappearedDevice);

    // Completion is the one acquisition signal here that passes through the controller. Naming
    // this as the context object makes the lambda run in the controller's thread and ends the
    // connection with the controller, so the captured pointer cannot outlive it.
    connect(&acquisition, &Acquisition::signalAcquisitionCompleted, this,
        [this](PluginManager::Status status, QString result, QString action, QString advice, QString elapsedTime) {
            // The braces build the signal's single argument from six values. The manager's signal
            // supplies five of them, and the last text is passed as an empty QString. The view
            // receives the result through the signalAcquisitionOutcome connection further down.
            emit signalAcquisitionOutcome({ status, result, action, advice, elapsedTime, QString() });
        });
    connect(&acquisition, &Acquisition::signalUpdateElapsedTimeAcquisition, &view, &View::slotUpdateElapsedTimeAcquisition);
    connect(&acquisition, &Acquisition::signalFeatureAcquired, &view, &View::slotNewFeatureAcquired);
    connect(&acquisition, &Acquisition::signalContentFeatureAcquired, &view, &View::slotContentFeatureAcquired);
    connect(&acquisition, &Acquisition::signalFeatureFailed, &view, &View::slotFeatureFailed);
    // The view has more than one slotOnProgress, so its bare address would be ambiguous and would
    // not compile. This picks the overload with a number and three texts; the search manager's
    // progress uses the one that takes only the number.
    connect(
        &acquisition, &Acquisition::signalOnProgress, &view, qOverload<int, QString, QString, QString>(&View::slotOnProgress));
    connect(&acquisition, &Acquisition::signalOnTotalProgress, &view, &View::slotOnTotalProgress);
    connect(&acquisition, &Acquisition::signalFeatureFound, &view, &View::slotFeatureFound);
    connect(&acquisition, &Acquisition::signalEnableCancel, &view, &View::slotEnableCancel);
    connect(&acquisition, &Acquisition::signalShowPreAcquisitionOptions, &view, &View::slotShowPreAcquisitionOptionsDialog);
    connect(&acquisition, &Acquisition::signalCaseIsEmpty, &view, &View::slotOnCaseIsEmpty);
    // A blocking queued connection deadlocks when the emitter runs in the receiver's own thread.
    // These five signals must therefore come from another thread, while the view's thread is
    // processing events. With a plain queued connection the emitter would go on before the slot
    // had run.
    connect(&acquisition, &Acquisition::signalRequestPin, &view, &View::slotRequestPin, blocking);
    connect(&acquisition, &Acquisition::signalRequestPuk, &view, &View::slotRequestPuk, blocking);
    connect(&acquisition, &Acquisition::signalRequestPassword, &view, &View::slotRequestPassword, blocking);
    connect(&acquisition, &Acquisition::signalShowMessageWithWait, &view, &View::slotShowMessageWithWait, blocking);
    connect(&acquisition, &Acquisition::signalCheckFreeSpace, &view, &View::slotCheckFreeSpace, blocking);
    // The one connection from the view to the acquisition manager: the selected device reaches it
    // without passing through the controller.
    connect(&view, &View::signalDeviceSelected, &acquisition, &Acquisition::slotDeviceSelected);

    // The model reports to the view directly, so the controller has no chance to filter or delay
    // these signals. When the model emits in the view's thread, the slot has finished before the
    // emission returns, and the view sees changes in the order in which the model emits them.
    connect(&model, &Model::signalModelClosed, &view, &View::slotModelClosed);
    connect(&model, &Model::signalContentFeatureFound, &view, &View::slotContentFeatureFound);
    connect(&model, &Model::signalContentFeatureLoaded, &view, &View::slotContentFeatureLoaded);
    connect(&model, &Model::signalModelOpened, &view, &View::slotModelOpened);
    connect(&model, &Model::signalModelAboutToOpen, &view, &View::slotModelAboutToOpen);
    connect(&model, &Model::signalCaseCreated, &view, &View::slotCaseCreated);
    // Opening reaches the view by two routes: signalModelOpened goes to the slot of the same name,
    // while signalCaseOpened goes to the slot that renames the main title.
    connect(&model, &Model::signalCaseOpened, &view, &View::slotRenameMainTitle);
    connect(&model, &Model::signalGridModelsChanged, &view, &View::slotGridModelsChanged);
    connect(&model, &Model::signalGraphicsModelsChanged, &view, &View::slotGraphicsModelsChanged);
    connect(&model, &Model::signalGraphicsModelsBeginChanging, &view, &View::slotGraphicsModelsBeginChanging);
    connect(&model, &Model::signalGraphicsModelsEndChanging, &view, &View::slotGraphicsModelsEndChanging);
    connect(&model, &Model::signalMultimediaModelsChanged, &view, &View::slotMultimediaModelsChanged);
    connect(&model, &Model::signalMultimediaModelsBeginChanging, &view, &View::slotMultimediaModelsBeginChanging);
    connect(&model, &Model::signalMultimediaModelsEndChanging, &view, &View::slotMultimediaModelsEndChanging);
    // Recovered data and Google Earth data each have a begin connection of their own, but this
    // list has a single end connection for recovery models. Graphics and multimedia have one begin
    // and one end each.
    connect(&model, &Model::signalRecoveredDataModelsChanged, &view, &View::slotRecoveredDataModelsChanged);
    connect(&model, &Model::signalRecoveredDataModelsBeginChanging, &view, &View::slotRecoveredDataModelsBeginChanging);
    connect(&model, &Model::signalGoogleEarthDataModelsBeginChanging, &view, &View::slotGoogleEarthDataModelsBeginChanging);
    connect(&model, &Model::signalRecoveryModelsEndChanging, &view, &View::slotRecoveryModelsEndChanging);
    connect(&model, &Model::signalInternalInfoLoaded, &view, &View::slotInternalInfoLoaded);
    connect(&model, &Model::signalExtendedViewDataChanged, &view, &View::slotExtendedViewDataChanged);
    connect(&model, &Model::signalAfterCreateCase, &view, &View::slotAfterCreateCase);
    connect(&model, &Model::signalCreateCaseProgress, &view, &View::slotCreateCaseProgress);
    connect(&model, &Model::signalBookmarkAdded, &view, &View::slotBookmarkAdded);
    connect(&model, &Model::signalBookmarksLoaded, &view, &View::slotBookmarksLoaded);
    connect(&model, &Model::signalDeleteBookmarkView, &view, &View::slotDeleteBookmarkView);
    // The names differ on the two sides here: the model's acquisition result arrives in the view's
    // acquisition details slot.
    connect(&model, &Model::signalAcquisitionResultLoaded, &view, &View::slotAcquisitionDetailsLoaded);
    connect(&model, &Model::signalOnShowCaseInfo, &view, &View::slotOnShowCaseInfo);
    connect(&model, &Model::signalPropertiesLoaded, &view, &View::slotPropertiesLoaded);
    connect(&model, &Model::signalSearchItemFound, &view, &View::slotSearchItemFound);
    connect(&model, &Model::signalCurrentGridChanged, &view, &View::slotCurrentGridChanged);
    connect(&model, &Model::signalCurrentGraphicsChanged, &view, &View::slotCurrentGraphicsChanged);
    connect(&model, &Model::signalCurrentMultimediaChanged, &view, &View::slotCurrentMultimediaChanged);
    connect(&model, &Model::signalCurrentRecoveredDataChanged, &view, &View::slotCurrentRecoveredDataChanged);
    connect(&model, &Model::signalExportGraphicsBegin, &view, &View::slotExportGraphicsBegin);
    connect(&model, &Model::signalExportGraphicsProgress, &view, &View::slotExportGraphicsProgress);
    connect(&model, &Model::signalExportMultimediasBegin, &view, &View::slotExportMultimediasBegin);
    connect(&model, &Model::signalExportMultimediasProgress, &view, &View::slotExportMultimediasProgress);
    connect(&model, &Model::signalExportRecoveredDataBegin, &view, &View::slotExportRecoveredDataBegin);
    connect(&model, &Model::signalExportRecoveredDataProgress, &view, &View::slotExportRecoveredDataProgress);
    // The validator's signal of the same name leads to this slot too, but through a blocking
    // connection. This one lets Qt choose, so the model may emit it from the view's own thread
    // without a deadlock.
    connect(&model, &Model::signalCaseCorrupted, &view, &View::slotShowCaseCorrupted);
    // The view's slotShowMessage serves two senders, the model here and the controller below, so a
    // change of its parameters has to suit both signals.
    connect(&model, &Model::signalShowMessage, &view, &View::slotShowMessage);
    connect(&model, &Model::signalSendBinaryStreamForRecoveryViewer, &view, &View::slotLoadFileToRecoveryDataViewer);
    connect(&model, &Model::signalSendBinaryDataStrimOnEncodingChanged, &view, &View::slotChangeRecoveryDataViewerEncoding);
    // The changed signal for Google Earth data leads to the slot that loads KML, not to a slot
    // named after the signal as for the graphics and multimedia models.
    connect(&model, &Model::signalGoogleEarthDataModelsChanged, &view, &View::slotLoadKML);
    connect(&model, &Model::signalGraphicViewPageLoaded, &view, &View::slotGraphicViewPageLoaded);

    // From here the direction turns: the view's selections, bookmark edits, exports and file
    // openings go to the model without the controller.
    connect(&view, &View::signalContentFeatureSelected, &model, &Model::slotSetSelected);
    connect(&view, &View::signalOnShowCaseInfo, &model, &Model::slotOnShowCaseInfo);
    connect(&view, &View::signalCaseInfoChanged, &model, &Model::slotCaseInfoChanged);
    connect(&view, &View::signalSearchResultCurrentIndexChanged, &model, &Model::slotSearchResultCurrentIndexChanged);
    connect(&view, &View::signalBookmarkCurrentIndexChanged, &model, &Model::slotBookmarkCurrentIndexChanged);
    connect(&view, &View::signalOnBookmarkEdit, &model, &Model::slotOnBookmarkEdit);
    connect(&view, &View::signalDeleteBookmark, &model, &Model::slotDeleteBookmark);
    connect(&view, &View::signalDeleteAllBookmarks, &model, &Model::slotDeleteAllBookmarks);
    connect(&view, &View::signalAddGraphicsToBookmark, &model, &Model::slotAddGraphicsToBookmark);
    connect(&view, &View::signalExportGraphicItem, &model, &Model::slotExportGraphicItem);
    connect(&view, &View::signalExportAllGraphics, &model, &Model::slotExportAllGraphics);
    connect(&view, &View::signalExportAllMultimedias, &model, &Model::slotExportAllMultimedias);
    connect(&view, &View::signalExportAllRecoveredData, &model, &Model::slotExportAllRecoveredData);
    connect(&view, &View::signalOpenFileWith, &model, &Model::slotOpenFileWith);
    connect(&view, &View::signalOpenFileWithRecoveryDataVeiwer, &model, &Model::slotOpenFileWithRecoveryDataViewer);
    connect(&view, &View::signalGetBinaryStreamForRecoveryViewer, &model, &Model::slotOnGetBinaryStreamForRecoveryViewer);
    // Both paging connections join a signal to a signal. The model runs no slot of its own: it
    // emits its signal again for whoever is connected to it, so a page turn has an effect only
    // through those receivers.
    connect(&view, &View::signalGraphicViewLoadNextPage, &model, &Model::signalLoadNextPage);
    connect(&view, &View::signalGraphicViewLoadPrevPage, &model, &Model::signalLoadPrevPage);

    // The view's commands to the controller. The member pointer syntax accepts an ordinary member
    // function as receiver, so a name without the slot prefix, such as StartImport, needs no
    // special treatment.
    connect(&view, &View::signalImportFrom, this, &Controller::StartImport);
    connect(&view, &View::signalPushButtonOpenCaseClicked, this, &Controller::slotOpenFile);
    // Controller and view both have a slotRestoreOptions. The view's request goes to the
    // controller's slot here, and the controller's signalSetupOptions leads to the view's slot
    // below, so mind the class in front of the name.
    connect(&view, &View::signalOptionsRestore, this, &Controller::slotRestoreOptions);
    connect(&view, &View::signalOptionsChanged, this, &Controller::slotSaveOptions);
    // This is the view's request to start, although the receiving slot is called
    // slotAcquisitionStarted. The report in the other direction is the controller's
    // signalAcquisitionStarted, connected below to a view slot of that same name.
    connect(&view, &View::signalStartAcqusition, this, &Controller::slotAcquisitionStarted);
    connect(&view, &View::signalStartAcquisitionAllData, this, &Controller::slotStartAcquisitionAllData);
    connect(&view, &View::signalStartAcquisitionTextualData, this, &Controller::slotStartAcquisitionTextualData);
    // Aborting takes two connections: the view announces the beginning here, and the controller's
    // signalOnAbortAcqusition brings the view to slotAcqusitionEndAbort.
    connect(&view, &View::signalAcqusitionBeginAbort, this, &Controller::slotAbortAcqusitionProcess);
    connect(&view, &View::signalOnShowHidePropertiesAndPanel, this, &Controller::slotShowHidePropertiesAndPanel);
    connect(&view, &View::signalShowWelcomePage, this, &Controller::slotShowWelcomePage);
    connect(&view, &View::signalOnShowProperties, this, &Controller::slotShowProperties);
    connect(&view, &View::signalOnShowBookmarks, this, &Controller::slotShowBookmarks);
    connect(&view, &View::signalOnShowAcquisitionDetails, this, &Controller::slotShowAcquisitionDetails);
    connect(&view, &View::signalOnShowExtendedView, this, &Controller::slotShowExtendedView);
    connect(&view, &View::signalOnShowSearchResult, this, &Controller::slotShowSearchResult);
    connect(&view, &View::signalOnClose, this, &Controller::slotOnClose);
    connect(&view, &View::signalStartSearch, this, &Controller::slotOnStartSearch);
    connect(&view, &View::signalStartSearchWordList, this, &Controller::slotOnStartSearchWordList);
    connect(&view, &View::signalStopSearch, this, &Controller::slotOnStopSearch);
    connect(&view, &View::signalOnSaveAs, this, &Controller::slotSaveCase);
    connect(&view, &View::signalOnExport, this, &Controller::slotOnExport);
    connect(&view, &View::signalOnValidate, this, &Controller::slotOnValidate);
    connect(&view, &View::signalCheckUpdates, this, &Controller::slotStartUpdate);
    connect(&view, &View::signalExportCaseToKorvath, this, &Controller::slotOnExportToKorvath);

    // The last leg of the acquisition result: manager, lambda, controller signal, view. An outcome
    // that the controller emits by itself takes this way too, and can then fill the field that the
    // lambda leaves empty.
    connect(this, &Controller::signalAcquisitionOutcome, &view, &View::slotAcquisitionFinished);
    connect(this, &Controller::signalBeforeCreateCase, &view, &View::slotBeforeCreateCase);
    connect(this, &Controller::signalSetupOptions, &view, &View::slotRestoreOptions);
    connect(this, &Controller::signalAcquisitionDataStarted, &view, &View::slotAcquisitionDataStarted);
    connect(this, &Controller::signalAcquisitionStarted, &view, &View::slotAcquisitionStarted);
    connect(this, &Controller::signalOnAbortAcqusition, &view, &View::slotAcqusitionEndAbort);
    connect(this, &Controller::signalSetupPropertiesAndPanel, &view, &View::slotViewHidePropertiesAndPanel);
    connect(this, &Controller::signalSetupShowWelcome, &view, &View::slotViewShowWelcome);
    connect(this, &Controller::signalSetupProperties, &view, &View::slotViewProperties);
    connect(this, &Controller::signalSetupBookmarks, &view, &View::slotViewBookmarks);
    connect(this, &Controller::signalSetupAcquisitionDetails, &view, &View::slotViewAcquisitionDetails);
    connect(this, &Controller::signalSetupExtendedView, &view, &View::slotViewExtendedView);
    connect(this, &Controller::signalSetupSearchResult, &view, &View::slotViewSearchResult);
    connect(this, &Controller::signalShowExportError, &view, &View::slotShowExportError);
    connect(this, &Controller::signalShowMessage, &view, &View::slotShowMessage);
    connect(this, &Controller::signalOnValidateShowDialog, &view, &View::slotShowValidationDialog);
    connect(this, &Controller::signalStartingAcquisitionFailed, &view, &View::slotStartingAcquisitionFailed);

    // Finishing and aborting arrive in separate view slots, so the view can tell a search that ran
    // through from one that was stopped.
    connect(&search, &FakeSearchManager::signalFinished, &view, &View::slotSearchFinished);
    connect(&search, &FakeSearchManager::signalAborted, &view, &View::slotSearchAborted);
    connect(&search, &FakeSearchManager::signalOnProgress, &view, qOverload<int>(&View::slotOnProgress));

    // The exporter is a QThread, and a QThread object belongs to the thread it was created in
    // unless it is moved. This slot therefore runs there, not in the thread that the object
    // manages.
    connect(&view, &View::signalOnAbortExport, &exporter, &FakeExportManager::slotOnAbortExport);
    connect(&exporter, &FakeExportManager::signalOnProgressExport, &view, &View::slotOnProgressExport);
    // QThread's own signal, emitted when the thread's run is over. It does not tell an aborted
    // export from a completed one.
    connect(&exporter, &QThread::finished, &view, &View::slotShowStatus);

    connect(&validator, &FakeCaseValidator::signalBadHash, &view, &View::slotShowBadValidateResult);
    connect(&validator, &FakeCaseValidator::signalGoodHash, &view, &View::slotShowGoodValidateResult);
    // The validator stops here until the view's slot has returned, so it must emit this from a
    // thread other than the view's. Its hash results and progress need no answer and do not hold
    // it up.
    connect(&validator, &FakeCaseValidator::signalCaseCorrupted, &view, &View::slotShowCaseCorrupted, blocking);
    connect(&validator, &FakeCaseValidator::signalSetProgress, &view, &View::slotOnSetProgress);
    connect(&view, &View::signalOnCancelValidate, &validator, &FakeCaseValidator::slotOnCancelValidate);
}
