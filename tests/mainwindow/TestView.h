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
    void SetWorkbookApplicationCheck(std::function<bool()> check) { workbookApplicationPresent_ = std::move(check); }
    void SetExportErrorText(std::function<QString()> text) { exportErrorText_ = std::move(text); }
    const QString& ExportPath() const { return exportPath_; }
    ValidateDialog* ValidationDialog() const { return validateDialog_.get(); }

    void slotOnCaseIsEmpty() override { }
    void slotContentFeatureFound(int) override { }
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
    void slotPropertiesLoaded(const QList<QHash<QString, QString>>&) override { }
    void slotSearchItemFound(const Model::SearchResult&, int) override { }
    void slotCurrentGridChanged(int, int, int, int) override { }
    void slotCurrentGraphicsChanged(int, int) override { }
    void slotCurrentMultimediaChanged(int, int) override { }
    void slotCurrentRecoveredDataChanged(int, int) override { }
    void slotLoadFileToRecoveryDataViewer(const QByteArray&) override { }
    void slotChangeRecoveryDataViewerEncoding(const QByteArray&) override { }
    void slotLoadKML(QString) override { }
    void slotGraphicViewPageLoaded(int, int) override { }
    void slotViewProperties(Model::DatabaseModel*) override { }
    void slotViewBookmarks(Model::DatabaseModel*) override { }
    void slotViewAcquisitionDetails(Model::DatabaseModel*) override { }
    void slotViewExtendedView(Model::DatabaseModel*) override { }
    void slotViewSearchResult(Model::DatabaseModel*) override { }
    void slotSearchFinished() override { }
    void slotOnProgress(int) override { }
};
