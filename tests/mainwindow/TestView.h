#pragma once

#include "mainwindow/MVC_View.h"
#include "mvc/IView.h"

#include <QPixmap>

#include <type_traits>
#include <vector>

class VelmoraKR;

static_assert(!std::is_abstract<ModelViewController::MVC_View>::value, "the base view builds every slot of the view contract");

// The base view, reaching the members that the tests look at.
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
};
