/*
 * Connects the controller, the view, the case model, the device manager and the workers for
 * acquisition, search, export and validation. ConnectSignals takes plain pointers to these ends
 * and sends the rows through one Wiring object, which logs a refused row and remembers it for the
 * return value. What a run or a search finds goes to the model, and the view listens to the
 * model's signals as well as to the workers' own. The ends must exist before the call, and a
 * second call would double the deliveries, since no row asks for a unique connection.
 */
#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/validate/CaseValidator.h"
#include "mvc/IView.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/ExportManager.h"

#include <QMetaMethod>

namespace ModelViewController {

namespace {

    // Makes the connections of the wiring by the members of their ends, which the compiler checks. A connection
    // that Qt refuses (an end that is missing) is logged with its ends, and the wiring answers false.
    class Wiring {
    public:
        // With the automatic type Qt decides at each emit: a direct call when the receiver lives
        // in the emitting thread, otherwise an event queued to the receiver's thread. A queued row
        // copies its arguments, so their types must be known to Qt's meta-type system.
        template <typename Sender, typename Signal, typename Receiver, typename Slot>
        void operator()(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot,
            Qt::ConnectionType type = Qt::AutoConnection)
        {
            if (QObject::connect(sender, signal, receiver, slot, type))
                return;
            // The class names are read from the objects, so a null end is logged as "null". The
            // signal's name comes from the member pointer alone and can be logged even when the
            // sender is null. The signature is a temporary that lives until PrintError has
            // returned.
            Tracer::PrintError("Connecting %s::%s to %s failed.", sender ? sender->metaObject()->className() : "null",
                QMetaMethod::fromSignal(signal).methodSignature().constData(),
                receiver ? receiver->metaObject()->className() : "null");
            // Nothing sets this back to true, so a later row that succeeds cannot hide the refused
            // one. The wiring goes on after it, and one run logs each row that Qt refused.
            connected_ = false;
        }

        bool Connected() const { return connected_; }

    private:
        bool connected_ = true;
    };

    // The plug-in's questions and the validator's corrupted-case message hold their thread until the view's dialog
    // has answered.
    constexpr Qt::ConnectionType Blocking = Qt::BlockingQueuedConnection;

} // namespace

// MVC_Controller_KRBOX has a ConnectSignals of its own that holds just its extra rows and counts
// on these being made too. A signal and slot pair added here must not be repeated there, or the
// slot runs twice for one emit.
bool MVC_Controller::ConnectSignals()
{
    using Devices = DeviceManager;
    using Runs = Acquisition::AcquisitionManager;
    using CaseModel = MVC_Model;
    using View = IView;
    using Self = MVC_Controller;
    using Searches = SearchManager;
    using Exporter = ExportManager;
    using Validation = Validator::CaseValidator;
    const Devices* devices = &deviceManager_;
    // The rows bind to the object the member holds now, not to the member. An object put there
    // later stays unconnected until it is wired, and Qt drops the rows of the old one when it is
    // destroyed.
    const Runs* acquisition = acquisitionManager_.get();
    const CaseModel* model = model_.get();
    const View* view = view_;
    const Searches* search = searchManager_.get();
    const Exporter* exporter = exportManager_;
    const Validation* validator = caseValidator_.get();

    Wiring wire;
    wire(devices, &Devices::signalAppearedDevice, view, &View::slotAppearedDevice);
    wire(devices, &Devices::signalDisappearedDevice, view, &View::slotDisappearedDevice);

    // The view hears of the run's end from the controller, once the case is sealed.
    wire(acquisition, &Runs::signalAcquisitionCompleted, this, &Self::slotAcquisitionFinished);
    wire(acquisition, &Runs::signalAcquisitionIsAboutToStart, this, &Self::slotAcquisitionIsAboutToStart);

    // These rows stand before the view's on purpose of order: Qt serves receivers in the order
    // they were connected. For signalFeatureAcquired, signalFeatureFailed and signalFeatureFound
    // the model is therefore served before the view when both live in the same thread.
    wire(acquisition, &Runs::signalFeatureAcquired, model, &CaseModel::slotNewFeatureAcquired);
    wire(acquisition, &Runs::signalFeatureFailed, model, &CaseModel::slotFeatureFailed);
    wire(acquisition, &Runs::signalFeatureFound, model, &CaseModel::slotFeatureFound);
    // The run's signalContentFeatureFound goes to the model alone. The view's slot of the same
    // name is connected to the model's signal instead, so it depends on the model to pass the news
    // on.
    wire(acquisition, &Runs::signalContentFeatureFound, model, &CaseModel::slotContentFeatureFound);
    wire(acquisition, &Runs::signalPropertiesAcquired, model, &CaseModel::slotPropertiesAcquired);
    wire(acquisition, &Runs::signalAddAcquisitionResult, model, &CaseModel::slotAddAcquisitionResult);

    // Second half of the run's end: signalAcquisitionCompleted enters the controller's
    // slotAcquisitionFinished, and the view's slot of the same name listens to this signal. A
    // direct row from the run to the view would bypass the sealing.
    wire(this, &Self::signalAcquisitionOutcome, view, &View::slotAcquisitionFinished);
    wire(acquisition, &Runs::signalUpdateElapsedTimeAcquisition, view, &View::slotUpdateElapsedTimeAcquisition);
    wire(acquisition, &Runs::signalFeatureAcquired, view, &View::slotNewFeatureAcquired);
    wire(acquisition, &Runs::signalContentFeatureAcquired, view, &View::slotContentFeatureAcquired);
    wire(acquisition, &Runs::signalFeatureFailed, view, &View::slotFeatureFailed);
    // The view's slotOnProgress is overloaded, and without qOverload the compiler could not tell
    // which one is meant. A run uses the form with a number and three strings, the search below
    // the one with a number alone.
    wire(acquisition, &Runs::signalOnProgress, view, qOverload<int, QString, QString, QString>(&View::slotOnProgress));
    wire(acquisition, &Runs::signalOnTotalProgress, view, &View::slotOnTotalProgress);
    wire(acquisition, &Runs::signalFeatureFound, view, &View::slotFeatureFound);
    wire(acquisition, &Runs::signalEnableCancel, view, &View::slotEnableCancel);
    wire(acquisition, &Runs::signalShowPreAcquisitionOptions, view, &View::slotShowPreAcquisitionOptionsDialog);
    wire(acquisition, &Runs::signalCaseIsEmpty, view, &View::slotOnCaseIsEmpty);
    // A blocking row must be emitted from a thread other than the view's: Qt deadlocks when the
    // receiver lives in the emitting thread. The view's thread must also keep handling events
    // while the run waits here, because the slot is delivered as one.
    wire(acquisition, &Runs::signalRequestPin, view, &View::slotRequestPin, Blocking);
    wire(acquisition, &Runs::signalRequestPuk, view, &View::slotRequestPuk, Blocking);
    wire(acquisition, &Runs::signalRequestPassword, view, &View::slotRequestPassword, Blocking);
    wire(acquisition, &Runs::signalShowMessageWithWait, view, &View::slotShowMessageWithWait, Blocking);
    wire(acquisition, &Runs::signalCheckFreeSpace, view, &View::slotCheckFreeSpace, Blocking);

    wire(view, &View::signalDeviceSelected, acquisition, &Runs::slotDeviceSelected);

    wire(model, &CaseModel::signalModelClosed, view, &View::slotModelClosed);
    wire(model, &CaseModel::signalContentFeatureFound, view, &View::slotContentFeatureFound);
    wire(model, &CaseModel::signalContentFeatureLoaded, view, &View::slotContentFeatureLoaded);
    wire(model, &CaseModel::signalModelOpened, view, &View::slotModelOpened);
    wire(model, &CaseModel::signalModelAboutToOpen, view, &View::slotModelAboutToOpen);
    wire(model, &CaseModel::signalCaseCreated, view, &View::slotCaseCreated);
    wire(model, &CaseModel::signalCaseOpened, view, &View::slotRenameMainTitle);
    wire(model, &CaseModel::signalGridModelsChanged, view, &View::slotGridModelsChanged);
    wire(model, &CaseModel::signalGraphicsModelsChanged, view, &View::slotGraphicsModelsChanged);
    wire(model, &CaseModel::signalGraphicsModelsBeginChanging, view, &View::slotGraphicsModelsBeginChanging);
    wire(model, &CaseModel::signalGraphicsModelsEndChanging, view, &View::slotGraphicsModelsEndChanging);
    wire(model, &CaseModel::signalMultimediaModelsChanged, view, &View::slotMultimediaModelsChanged);
    wire(model, &CaseModel::signalMultimediaModelsBeginChanging, view, &View::slotMultimediaModelsBeginChanging);
    wire(model, &CaseModel::signalMultimediaModelsEndChanging, view, &View::slotMultimediaModelsEndChanging);
    wire(model, &CaseModel::signalRecoveredDataModelsChanged, view, &View::slotRecoveredDataModelsChanged);
    wire(model, &CaseModel::signalRecoveredDataModelsBeginChanging, view, &View::slotRecoveredDataModelsBeginChanging);
    wire(model, &CaseModel::signalGoogleEarthDataModelsBeginChanging, view, &View::slotGoogleEarthDataModelsBeginChanging);
    wire(model, &CaseModel::signalRecoveryModelsEndChanging, view, &View::slotRecoveryModelsEndChanging);
    wire(model, &CaseModel::signalInternalInfoLoaded, view, &View::slotInternalInfoLoaded);
    wire(model, &CaseModel::signalExtendedViewDataChanged, view, &View::slotExtendedViewDataChanged);
    wire(model, &CaseModel::signalAfterCreateCase, view, &View::slotAfterCreateCase);
    wire(model, &CaseModel::signalCreateCaseProgress, view, &View::slotCreateCaseProgress);
    wire(model, &CaseModel::signalBookmarkAdded, view, &View::slotBookmarkAdded);
    wire(model, &CaseModel::signalBookmarksLoaded, view, &View::slotBookmarksLoaded);
    wire(model, &CaseModel::signalDeleteBookmarkView, view, &View::slotDeleteBookmarkView);
    wire(model, &CaseModel::signalAcquisitionResultLoaded, view, &View::slotAcquisitionDetailsLoaded);
    wire(model, &CaseModel::signalOnShowCaseInfo, view, &View::slotOnShowCaseInfo);
    wire(model, &CaseModel::signalPropertiesLoaded, view, &View::slotPropertiesLoaded);
    wire(model, &CaseModel::signalSearchItemFound, view, &View::slotSearchItemFound);
    wire(model, &CaseModel::signalCurrentGridChanged, view, &View::slotCurrentGridChanged);
    wire(model, &CaseModel::signalCurrentGraphicsChanged, view, &View::slotCurrentGraphicsChanged);
    wire(model, &CaseModel::signalCurrentMultimediaChanged, view, &View::slotCurrentMultimediaChanged);
    wire(model, &CaseModel::signalCurrentRecoveredDataChanged, view, &View::slotCurrentRecoveredDataChanged);
    wire(model, &CaseModel::signalExportGraphicsBegin, view, &View::slotExportGraphicsBegin);
    wire(model, &CaseModel::signalExportGraphicsProgress, view, &View::slotExportGraphicsProgress);
    wire(model, &CaseModel::signalExportMultimediasBegin, view, &View::slotExportMultimediasBegin);
    wire(model, &CaseModel::signalExportMultimediasProgress, view, &View::slotExportMultimediasProgress);
    wire(model, &CaseModel::signalExportRecoveredDataBegin, view, &View::slotExportRecoveredDataBegin);
    wire(model, &CaseModel::signalExportRecoveredDataProgress, view, &View::slotExportRecoveredDataProgress);
    // The same view slot also serves the validator, there with the blocking type. This row stays
    // automatic, so an emit from the view's own thread is a plain call rather than a deadlock.
    wire(model, &CaseModel::signalCaseCorrupted, view, &View::slotShowCaseCorrupted);
    wire(model, &CaseModel::signalShowMessage, view, &View::slotShowMessage);
    // Return path of the recovery viewer: the view asks with
    // signalGetBinaryStreamForRecoveryViewer, and the stream comes back through this signal
    // instead of as a return value.
    wire(model, &CaseModel::signalSendBinaryStreamForRecoveryViewer, view, &View::slotLoadFileToRecoveryDataViewer);
    wire(model, &CaseModel::signalSendBinaryDataStrimOnEncodingChanged, view, &View::slotChangeRecoveryDataViewerEncoding);
    wire(model, &CaseModel::signalGoogleEarthDataModelsChanged, view, &View::slotLoadKML);
    wire(model, &CaseModel::signalGraphicViewPageLoaded, view, &View::slotGraphicViewPageLoaded);

    wire(view, &View::signalContentFeatureSelected, model, &CaseModel::slotSetSelected);
    wire(view, &View::signalOnShowCaseInfo, model, &CaseModel::slotOnShowCaseInfo);
    wire(view, &View::signalCaseInfoChanged, model, &CaseModel::slotCaseInfoChanged);
    wire(view, &View::signalSearchResultCurrentIndexChanged, model, &CaseModel::slotSearchResultCurrentIndexChanged);
    wire(view, &View::signalBookmarkCurrentIndexChanged, model, &CaseModel::slotBookmarkCurrentIndexChanged);
    wire(view, &View::signalOnBookmarkEdit, model, &CaseModel::slotOnBookmarkEdit);
    wire(view, &View::signalDeleteBookmark, model, &CaseModel::slotDeleteBookmark);
    wire(view, &View::signalDeleteAllBookmarks, model, &CaseModel::slotDeleteAllBookmarks);
    wire(view, &View::signalAddGraphicsToBookmark, model, &CaseModel::slotAddGraphicsToBookmark);
    wire(view, &View::signalExportGraphicItem, model, &CaseModel::slotExportGraphicItem);
    wire(view, &View::signalExportAllGraphics, model, &CaseModel::slotExportAllGraphics);
    wire(view, &View::signalExportAllMultimedias, model, &CaseModel::slotExportAllMultimedias);
    wire(view, &View::signalExportAllRecoveredData, model, &CaseModel::slotExportAllRecoveredData);
    wire(view, &View::signalOpenFileWith, model, &CaseModel::slotOpenFileWith);
    wire(view, &View::signalOpenFileWithRecoveryDataVeiwer, model, &CaseModel::slotOpenFileWithRecoveryDataViewer);
    wire(view, &View::signalGetBinaryStreamForRecoveryViewer, model, &CaseModel::slotOnGetBinaryStreamForRecoveryViewer);
    // The receiving end is named as a signal too. Qt accepts a signal there and emits it in turn,
    // so the view's paging request can pass through the model to whoever listens to it.
    wire(view, &View::signalGraphicViewLoadNextPage, model, &CaseModel::signalLoadNextPage);
    wire(view, &View::signalGraphicViewLoadPrevPage, model, &CaseModel::signalLoadPrevPage);
    // This slot has two senders, the run and the view. A change of its parameters has to suit both
    // signals, or one of the rows no longer compiles.
    wire(view, &View::signalSaveAcquisitionResult, model, &CaseModel::slotAddAcquisitionResult);

    wire(view, &View::signalImportFrom, this, &Self::StartImport);
    wire(view, &View::signalPushButtonOpenCaseClicked, this, &Self::slotOpenFile);
    wire(view, &View::signalOptionsRestore, this, &Self::slotRestoreOptions);
    // The slot takes pluginLogs, serialLogs and then the folder. The first two are both bool, so a
    // signal that sent them in the other order would still compile and store each value under the
    // other's setting.
    wire(view, &View::signalOptionsChanged, this, &Self::slotSaveOptions);
    wire(view, &View::signalStartAcqusition, this, &Self::slotAcquisitionStarted);
    wire(view, &View::signalStartAcquisitionAllData, this, &Self::slotStartAcquisitionAllData);
    wire(view, &View::signalStartAcquisitionTextualData, this, &Self::slotStartAcquisitionTextualData);
    wire(view, &View::signalAcqusitionBeginAbort, this, &Self::slotAbortAcqusitionProcess);
    wire(view, &View::signalOnShowHidePropertiesAndPanel, this, &Self::slotShowHidePropertiesAndPanel);
    wire(view, &View::signalShowWelcomePage, this, &Self::slotShowWelcomePage);
    wire(view, &View::signalOnShowProperties, this, &Self::slotShowProperties);
    wire(view, &View::signalOnShowBookmarks, this, &Self::slotShowBookmarks);
    wire(view, &View::signalOnShowAcquisitionDetails, this, &Self::slotShowAcquisitionDetails);
    wire(view, &View::signalOnShowExtendedView, this, &Self::slotShowExtendedView);
    wire(view, &View::signalOnShowSearchResult, this, &Self::slotShowSearchResult);
    // This is the view's signalOnClose. The controller has a signal of the same name, emitted for
    // a repeated close and after the export to Korvath, and that one is not connected here.
    wire(view, &View::signalOnClose, this, &Self::slotOnClose);
    wire(view, &View::signalStartSearch, this, &Self::slotOnStartSearch);
    wire(view, &View::signalStartSearchWordList, this, &Self::slotOnStartSearchWordList);
    wire(view, &View::signalStopSearch, this, &Self::slotOnStopSearch);
    wire(view, &View::signalOnSaveAs, this, &Self::slotSaveCase);
    wire(view, &View::signalOnExport, this, &Self::slotOnExport);
    wire(view, &View::signalOnValidate, this, &Self::slotOnValidate);
    wire(view, &View::signalCheckUpdates, this, &Self::slotStartUpdate);
    // The derived KRBOX controller relies on this row as well, so removing it would cut off the
    // Korvath request there too.
    wire(view, &View::signalExportCaseToKorvath, this, &Self::slotOnExportToKorvath);

    wire(this, &Self::signalBeforeCreateCase, view, &View::slotBeforeCreateCase);
    wire(this, &Self::signalSetupOptions, view, &View::slotRestoreOptions);
    wire(this, &Self::signalAcquisitionDataStarted, view, &View::slotAcquisitionDataStarted);
    wire(this, &Self::signalAcquisitionStarted, view, &View::slotAcquisitionStarted);
    wire(this, &Self::signalOnAbortAcqusition, view, &View::slotAcqusitionEndAbort);
    // The seven rows from here to signalSetupSearchResult mirror the view's seven show requests
    // above, in the same order. A new pane that follows this pattern needs a row in both groups.
    wire(this, &Self::signalSetupPropertiesAndPanel, view, &View::slotViewHidePropertiesAndPanel);
    wire(this, &Self::signalSetupShowWelcome, view, &View::slotViewShowWelcome);
    wire(this, &Self::signalSetupProperties, view, &View::slotViewProperties);
    wire(this, &Self::signalSetupBookmarks, view, &View::slotViewBookmarks);
    wire(this, &Self::signalSetupAcquisitionDetails, view, &View::slotViewAcquisitionDetails);
    wire(this, &Self::signalSetupExtendedView, view, &View::slotViewExtendedView);
    wire(this, &Self::signalSetupSearchResult, view, &View::slotViewSearchResult);
    wire(this, &Self::signalShowExportError, view, &View::slotShowExportError);
    wire(this, &Self::signalShowMessage, view, &View::slotShowMessage);
    wire(this, &Self::signalOnValidateShowDialog, view, &View::slotShowValidationDialog);
    wire(this, &Self::signalStartingAcquisitionFailed, view, &View::slotStartingAcquisitionFailed);

    // Hits reach the view by way of the model's signalSearchItemFound, while the end of the search
    // goes to the view directly. If the model lived in another thread than the view, the end could
    // overtake the last hits.
    wire(search, &Searches::signalItemFound, model, &CaseModel::slotSearchItemFound);
    wire(search, &Searches::signalFinished, view, &View::slotSearchFinished);
    wire(search, &Searches::signalAborted, view, &View::slotSearchAborted);
    // Damage found by a search goes to the controller, unlike the other ends of a search, which
    // the view gets directly.
    wire(search, &Searches::signalCaseDamaged, this, &Self::slotSearchCaseDamaged);
    wire(search, &Searches::signalOnProgress, view, qOverload<int>(&View::slotOnProgress));

    // The slot runs in the thread the exporter object lives in. For a QThread that is by default
    // the thread that created it, not the one it runs, so state shared with run() is touched from
    // two threads.
    wire(view, &View::signalOnAbortExport, exporter, &Exporter::slotOnAbortExport);
    wire(exporter, &Exporter::signalOnProgressExport, view, &View::slotOnProgressExport);
    // The exporter is itself a QThread, and finished comes once run() has returned, for whatever
    // reason. The signal carries no result, so slotShowStatus cannot learn from it whether the
    // export was completed or aborted.
    wire(exporter, &QThread::finished, view, &View::slotShowStatus);

    wire(validator, &Validation::signalBadHash, view, &View::slotShowBadValidateResult);
    wire(validator, &Validation::signalGoodHash, view, &View::slotShowGoodValidateResult);
    // While the validator waits here, the view's thread must not simply join it, or each would
    // wait for the other. That is why the close calls StopCaseWorkers before it comes to
    // WaitForEnd.
    wire(validator, &Validation::signalCaseCorrupted, view, &View::slotShowCaseCorrupted, Blocking);
    wire(validator, &Validation::signalSetProgress, view, &View::slotOnSetProgress);
    // This goes straight to the model and not through CloseEvent, so the question about saving is
    // not asked on this way.
    wire(validator, &Validation::signalCloseCaseWithoutSave, model, &CaseModel::slotModelClosed);
    wire(view, &View::signalOnCancelValidate, validator, &Validation::slotOnCancelValidate);

    // False means that at least one row was refused. The rows that succeeded stay connected,
    // because the connections do not depend on the local Wiring object and nothing is undone here.
    return wire.Connected();
}

} // namespace ModelViewController
