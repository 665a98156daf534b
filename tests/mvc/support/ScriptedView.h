#pragma once

#include "mvc/IView.h"
#include "platform/settings/Settings.h"

#include <QMutex>
#include <QStringList>
#include <QThread>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A view that answers from a script instead of dialogs and notes every slot call, for the tests of the
// controller's objects. Its slots run on the thread it lives on (the test's main thread); a question
// without a scripted answer is cancelled, as an examiner closing the dialog would. Its signals are
// emitted by the test itself, as the edition's view emits them on the examiner's clicks.
class ScriptedView : public ModelViewController::IView {
    Q_OBJECT

public:
    struct PukAnswer {
        QString pin;
        QString puk;
    };
    struct OptionsAnswer {
        bool accept = true;
        // Check states the examiner leaves on the first questions (0 or 2); the others stay unticked, as every box
        // starts.
        std::vector<int> checkStates;
    };

    // Answers are used in order; std::nullopt cancels that question.
    void AnswerPin(std::optional<QString> pin);
    void AnswerPuk(std::optional<PukAnswer> answer);
    void AnswerPassword(std::optional<QString> password);
    // Without a scripted answer the case's disk is asked.
    void AnswerFreeSpace(int isEnoughSpace);
    void AnswerOptions(OptionsAnswer answer);
    // Runs on the view's thread each time a message is shown, before the examiner closes it.
    void OnMessage(std::function<void()> hook);
    // How the examiner meets the waiting box of the next KRBOX save, in order: leaves it open until the wait for
    // a drive (signalWaitFlashDrive) has ended by itself (true), or closes it as soon as that wait lets events
    // through (false; also without a script). As the edition's view, the save (signalSaveCase with the drive the
    // wait found) follows only when the box is still open then, and a save asked during another returns at once.
    void AnswerDriveWait(bool waitForDrive);
    // Runs on the view's thread at every slot call, with its line (as Calls gives it), before it is answered.
    void OnCall(std::function<void(const QString&)> hook);

    // The record GetSettings hands out: by default one over the test process's own settings folder,
    // otherwise the one a test's dialogs manager holds.
    void UseSettings(Settings* settings);
    void UseDialogsManager(std::shared_ptr<ModelViewController::DialogsManager> dialogsManager);
    void SetEditionFolder(const QString& folder);

    // One line per slot call. The plug-in's questions: "pin 3", "puk 3", "password info 0",
    // "message caption|text|1", "free 42 /cases/Case 1.kr", "options title|description|2"; every other
    // slot its name and its arguments as text, separated by "|", such as "slotNewFeatureAcquired 3" or
    // "slotShowMessage Caption|Text|1".
    QStringList Calls() const;
    // False when any slot ran on a thread other than the view's own.
    bool AllCallsOnOwnThread() const;

    Settings* GetSettings() override;
    std::shared_ptr<ModelViewController::DialogsManager>& GetDialogsManager() override;
    QString GetEditionFolder() override;
    void ClearGridTabs() override;

public slots:
    void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace) override;
    void slotRequestPin(int* abort, int triesLeft, QString* pin) override;
    void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) override;
    void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength) override;
    void slotShowMessageWithWait(QString caption, QString message, bool wait) override;
    void slotShowPreAcquisitionOptionsDialog(QString titleKey, QString shortDescriptionKey,
        PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept) override;

    void slotAppearedDevice(const Autodetect::DeviceInfo& device) override;
    void slotDisappearedDevice(const Autodetect::DeviceInfo& device) override;

    void slotAcquisitionFinished(const ModelViewController::AcquisitionOutcome& outcome) override;
    void slotUpdateElapsedTimeAcquisition(const QTime& elapsed) override;
    void slotNewFeatureAcquired(int index) override;
    void slotContentFeatureAcquired(int type) override;
    void slotFeatureFailed(int index) override;
    void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) override;
    void slotOnTotalProgress(int progress) override;
    void slotFeatureFound(QString featureName) override;
    void slotEnableCancel(bool enable) override;
    void slotOnCaseIsEmpty() override;

    void slotModelClosed() override;
    void slotContentFeatureFound(int type) override;
    void slotContentFeatureLoaded(int type) override;
    void slotModelOpened(Model::DatabaseModel* database) override;
    void slotModelAboutToOpen() override;
    void slotCaseCreated(const QString& casePath) override;
    void slotRenameMainTitle(const QString& casePath) override;
    void slotGridModelsChanged(const QVector<ModelViewController::GridModel>& grids) override;
    void slotGraphicsModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotGraphicsModelsBeginChanging(int count) override;
    void slotGraphicsModelsEndChanging() override;
    void slotMultimediaModelsChanged(
        int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotMultimediaModelsBeginChanging(int count) override;
    void slotMultimediaModelsEndChanging() override;
    void slotRecoveredDataModelsChanged(
        int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotRecoveredDataModelsBeginChanging(int count) override;
    void slotGoogleEarthDataModelsBeginChanging(int count) override;
    void slotRecoveryModelsEndChanging() override;
    void slotInternalInfoLoaded(const PluginManager::InternalInfo& info) override;
    void slotExtendedViewDataChanged(const QByteArray& data, int cellType) override;
    void slotAfterCreateCase() override;
    void slotCreateCaseProgress(int percent, QString text) override;
    void slotBookmarkAdded(const Model::BookmarkData& bookmark) override;
    void slotBookmarksLoaded(const QVector<Model::BookmarkData>& bookmarks) override;
    void slotDeleteBookmarkView(const QVector<int>& indexes) override;
    void slotAcquisitionDetailsLoaded(const Model::AcquisitionResult& result) override;
    void slotOnShowCaseInfo(const Model::CaseInfo& caseInfo, const QHash<QString, int>& columnLengths) override;
    void slotPropertiesLoaded(const QList<QHash<QString, QString>>& properties) override;
    void slotSearchItemFound(const Model::SearchResult& hit, int id) override;
    void slotCurrentGridChanged(int featureIndex, int gridIndex, int row, int column) override;
    void slotCurrentGraphicsChanged(int featureIndex, int graphicIndex) override;
    void slotCurrentMultimediaChanged(int featureIndex, int graphicIndex) override;
    void slotCurrentRecoveredDataChanged(int featureIndex, int graphicIndex) override;
    void slotExportGraphicsBegin(int count) override;
    void slotExportGraphicsProgress(int index, int count) override;
    void slotExportMultimediasBegin(int count) override;
    void slotExportMultimediasProgress(int index, int count) override;
    void slotExportRecoveredDataBegin(int count) override;
    void slotExportRecoveredDataProgress(int index, int count) override;
    void slotShowCaseCorrupted() override;
    void slotShowMessage(const QString& caption, const QString& text,
        ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information) override;
    void slotLoadFileToRecoveryDataViewer(const QByteArray& data) override;
    void slotChangeRecoveryDataViewerEncoding(const QByteArray& data) override;
    void slotLoadKML(QString kml) override;
    void slotGraphicViewPageLoaded(int index, int count) override;

    void slotBeforeCreateCase() override;
    void slotRestoreOptions(Settings& settings) override;
    void slotAcquisitionDataStarted() override;
    void slotAcquisitionStarted() override;
    void slotAcqusitionEndAbort(bool aborted) override;
    void slotViewHidePropertiesAndPanel(Model::DatabaseModel* database) override;
    void slotViewShowWelcome(ModelViewController::DataBaseModelState state) override;
    void slotViewProperties(Model::DatabaseModel* database) override;
    void slotViewBookmarks(Model::DatabaseModel* database) override;
    void slotViewAcquisitionDetails(Model::DatabaseModel* database) override;
    void slotViewExtendedView(Model::DatabaseModel* database) override;
    void slotViewSearchResult(Model::DatabaseModel* database) override;
    void slotShowExportError(const QString& text) override;
    void slotShowValidationDialog() override;
    void slotStartingAcquisitionFailed() override;
    void slotOptions() override;
    void slotSelectDeviceCancel() override;

    void slotSearchFinished() override;
    void slotSearchAborted() override;
    void slotOnProgress(int progress) override;
    void slotOnProgressExport(const QString& text) override;
    void slotShowStatus() override;
    void slotShowBadValidateResult() override;
    void slotShowGoodValidateResult() override;
    void slotOnSetProgress(int progress) override;

    void slotCaseDeleteStart(std::shared_ptr<QDialog>& dialog) override;
    void slotCaseDeleteDone(std::shared_ptr<QDialog>& dialog) override;
    void slotCaseDeleteError(std::shared_ptr<QDialog>& dialog) override;
    void slotSaveCaseStart(std::shared_ptr<QDialog>& dialog) override;
    void slotSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath) override;
    void slotSaveCaseClicked() override;
    void slotOnDeleteCase() override;

private:
    void Note(const QString& call);
    template <typename... Args> void Record(const char* slot, const Args&... args);
    template <typename Answer> std::optional<Answer> Next(std::deque<std::optional<Answer>>& answers);

    mutable QMutex lock_;
    QStringList calls_;
    bool allOnOwnThread_ = true;
    std::deque<std::optional<QString>> pins_;
    std::deque<std::optional<PukAnswer>> puks_;
    std::deque<std::optional<QString>> passwords_;
    std::deque<std::optional<int>> freeSpace_;
    std::deque<std::optional<OptionsAnswer>> options_;
    std::deque<std::optional<bool>> driveWaits_;
    bool saving_ = false;
    std::function<void()> onMessage_;
    Settings ownSettings_;
    Settings* settings_ = &ownSettings_;
    std::shared_ptr<ModelViewController::DialogsManager> dialogsManager_;
    QString editionFolder_ = QStringLiteral("VKR/");
    std::function<void(const QString&)> onCall_;
};
