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

    void slotExportGraphicsBegin(int) override { }
    void slotExportGraphicsProgress(int, int) override { }
    void slotExportMultimediasBegin(int) override { }
    void slotExportMultimediasProgress(int, int) override { }
    void slotExportRecoveredDataBegin(int) override { }
    void slotExportRecoveredDataProgress(int, int) override { }
    void slotShowCaseCorrupted() override { }
    void slotShowExportError(const QString&) override { }
    void slotShowValidationDialog() override { }
    void slotOnProgressExport(const QString&) override { }
    void slotShowStatus() override { }
    void slotShowBadValidateResult() override { }
    void slotShowGoodValidateResult() override { }
    void slotOnSetProgress(int) override { }
};
