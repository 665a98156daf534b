#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/validate/CaseValidator.h"
#include "mvc/IView.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/ExportManager.h"

namespace ModelViewController {

namespace {

    // One connection of the wiring, made by its signatures as the ends spell them: a name that differs on either
    // side shows as a failed connection, not as a build error.
    struct Wire {
        const QObject* sender;
        const char* signal;
        const QObject* receiver;
        const char* method;
        Qt::ConnectionType type = Qt::AutoConnection;
    };

    bool Connect(const Wire& wire)
    {
        if (QObject::connect(wire.sender, wire.signal, wire.receiver, wire.method, wire.type))
            return true;
        // SIGNAL and SLOT put a code digit before the signature.
        Tracer::PrintError("Connecting %s::%s to %s::%s failed.", wire.sender ? wire.sender->metaObject()->className() : "null",
            wire.signal + 1, wire.receiver ? wire.receiver->metaObject()->className() : "null", wire.method + 1);
        return false;
    }

    // The plug-in's questions and the validator's corrupted-case message hold their thread until the view's dialog
    // has answered.
    constexpr Qt::ConnectionType Blocking = Qt::BlockingQueuedConnection;

} // namespace

bool MVC_Controller::ConnectSignals()
{
    const QObject* devices = &deviceManager_;
    const QObject* acquisition = acquisitionManager_.get();
    const QObject* model = model_.get();
    const QObject* view = view_;
    const QObject* search = searchManager_.get();
    const QObject* exporter = exportManager_;
    const QObject* validator = caseValidator_.get();

    const Wire wires[] = {
        { devices, SIGNAL(signalAppearedDevice(Autodetect::DeviceInfo)), view, SLOT(slotAppearedDevice(Autodetect::DeviceInfo)) },
        { devices, SIGNAL(signalDisappearedDevice(Autodetect::DeviceInfo)), view,
            SLOT(slotDisappearedDevice(Autodetect::DeviceInfo)) },

        // The view hears of the run's end from the controller, once the case is sealed.
        { acquisition, SIGNAL(signalAcquisitionCompleted(PluginManager::Status, QString, QString, QString, QString)), this,
            SLOT(slotAcquisitionFinished(PluginManager::Status, QString, QString, QString, QString)) },
        { acquisition, SIGNAL(signalAcquisitionIsAboutToStart(int)), this, SLOT(slotAcquisitionIsAboutToStart(int)) },

        { acquisition, SIGNAL(signalFeatureAcquired(int)), model, SLOT(slotNewFeatureAcquired(int)) },
        { acquisition, SIGNAL(signalFeatureFailed(int)), model, SLOT(slotFeatureFailed(int)) },
        { acquisition, SIGNAL(signalFeatureFound(QString)), model, SLOT(slotFeatureFound(QString)) },
        { acquisition, SIGNAL(signalContentFeatureFound(int)), model, SLOT(slotContentFeatureFound(int)) },
        { acquisition, SIGNAL(signalPropertiesAcquired()), model, SLOT(slotPropertiesAcquired()) },
        { acquisition, SIGNAL(signalAddAcquisitionResult(Model::AcquisitionResult&)), model,
            SLOT(slotAddAcquisitionResult(Model::AcquisitionResult&)) },

        { this, SIGNAL(signalAcquisitionOutcome(ModelViewController::AcquisitionOutcome)), view,
            SLOT(slotAcquisitionFinished(ModelViewController::AcquisitionOutcome)) },
        { acquisition, SIGNAL(signalUpdateElapsedTimeAcquisition(QTime)), view, SLOT(slotUpdateElapsedTimeAcquisition(QTime)) },
        { acquisition, SIGNAL(signalFeatureAcquired(int)), view, SLOT(slotNewFeatureAcquired(int)) },
        { acquisition, SIGNAL(signalContentFeatureAcquired(int)), view, SLOT(slotContentFeatureAcquired(int)) },
        { acquisition, SIGNAL(signalFeatureFailed(int)), view, SLOT(slotFeatureFailed(int)) },
        { acquisition, SIGNAL(signalOnProgress(int, QString, QString, QString)), view,
            SLOT(slotOnProgress(int, QString, QString, QString)) },
        { acquisition, SIGNAL(signalOnTotalProgress(int)), view, SLOT(slotOnTotalProgress(int)) },
        { acquisition, SIGNAL(signalFeatureFound(QString)), view, SLOT(slotFeatureFound(QString)) },
        { acquisition, SIGNAL(signalEnableCancel(bool)), view, SLOT(slotEnableCancel(bool)) },
        { acquisition,
            SIGNAL(signalShowPreAcquisitionOptions(QString, QString, PluginManager::PreAcquisitionQuestion*, uint, bool*)), view,
            SLOT(slotShowPreAcquisitionOptionsDialog(QString, QString, PluginManager::PreAcquisitionQuestion*, uint, bool*)) },
        { acquisition, SIGNAL(signalCaseIsEmpty()), view, SLOT(slotOnCaseIsEmpty()) },
        { acquisition, SIGNAL(signalRequestPin(int*, int, QString*)), view, SLOT(slotRequestPin(int*, int, QString*)), Blocking },
        { acquisition, SIGNAL(signalRequestPuk(int*, int, QString*, QString*)), view,
            SLOT(slotRequestPuk(int*, int, QString*, QString*)), Blocking },
        { acquisition, SIGNAL(signalRequestPassword(int*, QString, QString*, uint)), view,
            SLOT(slotRequestPassword(int*, QString, QString*, uint)), Blocking },
        { acquisition, SIGNAL(signalShowMessageWithWait(QString, QString, bool)), view,
            SLOT(slotShowMessageWithWait(QString, QString, bool)), Blocking },
        { acquisition, SIGNAL(signalCheckFreeSpace(qint64, QString, int&)), view, SLOT(slotCheckFreeSpace(qint64, QString, int&)),
            Blocking },

        { view, SIGNAL(signalDeviceSelected(Autodetect::DeviceInfo)), acquisition,
            SLOT(slotDeviceSelected(Autodetect::DeviceInfo)) },

        { model, SIGNAL(signalModelClosed()), view, SLOT(slotModelClosed()) },
        { model, SIGNAL(signalContentFeatureFound(int)), view, SLOT(slotContentFeatureFound(int)) },
        { model, SIGNAL(signalContentFeatureLoaded(int)), view, SLOT(slotContentFeatureLoaded(int)) },
        { model, SIGNAL(signalModelOpened(Model::DatabaseModel*)), view, SLOT(slotModelOpened(Model::DatabaseModel*)) },
        { model, SIGNAL(signalModelAboutToOpen()), view, SLOT(slotModelAboutToOpen()) },
        { model, SIGNAL(signalCaseCreated(QString)), view, SLOT(slotCaseCreated(QString)) },
        { model, SIGNAL(signalCaseOpened(QString)), view, SLOT(slotRenameMainTitle(QString)) },
        { model, SIGNAL(signalGridModelsChanged(QVector<ModelViewController::GridModel>)), view,
            SLOT(slotGridModelsChanged(QVector<ModelViewController::GridModel>)) },
        { model, SIGNAL(signalGraphicsModelsChanged(int, int, int, QPixmap, QString, int)), view,
            SLOT(slotGraphicsModelsChanged(int, int, int, QPixmap, QString, int)) },
        { model, SIGNAL(signalGraphicsModelsBeginChanging(int)), view, SLOT(slotGraphicsModelsBeginChanging(int)) },
        { model, SIGNAL(signalGraphicsModelsEndChanging()), view, SLOT(slotGraphicsModelsEndChanging()) },
        { model, SIGNAL(signalMultimediaModelsChanged(int, int, int, QPixmap, QString, int)), view,
            SLOT(slotMultimediaModelsChanged(int, int, int, QPixmap, QString, int)) },
        { model, SIGNAL(signalMultimediaModelsBeginChanging(int)), view, SLOT(slotMultimediaModelsBeginChanging(int)) },
        { model, SIGNAL(signalMultimediaModelsEndChanging()), view, SLOT(slotMultimediaModelsEndChanging()) },
        { model, SIGNAL(signalRecoveredDataModelsChanged(int, int, int, QPixmap, QString, int)), view,
            SLOT(slotRecoveredDataModelsChanged(int, int, int, QPixmap, QString, int)) },
        { model, SIGNAL(signalRecoveredDataModelsBeginChanging(int)), view, SLOT(slotRecoveredDataModelsBeginChanging(int)) },
        { model, SIGNAL(signalGoogleEarthDataModelsBeginChanging(int)), view, SLOT(slotGoogleEarthDataModelsBeginChanging(int)) },
        { model, SIGNAL(signalRecoveryModelsEndChanging()), view, SLOT(slotRecoveryModelsEndChanging()) },
        { model, SIGNAL(signalInternalInfoLoaded(PluginManager::InternalInfo)), view,
            SLOT(slotInternalInfoLoaded(PluginManager::InternalInfo)) },
        { model, SIGNAL(signalExtendedViewDataChanged(QByteArray, int)), view,
            SLOT(slotExtendedViewDataChanged(QByteArray, int)) },
        { model, SIGNAL(signalAfterCreateCase()), view, SLOT(slotAfterCreateCase()) },
        { model, SIGNAL(signalCreateCaseProgress(int, QString)), view, SLOT(slotCreateCaseProgress(int, QString)) },
        { model, SIGNAL(signalBookmarkAdded(Model::BookmarkData)), view, SLOT(slotBookmarkAdded(Model::BookmarkData)) },
        { model, SIGNAL(signalBookmarksLoaded(QVector<Model::BookmarkData>)), view,
            SLOT(slotBookmarksLoaded(QVector<Model::BookmarkData>)) },
        { model, SIGNAL(signalDeleteBookmarkView(QVector<int>)), view, SLOT(slotDeleteBookmarkView(QVector<int>)) },
        { model, SIGNAL(signalAcquisitionResultLoaded(Model::AcquisitionResult)), view,
            SLOT(slotAcquisitionDetailsLoaded(Model::AcquisitionResult)) },
        { model, SIGNAL(signalOnShowCaseInfo(Model::CaseInfo, QHash<QString, int>)), view,
            SLOT(slotOnShowCaseInfo(Model::CaseInfo, QHash<QString, int>)) },
        { model, SIGNAL(signalPropertiesLoaded(QList<QHash<QString, QString>>)), view,
            SLOT(slotPropertiesLoaded(QList<QHash<QString, QString>>)) },
        { model, SIGNAL(signalSearchItemFound(Model::SearchResult, int)), view,
            SLOT(slotSearchItemFound(Model::SearchResult, int)) },
        { model, SIGNAL(signalCurrentGridChanged(int, int, int, int)), view, SLOT(slotCurrentGridChanged(int, int, int, int)) },
        { model, SIGNAL(signalCurrentGraphicsChanged(int, int)), view, SLOT(slotCurrentGraphicsChanged(int, int)) },
        { model, SIGNAL(signalCurrentMultimediaChanged(int, int)), view, SLOT(slotCurrentMultimediaChanged(int, int)) },
        { model, SIGNAL(signalCurrentRecoveredDataChanged(int, int)), view, SLOT(slotCurrentRecoveredDataChanged(int, int)) },
        { model, SIGNAL(signalExportGraphicsBegin(int)), view, SLOT(slotExportGraphicsBegin(int)) },
        { model, SIGNAL(signalExportGraphicsProgress(int, int)), view, SLOT(slotExportGraphicsProgress(int, int)) },
        { model, SIGNAL(signalExportMultimediasBegin(int)), view, SLOT(slotExportMultimediasBegin(int)) },
        { model, SIGNAL(signalExportMultimediasProgress(int, int)), view, SLOT(slotExportMultimediasProgress(int, int)) },
        { model, SIGNAL(signalExportRecoveredDataBegin(int)), view, SLOT(slotExportRecoveredDataBegin(int)) },
        { model, SIGNAL(signalExportRecoveredDataProgress(int, int)), view, SLOT(slotExportRecoveredDataProgress(int, int)) },
        { model, SIGNAL(signalCaseCorrupted()), view, SLOT(slotShowCaseCorrupted()) },
        { model, SIGNAL(signalShowMessage(QString, QString, QMessageBox::Icon)), view,
            SLOT(slotShowMessage(QString, QString, QMessageBox::Icon)) },
        { model, SIGNAL(signalSendBinaryStreamForRecoveryViewer(QByteArray)), view,
            SLOT(slotLoadFileToRecoveryDataViewer(QByteArray)) },
        { model, SIGNAL(signalSendBinaryDataStrimOnEncodingChanged(QByteArray)), view,
            SLOT(slotChangeRecoveryDataViewerEncoding(QByteArray)) },
        { model, SIGNAL(signalGoogleEarthDataModelsChanged(QString)), view, SLOT(slotLoadKML(QString)) },
        { model, SIGNAL(signalGraphicViewPageLoaded(int, int)), view, SLOT(slotGraphicViewPageLoaded(int, int)) },

        { view, SIGNAL(signalContentFeatureSelected(int)), model, SLOT(slotSetSelected(int)) },
        { view, SIGNAL(signalOnShowCaseInfo()), model, SLOT(slotOnShowCaseInfo()) },
        { view, SIGNAL(signalCaseInfoChanged(Model::CaseInfo)), model, SLOT(slotCaseInfoChanged(Model::CaseInfo)) },
        { view, SIGNAL(signalSearchResultCurrentIndexChanged(int)), model, SLOT(slotSearchResultCurrentIndexChanged(int)) },
        { view, SIGNAL(signalBookmarkCurrentIndexChanged(int)), model, SLOT(slotBookmarkCurrentIndexChanged(int)) },
        { view, SIGNAL(signalOnBookmarkEdit(int)), model, SLOT(slotOnBookmarkEdit(int)) },
        { view, SIGNAL(signalDeleteBookmark(QVector<int>)), model, SLOT(slotDeleteBookmark(QVector<int>)) },
        { view, SIGNAL(signalDeleteAllBookmarks()), model, SLOT(slotDeleteAllBookmarks()) },
        { view, SIGNAL(signalAddGraphicsToBookmark(int)), model, SLOT(slotAddGraphicsToBookmark(int)) },
        { view, SIGNAL(signalExportGraphicItem(int)), model, SLOT(slotExportGraphicItem(int)) },
        { view, SIGNAL(signalExportAllGraphics()), model, SLOT(slotExportAllGraphics()) },
        { view, SIGNAL(signalExportAllMultimedias()), model, SLOT(slotExportAllMultimedias()) },
        { view, SIGNAL(signalExportAllRecoveredData()), model, SLOT(slotExportAllRecoveredData()) },
        { view, SIGNAL(signalOpenFileWith(int)), model, SLOT(slotOpenFileWith(int)) },
        { view, SIGNAL(signalOpenFileWithRecoveryDataVeiwer(int)), model, SLOT(slotOpenFileWithRecoveryDataViewer(int)) },
        { view, SIGNAL(signalGetBinaryStreamForRecoveryViewer()), model, SLOT(slotOnGetBinaryStreamForRecoveryViewer()) },
        { view, SIGNAL(signalGraphicViewLoadNextPage()), model, SIGNAL(signalLoadNextPage()) },
        { view, SIGNAL(signalGraphicViewLoadPrevPage()), model, SIGNAL(signalLoadPrevPage()) },
        { view, SIGNAL(signalSaveAcquisitionResult(Model::AcquisitionResult&)), model,
            SLOT(slotAddAcquisitionResult(Model::AcquisitionResult&)) },

        { view, SIGNAL(signalImportFrom(QString, PluginManager::PluginIdEnum)), this,
            SLOT(StartImport(QString, PluginManager::PluginIdEnum)) },
        { view, SIGNAL(signalPushButtonOpenCaseClicked()), this, SLOT(slotOpenFile()) },
        { view, SIGNAL(signalOptionsRestore()), this, SLOT(slotRestoreOptions()) },
        { view, SIGNAL(signalOptionsChanged(bool, bool, QString)), this, SLOT(slotSaveOptions(bool, bool, QString)) },
        { view, SIGNAL(signalStartAcqusition()), this, SLOT(slotAcquisitionStarted()) },
        { view, SIGNAL(signalStartAcquisitionAllData()), this, SLOT(slotStartAcquisitionAllData()) },
        { view, SIGNAL(signalStartAcquisitionTextualData()), this, SLOT(slotStartAcquisitionTextualData()) },
        { view, SIGNAL(signalAcqusitionBeginAbort()), this, SLOT(slotAbortAcqusitionProcess()) },
        { view, SIGNAL(signalOnShowHidePropertiesAndPanel()), this, SLOT(slotShowHidePropertiesAndPanel()) },
        { view, SIGNAL(signalShowWelcomePage()), this, SLOT(slotShowWelcomePage()) },
        { view, SIGNAL(signalOnShowProperties()), this, SLOT(slotShowProperties()) },
        { view, SIGNAL(signalOnShowBookmarks()), this, SLOT(slotShowBookmarks()) },
        { view, SIGNAL(signalOnShowAcquisitionDetails()), this, SLOT(slotShowAcquisitionDetails()) },
        { view, SIGNAL(signalOnShowExtendedView()), this, SLOT(slotShowExtendedView()) },
        { view, SIGNAL(signalOnShowSearchResult()), this, SLOT(slotShowSearchResult()) },
        { view, SIGNAL(signalOnClose()), this, SLOT(slotOnClose()) },
        { view, SIGNAL(signalStartSearch(QString)), this, SLOT(slotOnStartSearch(QString)) },
        { view, SIGNAL(signalStartSearchWordList(QString)), this, SLOT(slotOnStartSearchWordList(QString)) },
        { view, SIGNAL(signalStopSearch()), this, SLOT(slotOnStopSearch()) },
        { view, SIGNAL(signalOnSaveAs()), this, SLOT(slotSaveCase()) },
        { view, SIGNAL(signalOnExport(QString, bool)), this, SLOT(slotOnExport(QString, bool)) },
        { view, SIGNAL(signalOnValidate()), this, SLOT(slotOnValidate()) },
        { view, SIGNAL(signalCheckUpdates()), this, SLOT(slotStartUpdate()) },
        { view, SIGNAL(signalExportCaseToKorvath()), this, SLOT(slotOnExportToKorvath()) },

        { this, SIGNAL(signalBeforeCreateCase()), view, SLOT(slotBeforeCreateCase()) },
        { this, SIGNAL(signalSetupOptions(Settings&)), view, SLOT(slotRestoreOptions(Settings&)) },
        { this, SIGNAL(signalAcquisitionDataStarted()), view, SLOT(slotAcquisitionDataStarted()) },
        { this, SIGNAL(signalAcquisitionStarted()), view, SLOT(slotAcquisitionStarted()) },
        { this, SIGNAL(signalOnAbortAcqusition(bool)), view, SLOT(slotAcqusitionEndAbort(bool)) },
        { this, SIGNAL(signalSetupPropertiesAndPanel(Model::DatabaseModel*)), view,
            SLOT(slotViewHidePropertiesAndPanel(Model::DatabaseModel*)) },
        { this, SIGNAL(signalSetupShowWelcome(ModelViewController::DataBaseModelState)), view,
            SLOT(slotViewShowWelcome(ModelViewController::DataBaseModelState)) },
        { this, SIGNAL(signalSetupProperties(Model::DatabaseModel*)), view, SLOT(slotViewProperties(Model::DatabaseModel*)) },
        { this, SIGNAL(signalSetupBookmarks(Model::DatabaseModel*)), view, SLOT(slotViewBookmarks(Model::DatabaseModel*)) },
        { this, SIGNAL(signalSetupAcquisitionDetails(Model::DatabaseModel*)), view,
            SLOT(slotViewAcquisitionDetails(Model::DatabaseModel*)) },
        { this, SIGNAL(signalSetupExtendedView(Model::DatabaseModel*)), view, SLOT(slotViewExtendedView(Model::DatabaseModel*)) },
        { this, SIGNAL(signalSetupSearchResult(Model::DatabaseModel*)), view, SLOT(slotViewSearchResult(Model::DatabaseModel*)) },
        { this, SIGNAL(signalShowExportError(QString)), view, SLOT(slotShowExportError(QString)) },
        { this, SIGNAL(signalShowMessage(QString, QString, QMessageBox::Icon)), view,
            SLOT(slotShowMessage(QString, QString, QMessageBox::Icon)) },
        { this, SIGNAL(signalOnValidateShowDialog()), view, SLOT(slotShowValidationDialog()) },
        { this, SIGNAL(signalStartingAcquisitionFailed()), view, SLOT(slotStartingAcquisitionFailed()) },

        { search, SIGNAL(signalItemFound(Model::SearchResult)), model, SLOT(slotSearchItemFound(Model::SearchResult)) },
        { search, SIGNAL(signalFinished()), view, SLOT(slotSearchFinished()) },
        { search, SIGNAL(signalAborted()), view, SLOT(slotSearchFinished()) },
        { search, SIGNAL(signalOnProgress(int)), view, SLOT(slotOnProgress(int)) },

        { view, SIGNAL(signalOnAbortExport()), exporter, SLOT(slotOnAbortExport()) },
        { exporter, SIGNAL(signalOnProgressExport(QString)), view, SLOT(slotOnProgressExport(QString)) },
        { exporter, SIGNAL(finished()), view, SLOT(slotShowStatus()) },

        { validator, SIGNAL(signalBadHash()), view, SLOT(slotShowBadValidateResult()) },
        { validator, SIGNAL(signalGoodHash()), view, SLOT(slotShowGoodValidateResult()) },
        { validator, SIGNAL(signalCaseCorrupted()), view, SLOT(slotShowCaseCorrupted()), Blocking },
        { validator, SIGNAL(signalSetProgress(int)), view, SLOT(slotOnSetProgress(int)) },
        { validator, SIGNAL(signalCloseCaseWithoutSave()), model, SLOT(slotModelClosed()) },
        { view, SIGNAL(signalOnCancelValidate()), validator, SLOT(slotOnCancelValidate()) },
    };

    bool connected = true;
    for (const Wire& wire : wires)
        connected = Connect(wire) && connected;
    return connected;
}

} // namespace ModelViewController
