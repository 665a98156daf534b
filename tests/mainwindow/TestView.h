/*
 * Opens the inner state of a view class to tests by deriving from it, so that a test can read
 * members and replace the functions and objects the view relies on without the view offering
 * public access. The wrapper is a template over the view class and inherits its constructors, so a
 * test builds it just as it would the view itself.
 */
#pragma once

#include "mainwindow/MVC_View.h"
#include "mvc/IView.h"

#include <QPixmap>
#include <QString>

#include <map>
#include <type_traits>
#include <vector>

class VelmoraKR;

// Checked while compiling: a pure virtual left without a body in the base view stops the build
// here with this text.
static_assert(!std::is_abstract<ModelViewController::MVC_View>::value, "the base view builds every slot of the view contract");

// A view, reaching the members that the tests look at.
template <class View> class TestViewOf : public View {
public:
    using View::View;

    // The base class depends on the template parameter, so its members are found only through
    // this->. The reference is writable: a change made by a test changes the view's own list.
    std::vector<QWidget*>& GridTabPages() { return this->gridTabPages_; }
    QTimer* TotalSizeTimer() const { return this->totalSizeTimer_.get(); }
    const QHash<int, QHash<QString, QString>>& DeviceTable() const { return this->deviceTable; }
    QAction* SearchWordListAction() const { return this->actionSearchWordList; }
    void SetFreeSpaceQuery(typename View::FreeSpaceQuery query) { this->freeSpaceQuery_ = std::move(query); }
    const Autodetect::DeviceInfo& SelectedDevice() const { return this->selectedDevice; }
    int CaseCreationPage() const { return this->caseCreationPage; }
    QAction* OpenAction() const { return this->actionOpen; }
    QAction* CaseInfoAction() const { return this->actionCaseInfo; }
    QAction* ExitAction() const { return this->actionExit; }
    QAction* OptionsAction() const { return this->actionOptions; }
    // Every action member by its entry's name.
    std::map<QString, QAction*> ActionMembers() const
    {
        // Built anew from the current pointers on each call, so a map taken earlier does not
        // follow an action made later. The names are written out by hand; a new action member
        // stays out of it until it is added here.
        return { { "Open", this->actionOpen }, { "SaveAs", this->actionSaveAs }, { "CaseInfo", this->actionCaseInfo },
            { "Acquisition", this->actionAcquisition }, { "Import", this->actionImport },
            { "ExportToExcel", this->actionExportToExcel }, { "ExportToKorvath", this->actionExportToKorvath },
            { "Exit", this->actionExit }, { "Properties", this->actionProperties }, { "Bookmarks", this->actionBookmarks },
            { "AcquisitionDetails", this->actionAcquisitionDetails }, { "ExtendedView", this->actionExtendedView },
            { "SearchResult", this->actionSearchResult }, { "ValidateCase", this->actionValidateCase },
            { "Options", this->actionOptions }, { "CheckUpdates", this->actionCheckUpdates } };
    }
    using View::AcceptCasesFolder;
    std::size_t PageHistoryDepth() const { return this->pageHistory_.size(); }
    void SetCaseCreationPage(int page) { this->caseCreationPage = page; }
    void SetLinkCheck(std::function<int()> check) { this->checkLinkSupport_ = std::move(check); }
    void SetDocumentOpener(std::shared_ptr<IDocumentOpener> opener) { this->documentOpener_ = std::move(opener); }
    void SetXdgFolders(const ModelViewController::XdgFolders& folders) { this->xdgFolders_ = folders; }
    void SetExportErrorText(std::function<QString()> text) { this->exportErrorText_ = std::move(text); }
    // Refers to the member itself, so it follows later exports; copy it to compare a path before
    // and after.
    const QString& ExportPath() const { return this->exportPath_; }
    // Null while the view holds no dialog; the view keeps the ownership.
    ValidateDialog* ValidationDialog() const { return this->validateDialog_.get(); }
};

// The base view.
class TestView : public TestViewOf<ModelViewController::MVC_View> {
public:
    using TestViewOf::TestViewOf;
};
