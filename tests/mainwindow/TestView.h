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
    void SetFreeSpaceQuery(FreeSpaceQuery query) { freeSpaceQuery_ = std::move(query); }
    const Autodetect::DeviceInfo& SelectedDevice() const { return selectedDevice; }
    int CaseCreationPage() const { return caseCreationPage; }

    void slotOnCaseIsEmpty() override { }
    void slotModelClosed() override { }
    void slotContentFeatureFound(int) override { }
    void slotModelOpened(Model::DatabaseModel*) override { }
    void slotModelAboutToOpen() override { }
    void slotCaseCreated(const QString&) override { }
    void slotRenameMainTitle(const QString&) override { }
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
    void slotExtendedViewDataChanged(const QByteArray&, int) override { }
    void slotBookmarkAdded(const Model::BookmarkData&) override { }
    void slotBookmarksLoaded(const QVector<Model::BookmarkData>&) override { }
    void slotDeleteBookmarkView(const QVector<int>&) override { }
    void slotAcquisitionDetailsLoaded(const Model::AcquisitionResult&) override { }
    void slotOnShowCaseInfo(const Model::CaseInfo&, const QHash<QString, int>&) override { }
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
    void slotLoadFileToRecoveryDataViewer(const QByteArray&) override { }
    void slotChangeRecoveryDataViewerEncoding(const QByteArray&) override { }
    void slotLoadKML(QString) override { }
    void slotGraphicViewPageLoaded(int, int) override { }
    void slotRestoreOptions(Settings&) override { }
    void slotViewHidePropertiesAndPanel(Model::DatabaseModel*) override { }
    void slotViewShowWelcome(ModelViewController::DataBaseModelState) override { }
    void slotViewProperties(Model::DatabaseModel*) override { }
    void slotViewBookmarks(Model::DatabaseModel*) override { }
    void slotViewAcquisitionDetails(Model::DatabaseModel*) override { }
    void slotViewExtendedView(Model::DatabaseModel*) override { }
    void slotViewSearchResult(Model::DatabaseModel*) override { }
    void slotShowExportError(const QString&) override { }
    void slotShowValidationDialog() override { }
    void slotStartingAcquisitionFailed() override { }
    void slotOptions() override { }
    void slotSelectDeviceCancel() override { }
    void slotSearchFinished() override { }
    void slotOnProgress(int) override { }
    void slotOnProgressExport(const QString&) override { }
    void slotShowStatus() override { }
    void slotShowBadValidateResult() override { }
    void slotShowGoodValidateResult() override { }
    void slotOnSetProgress(int) override { }
};
