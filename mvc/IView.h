#pragma once

#include "autodetect/DeviceInfo.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/AcquisitionOutcome.h"
#include "mvc/BookmarkData.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "mvc/MetaTypes.h"
#include "pluginmanager/contract/PluginId.h"
#include "pluginmanager/contract/Status.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTime>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class CustomMessageBox;
class QDialog;
class Settings;

namespace Model {
class DatabaseModel;
}
namespace PluginManager {
struct PreAcquisitionQuestion;
}

namespace ModelViewController {

class DialogsManager;

// What the controller and the objects it owns see of the edition's view: every signal of the view that
// the controller connects, every slot it connects or calls, and the few operations it calls directly.
// Signal and slot names keep their historic spelling.
// The edition views implement the slots with pages and dialogs; tests with a script.
class IView : public QObject {
    Q_OBJECT

public:
    // The room kept free beside what a plug-in says it needs.
    static constexpr qint64 FreeSpaceMargin = 52428800;

    explicit IView(QObject* parent = nullptr);
    ~IView() override;

    // The bytes free for this user on the disk that holds the folder; false when the disk cannot be asked.
    using FreeSpaceQuery = std::function<bool(const QString& folder, uint64_t& freeBytes)>;
    enum class FreeSpace { Enough, Short, Unknown };

    // The query of the platform.
    static bool QueryFreeSpace(const QString& folder, uint64_t& freeBytes);
    // Whether the disk that holds the case file's folder has estimatedSize plus the margin free.
    static FreeSpace CheckFreeSpace(qint64 estimatedSize, const QString& casePath, const FreeSpaceQuery& query = QueryFreeSpace);
    // A disk that cannot be asked counts as having room, so that a full disk shows itself when the case is written.
    static bool HasEnoughFreeSpace(qint64 estimatedSize, const QString& casePath);

    // The options record held by the view's dialogs manager; the controller keeps the pointer.
    virtual Settings* GetSettings() = 0;
    virtual std::shared_ptr<DialogsManager>& GetDialogsManager() = 0;
    // The edition's resource folder with a trailing slash, such as "VKR/".
    virtual QString GetEditionFolder() = 0;
    // Takes the case tables out of their tab pages, which the case model's grid records still own.
    virtual void ClearGridTabs() = 0;

signals:
    // To the acquisition manager.
    void signalDeviceSelected(Autodetect::DeviceInfo deviceInfo);

    // To the case model.
    void signalContentFeatureSelected(int index);
    void signalOnShowCaseInfo();
    void signalCaseInfoChanged(const Model::CaseInfo& caseInfo);
    void signalSearchResultCurrentIndexChanged(int id);
    void signalBookmarkCurrentIndexChanged(int index);
    void signalOnBookmarkEdit(int index);
    void signalDeleteBookmark(const QVector<int>& indexes);
    void signalDeleteAllBookmarks();
    void signalAddGraphicsToBookmark(int id);
    void signalExportGraphicItem(int id);
    void signalExportAllGraphics();
    void signalExportAllMultimedias();
    void signalExportAllRecoveredData();
    void signalOpenFileWith(int id);
    void signalOpenFileWithRecoveryDataVeiwer(int id);
    void signalGetBinaryStreamForRecoveryViewer();
    void signalGraphicViewLoadNextPage();
    void signalGraphicViewLoadPrevPage();
    void signalSaveAcquisitionResult(Model::AcquisitionResult& result);

    // To the controller.
    void signalImportFrom(QString path, PluginManager::PluginIdEnum pluginId);
    void signalPushButtonOpenCaseClicked();
    void signalOptionsRestore();
    void signalOptionsChanged(bool pluginLogs, bool serialLogs, QString casesFolder);
    void signalStartAcqusition();
    void signalStartAcquisitionAllData();
    void signalStartAcquisitionTextualData();
    void signalAcqusitionBeginAbort();
    void signalOnShowHidePropertiesAndPanel();
    void signalShowWelcomePage();
    void signalOnShowProperties();
    void signalOnShowBookmarks();
    void signalOnShowAcquisitionDetails();
    void signalOnShowExtendedView();
    void signalOnShowSearchResult();
    void signalOnClose();
    void signalStartSearch(const QString& text);
    void signalStartSearchWordList(const QString& wordListPath);
    void signalStopSearch();
    void signalOnSaveAs();
    void signalOnExport(const QString& path, bool openAfterSave);
    void signalOnValidate();
    void signalCheckUpdates();
    void signalExportCaseToKorvath();

    // To the export manager and the case validator.
    void signalOnAbortExport();
    void signalOnCancelValidate();

    // The KRBOX edition's save and delete flows, to its controller. Only the KRBOX view emits them.
    void signalWaitFlashDrive(std::shared_ptr<CustomMessageBox>& box, QFileInfo& drive);
    void signalSaveCase(const QFileInfo& drive);
    void signalDeleteCase();

public slots:
    // Questions of a running plug-in, reached through blocking queued connections that pass the answer
    // pointers as they are.
    // Sets isEnoughSpace to 1, or to 0 after telling the examiner that the disk is short.
    virtual void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace) = 0;
    // Each writes the answer, or sets *abort to 1 when the examiner cancels. PIN and PUK have one to eight
    // digits; a passwordLength of 0 accepts any text.
    virtual void slotRequestPin(int* abort, int triesLeft, QString* pin) = 0;
    virtual void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) = 0;
    virtual void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength) = 0;
    // Shows the translated caption and message and returns once the examiner has closed them.
    virtual void slotShowMessageWithWait(QString caption, QString message, bool wait) = 0;
    // Writes every question's answer byte and whether the examiner confirmed.
    virtual void slotShowPreAcquisitionOptionsDialog(
        QString titleKey, QString shortDescriptionKey, PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept)
        = 0;

    // From the device manager.
    virtual void slotAppearedDevice(const Autodetect::DeviceInfo& device) = 0;
    virtual void slotDisappearedDevice(const Autodetect::DeviceInfo& device) = 0;

    // From the controller, once the run has ended and the case is sealed or the seal has failed.
    virtual void slotAcquisitionFinished(const ModelViewController::AcquisitionOutcome& outcome) = 0;
    // From the acquisition manager.
    virtual void slotUpdateElapsedTimeAcquisition(const QTime& elapsed) = 0;
    virtual void slotNewFeatureAcquired(int index) = 0;
    virtual void slotContentFeatureAcquired(int type) = 0;
    virtual void slotFeatureFailed(int index) = 0;
    virtual void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) = 0;
    virtual void slotOnTotalProgress(int progress) = 0;
    virtual void slotFeatureFound(QString featureName) = 0;
    virtual void slotEnableCancel(bool enable) = 0;
    virtual void slotOnCaseIsEmpty() = 0;

    // From the case model.
    virtual void slotModelClosed() = 0;
    virtual void slotContentFeatureFound(int type) = 0;
    virtual void slotContentFeatureLoaded(int type) = 0;
    virtual void slotModelOpened(Model::DatabaseModel* database) = 0;
    virtual void slotModelAboutToOpen() = 0;
    virtual void slotCaseCreated(const QString& casePath) = 0;
    virtual void slotRenameMainTitle(const QString& casePath) = 0;
    virtual void slotGridModelsChanged(const QVector<ModelViewController::GridModel>& grids) = 0;
    virtual void slotGraphicsModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
        = 0;
    virtual void slotGraphicsModelsBeginChanging(int count) = 0;
    virtual void slotGraphicsModelsEndChanging() = 0;
    virtual void slotMultimediaModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
        = 0;
    virtual void slotMultimediaModelsBeginChanging(int count) = 0;
    virtual void slotMultimediaModelsEndChanging() = 0;
    virtual void slotRecoveredDataModelsChanged(
        int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
        = 0;
    virtual void slotRecoveredDataModelsBeginChanging(int count) = 0;
    virtual void slotGoogleEarthDataModelsBeginChanging(int count) = 0;
    virtual void slotRecoveryModelsEndChanging() = 0;
    virtual void slotInternalInfoLoaded(const PluginManager::InternalInfo& info) = 0;
    virtual void slotExtendedViewDataChanged(const QByteArray& data, int cellType) = 0;
    virtual void slotAfterCreateCase() = 0;
    virtual void slotCreateCaseProgress(int percent, QString text) = 0;
    virtual void slotBookmarkAdded(const Model::BookmarkData& bookmark) = 0;
    virtual void slotBookmarksLoaded(const QVector<Model::BookmarkData>& bookmarks) = 0;
    virtual void slotDeleteBookmarkView(const QVector<int>& indexes) = 0;
    virtual void slotAcquisitionDetailsLoaded(const Model::AcquisitionResult& result) = 0;
    virtual void slotOnShowCaseInfo(const Model::CaseInfo& caseInfo, const QHash<QString, int>& columnLengths) = 0;
    // The root item's properties in their order, one name-to-value entry each.
    virtual void slotPropertiesLoaded(const QList<QHash<QString, QString>>& properties) = 0;
    virtual void slotSearchItemFound(const Model::SearchResult& hit, int id) = 0;
    virtual void slotCurrentGridChanged(int featureIndex, int gridIndex, int row, int column) = 0;
    virtual void slotCurrentGraphicsChanged(int featureIndex, int graphicIndex) = 0;
    virtual void slotCurrentMultimediaChanged(int featureIndex, int graphicIndex) = 0;
    virtual void slotCurrentRecoveredDataChanged(int featureIndex, int graphicIndex) = 0;
    virtual void slotExportGraphicsBegin(int count) = 0;
    virtual void slotExportGraphicsProgress(int index, int count) = 0;
    virtual void slotExportMultimediasBegin(int count) = 0;
    virtual void slotExportMultimediasProgress(int index, int count) = 0;
    virtual void slotExportRecoveredDataBegin(int count) = 0;
    virtual void slotExportRecoveredDataProgress(int index, int count) = 0;
    // Also the case validator's, through a blocking queued connection.
    virtual void slotShowCaseCorrupted() = 0;
    // The model's and the controller's messages; the icon defaults to information.
    virtual void slotShowMessage(const QString& caption, const QString& text,
        ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information)
        = 0;
    virtual void slotLoadFileToRecoveryDataViewer(const QByteArray& data) = 0;
    virtual void slotChangeRecoveryDataViewerEncoding(const QByteArray& data) = 0;
    virtual void slotLoadKML(QString kml) = 0;
    virtual void slotGraphicViewPageLoaded(int index, int count) = 0;

    // From the controller, which also calls slotOptions and slotSelectDeviceCancel directly.
    virtual void slotBeforeCreateCase() = 0;
    virtual void slotRestoreOptions(Settings& settings) = 0;
    virtual void slotAcquisitionDataStarted() = 0;
    virtual void slotAcquisitionStarted() = 0;
    virtual void slotAcqusitionEndAbort(bool aborted) = 0;
    // Each answers a panel request with the open case database, or null when no case is open.
    virtual void slotViewHidePropertiesAndPanel(Model::DatabaseModel* database) = 0;
    virtual void slotViewShowWelcome(ModelViewController::DataBaseModelState state) = 0;
    virtual void slotViewProperties(Model::DatabaseModel* database) = 0;
    virtual void slotViewBookmarks(Model::DatabaseModel* database) = 0;
    virtual void slotViewAcquisitionDetails(Model::DatabaseModel* database) = 0;
    virtual void slotViewExtendedView(Model::DatabaseModel* database) = 0;
    virtual void slotViewSearchResult(Model::DatabaseModel* database) = 0;
    virtual void slotShowExportError(const QString& text) = 0;
    virtual void slotShowValidationDialog() = 0;
    virtual void slotStartingAcquisitionFailed() = 0;
    virtual void slotOptions() = 0;
    virtual void slotSelectDeviceCancel() = 0;

    // From the search manager: the search ran to its end or was stopped; it ended on an error or never ran.
    virtual void slotSearchFinished() = 0;
    virtual void slotSearchAborted() = 0;
    virtual void slotOnProgress(int progress) = 0;

    // From the export manager: progress, and its thread's end.
    virtual void slotOnProgressExport(const QString& text) = 0;
    virtual void slotShowStatus() = 0;

    // From the case validator.
    virtual void slotShowBadValidateResult() = 0;
    virtual void slotShowGoodValidateResult() = 0;
    virtual void slotOnSetProgress(int progress) = 0;

    // The KRBOX edition's save and delete flows; only the KRBOX view does anything here. The start slots
    // put a wait dialog into the holder, the others close it.
    virtual void slotCaseDeleteStart(std::shared_ptr<QDialog>& dialog);
    virtual void slotCaseDeleteDone(std::shared_ptr<QDialog>& dialog);
    virtual void slotCaseDeleteError(std::shared_ptr<QDialog>& dialog);
    virtual void slotSaveCaseStart(std::shared_ptr<QDialog>& dialog);
    virtual void slotSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath);
    // Called directly by the KRBOX controller when a case is closed.
    virtual void slotSaveCaseClicked();
    virtual void slotOnDeleteCase();
};

} // namespace ModelViewController
