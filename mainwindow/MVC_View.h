#pragma once

#include "autodetect/DeviceInfo.h"
#include "model/loaders/GraphicImageHolder.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/IView.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <stack>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QTimer;
class QWidget;
class Settings;
class ValidateDialog;
class VelmoraKR;
namespace Ui {
class VelmoraKRClass;
}

namespace ModelViewController {

class DialogsManager;

// The base edition's view: turns the examiner's clicks on the main window's form into signals for the controller and
// its objects, and shows what their signals bring on the form's pages. It works on the window's form, which outlives
// it: the window releases the view first. The edition views derive from it and change its look and a few flows.
class MVC_View : public IView {
    Q_OBJECT

public:
    // parent must be the main window (anything else throws); casesFolderMode is the edition's, for the dialogs manager.
    MVC_View(Ui::VelmoraKRClass* form, QWidget* parent, int casesFolderMode);
    ~MVC_View() override;

    // The shared file dialog and the options record that the controllers use.
    std::shared_ptr<DialogsManager>& GetDialogsManager() override;
    Settings* GetSettings() override;

    void ClearGridTabs() override;
    // Deletes the grid tab pages but keeps their table widgets, which the case model's grid records own.
    void DeleteGridTabPages();

    // The page history: a page opened from another pushes where it came from and pops back to it when left.
    void PushPageState();
    // False, with nothing changed, when the history is empty.
    bool PopPageState();

    // Gives the widget the style sheet of the file; a file that cannot be read is logged and the widget keeps its sheet.
    void LoadStyleSheet(QWidget* widget, const QString& path);

    // The edition hooks.
    QString GetEditionFolder() override;
    virtual void ConnectSignals();
    virtual void SetupWidgets();
    virtual void OnCaseIsEmpty();
    virtual std::u16string GetManualFileName();
    virtual void SetTableStyleSheet();
    // The folder the log is written to, with a final '/'.
    virtual QString GetLogsFolder();

signals:
    // To the view's own slots, once the controller has wired them.
    void signalRenameMainTitle(const QString& casePath);
    void signalEnableActions(DataBaseModelState state);
    // To the gallery, which goes back to its thumbnails.
    void signalChangeFeatureSelected();
    void signalOnExportCancel();
    // To the validation dialog's progress.
    void signalOnValidateSetProgress(int progress);

protected:
    // The device table's captions and pictures, filled once by SetupWidgets.
    void FillDeviceTable();
    // "ASCII" and then each Unicode encoding that the system offers, once, in the order of its codec list.
    void FillEncodings();

    Autodetect::DeviceInfo selectedDevice;
    VelmoraKR* mainWindow_ = nullptr;
    QString exportPath_;
    QString lastExportPath_;
    Ui::VelmoraKRClass* form_ = nullptr;
    // (main page, tool-bar page) pairs.
    std::stack<std::pair<int, int>> pageHistory_;
    std::shared_ptr<QTimer> totalSizeTimer_;
    GraphicImageHolder imageHolder_;
    QString casePath_;
    std::vector<QWidget*> gridTabPages_;
    QMutex searchResultsMutex_;
    QMutex startSearchMutex_;
    // Plug-in identifier to its one (caption, picture resource) pair.
    QHash<int, QHash<QString, QString>> deviceTable;
    std::shared_ptr<ValidateDialog> validateDialog_;
    QColor thumbnailBackgroundColor_;
    QColor thumbnailCaptionColor_;
    bool caseOpened_ = false;
    std::shared_ptr<DialogsManager> dialogsManager_;
    int caseCreationPage = -1;
    // The menu entries that the view enables and disables, children of the view; null where the edition's menus
    // have none.
    QAction* actionExportToExcel = nullptr;
    QAction* actionProperties = nullptr;
    QAction* actionBookmarks = nullptr;
    QAction* actionAcquisitionDetails = nullptr;
    QAction* actionExtendedView = nullptr;
    QAction* actionSearchResult = nullptr;
    QAction* actionCaseInfo = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionValidateCase = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionAcquisition = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionImport = nullptr;
    QAction* actionCheckUpdates = nullptr;
    QAction* actionExportToKorvath = nullptr;
    QAction* actionOptions = nullptr;
    // The search button's menu entry; the menu owns it.
    QAction* actionSearchWordList = nullptr;
};

} // namespace ModelViewController
