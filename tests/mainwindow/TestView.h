#pragma once

#include "mainwindow/MVC_View.h"
#include "mvc/IView.h"

#include <QPixmap>

#include <vector>

class VelmoraKR;

// The base view with an empty body for each slot of the view contract that it does not build yet, so that it can be
// made; it also reaches the members that the tests look at.
class TestView : public ModelViewController::MVC_View {
public:
    using MVC_View::MVC_View;

    std::vector<QWidget*>& GridTabPages() { return gridTabPages_; }
    QTimer* TotalSizeTimer() const { return totalSizeTimer_.get(); }
    const QHash<int, QHash<QString, QString>>& DeviceTable() const { return deviceTable; }
    QAction* SearchWordListAction() const { return actionSearchWordList; }
    QAction* OpenAction() const { return actionOpen; }
    QAction* CaseInfoAction() const { return actionCaseInfo; }
    QAction* ExitAction() const { return actionExit; }
    QAction* OptionsAction() const { return actionOptions; }
    using MVC_View::AcceptCasesFolder;
    std::size_t PageHistoryDepth() const { return pageHistory_.size(); }
    void SetCaseCreationPage(int page) { caseCreationPage = page; }
    void SetLinkCheck(std::function<int()> check) { checkLinkSupport_ = std::move(check); }
    void SetDocumentOpener(std::shared_ptr<IDocumentOpener> opener) { documentOpener_ = std::move(opener); }
    void SetXdgFolders(const ModelViewController::XdgFolders& folders) { xdgFolders_ = folders; }

    void slotCheckFreeSpace(qint64, QString, int&) override { }
    void slotRequestPin(int*, int, QString*) override { }
    void slotRequestPuk(int*, int, QString*, QString*) override { }
    void slotRequestPassword(int*, QString, QString*, uint) override { }
    void slotShowMessageWithWait(QString, QString, bool) override { }
    void slotShowPreAcquisitionOptionsDialog(QString, QString, PluginManager::PreAcquisitionQuestion*, uint, bool*) override { }
    void slotAppearedDevice(const Autodetect::DeviceInfo&) override { }
    void slotDisappearedDevice(const Autodetect::DeviceInfo&) override { }
    void slotAcquisitionFinished(
        const PluginManager::Status&, const QString&, const QString&, const QString&, const QString&) override
    {
    }
    void slotUpdateElapsedTimeAcquisition(const QTime&) override { }
    void slotNewFeatureAcquired(int) override { }
    void slotContentFeatureAcquired(int) override { }
    void slotFeatureFailed(int) override { }
    void slotOnProgress(int, QString, QString, QString) override { }
    void slotOnTotalProgress(int) override { }
    void slotFeatureFound(QString) override { }
    void slotEnableCancel(bool) override { }
    void slotOnCaseIsEmpty() override { }
    void slotContentFeatureFound(int) override { }
    void slotContentFeatureLoaded(int) override { }
    void slotGridModelsChanged(const QVector<ModelViewController::GridModel>&) override { }
    void slotGraphicsModelsChanged(int, int, int, const QPixmap&, QString, int) override { }
    void slotGraphicsModelsBeginChanging(int) override { }
    void slotGraphicsModelsEndChanging() override { }
    void slotMultimediaModelsChanged(int, int, int, const QPixmap&, QString, int) override { }
    void slotMultimediaModelsBeginChanging(int) override { }
    void slotMultimediaModelsEndChanging() override { }
    void slotRecoveredDataModelsChanged(int, int, int, const QPixmap&, QString, int) override { }
    void slotRecoveredDataModelsBeginChanging(int) override { }
    void slotGoogleEarthDataModelsBeginChanging(int) override { }
    void slotRecoveryModelsEndChanging() override { }
    void slotInternalInfoLoaded(const PluginManager::InternalInfo&) override { }
    void slotExtendedViewDataChanged(const QByteArray&, int) override { }
    void slotAfterCreateCase() override { }
    void slotCreateCaseProgress(int, QString) override { }
    void slotBookmarkAdded(const Model::BookmarkData&) override { }
    void slotBookmarksLoaded(const QVector<Model::BookmarkData>&) override { }
    void slotDeleteBookmarkView(const QVector<int>&) override { }
    void slotAcquisitionDetailsLoaded(const Model::AcquisitionResult&) override { }
    void slotPropertiesLoaded(const QList<QHash<QString, QString>>&) override { }
    void slotSearchItemFound(const Model::SearchResult&, int) override { }
    void slotCurrentGridChanged(int, int, int, int) override { }
    void slotCurrentGraphicsChanged(int, int) override { }
    void slotCurrentMultimediaChanged(int, int) override { }
    void slotCurrentRecoveredDataChanged(int, int) override { }
    void slotExportGraphicsBegin(int) override { }
    void slotExportGraphicsProgress(int, int) override { }
    void slotExportMultimediasBegin(int) override { }
    void slotExportMultimediasProgress(int, int) override { }
    void slotExportRecoveredDataBegin(int) override { }
    void slotExportRecoveredDataProgress(int, int) override { }
    void slotShowCaseCorrupted() override { }
    void slotShowMessage(const QString&, const QString&, QMessageBox::Icon) override { }
    void slotLoadFileToRecoveryDataViewer(const QByteArray&) override { }
    void slotChangeRecoveryDataViewerEncoding(const QByteArray&) override { }
    void slotLoadKML(QString) override { }
    void slotGraphicViewPageLoaded(int, int) override { }
    void slotBeforeCreateCase() override { }
    void slotAcquisitionDataStarted() override { }
    void slotAcquisitionStarted() override { }
    void slotAcqusitionEndAbort(bool) override { }
    void slotViewProperties(Model::DatabaseModel*) override { }
    void slotViewBookmarks(Model::DatabaseModel*) override { }
    void slotViewAcquisitionDetails(Model::DatabaseModel*) override { }
    void slotViewExtendedView(Model::DatabaseModel*) override { }
    void slotViewSearchResult(Model::DatabaseModel*) override { }
    void slotShowExportError(const QString&) override { }
    void slotShowValidationDialog() override { }
    void slotStartingAcquisitionFailed() override { }
    void slotSearchFinished() override { }
    void slotOnProgress(int) override { }
    void slotOnProgressExport(const QString&) override { }
    void slotShowStatus() override { }
    void slotShowBadValidateResult() override { }
    void slotShowGoodValidateResult() override { }
    void slotOnSetProgress(int) override { }
};
