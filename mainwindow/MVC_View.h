#pragma once

#include "autodetect/DeviceInfo.h"
#include "model/loaders/GraphicImageHolder.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/DesktopEntries.h"
#include "mvc/IView.h"

#include <QColor>
#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTableWidgetItem>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <utility>
#include <vector>

class IDocumentOpener;
class GraphicsViewWidget;
class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QModelIndex;
class QProgressBar;
class QPushButton;
class SearchHitsFeed;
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
    // The extended view's browser sheet while it shows a cell's data.
    virtual QString ExtendedBrowserStyleSheet() const;
    // The folder the log is written to, with a final '/'.
    virtual QString GetLogsFolder();

    // The drop-down menus of the four header buttons, each owned by its button. The base construction builds them;
    // an edition that builds its own calls CreateMenus again, so that its menus replace these on the buttons.
    virtual void CreateMenus();
    virtual void CreateFileMenu();
    virtual void CreateEditMenu();
    virtual void CreateToolsMenu();
    virtual void CreateHelpMenu();
    // Enables the entries and start-page buttons that a model state offers; it never disables. Any state but "no
    // case" and "case open" counts as a case with new data.
    virtual void EnableActions(int state);
    // Turns off everything a case offers, and opening and acquiring, while a case is being made; Exit stays.
    virtual void DisableActions();

    // The welcome, about, options and case pages.
    void slotShowWelcome();
    void slotBackToCase();
    void slotPushButtonOpenCaseClicked();
    void slotAbout();
    void slotAboutClosed();
    void slotOptions() override;
    void slotOptionsCancel();
    void slotOptionsChanged();
    void slotRestoreOptions(Settings& settings) override;
    void slotBrowseFolder();
    void slotSelectDeviceCancel() override;
    void slotViewShowWelcome(ModelViewController::DataBaseModelState state) override;
    void slotModelAboutToOpen() override;
    void slotModelOpened(Model::DatabaseModel* model) override;
    void slotCaseCreated(const QString& casePath) override;
    void slotRenameMainTitle(const QString& casePath) override;
    void slotModelClosed() override;
    void slotViewHidePropertiesAndPanel(Model::DatabaseModel* model) override;
    void slotViewCaseInfo();
    void slotOnShowCaseInfo(const Model::CaseInfo& caseInfo, const QHash<QString, int>& columnLengths) override;
    void slotUpdateTotalSize();
    void slotShowHelp();
    void slotAboutQT();
    void slotCheckForUpdates();
    void slotChangeToolbarButton(bool hide);
    void slotClose();

    // The plug-in's questions: each runs its dialog modally and writes the answer before it returns.
    void slotRequestPin(int* abort, int triesLeft, QString* pin) override;
    void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) override;
    void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength) override;
    void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace) override;
    void slotShowMessage(const QString& caption, const QString& text,
        ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information) override;
    void slotShowMessageWithWait(QString caption, QString text, bool wait) override;
    void slotShowPreAcquisitionOptionsDialog(QString title, QString shortDescription,
        PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept) override;
    // Two options whose texts are one answer not accepted, every option unticked.
    virtual void AskPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept);

    // The device list, the picked device and case creation.
    void slotAppearedDevice(const Autodetect::DeviceInfo& device) override;
    void slotDisappearedDevice(const Autodetect::DeviceInfo& device) override;
    void slotAcquisitionStarted() override;
    void slotInternalInfoLoaded(const PluginManager::InternalInfo& internalInfo) override;
    void slotBeforeCreateCase() override;
    void slotCreateCaseProgress(int progress, QString text) override;
    void slotAfterCreateCase() override;
    virtual void SetupAcquisitionButtons(int pluginId);
    // Shows the select-feature page; an edition may start the acquisition instead.
    virtual void ShowSelectFeaturePage();

    // The acquisition panel while a run lasts, and its outcome.
    void slotAcquisitionDataStarted() override;
    void slotFeatureFound(QString featureName) override;
    void slotNewFeatureAcquired(int index) override;
    void slotFeatureFailed(int index) override;
    void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) override;
    void slotOnTotalProgress(int progress) override;
    void slotUpdateElapsedTimeAcquisition(const QTime& time) override;
    void slotEnableCancel(bool value) override;
    void slotContentFeatureAcquired(int contentBits) override;
    void slotContentFeatureLoaded(int contentBit) override;
    void slotAcqusitionEndAbort(bool aborted) override;
    // The import found no cases folder: what a case offers stays off.
    void slotStartingAcquisitionFailed() override;
    void slotAcquisitionFinished(const ModelViewController::AcquisitionOutcome& outcome) override;

    // The evidence tree and the grid tabs of the picked kind of content.
    void slotContentFeatureFound(int type) override;
    void slotContentFeatureSelected(int index);
    void slotGridModelsChanged(const QVector<ModelViewController::GridModel>& grids) override;
    void slotCurrentGridChanged(int featureIndex, int gridIndex, int row, int column) override;

    // The details panel. Its requests go to the controller, whose answers carry the open case or null.
    void slotOnShowHidePropertiesAndPanel();
    void slotOnShowProperties();
    void slotOnShowBookmarks();
    void slotOnShowAcquisitionDetails();
    void slotOnShowExtendedView();
    void slotOnShowSearchResult();
    void slotViewProperties(Model::DatabaseModel* database) override;
    void slotViewBookmarks(Model::DatabaseModel* database) override;
    void slotViewAcquisitionDetails(Model::DatabaseModel* database) override;
    void slotViewExtendedView(Model::DatabaseModel* database) override;
    void slotViewSearchResult(Model::DatabaseModel* database) override;
    void slotPropertiesLoaded(const QList<QHash<QString, QString>>& properties) override;
    void slotOnTabWidgetClick(int index);
    void slotPropertiesViewVisibilityChanged(bool visible);
    void slotExtendedViewDataChanged(const QByteArray& data, int cellType) override;
    // Another cell, grid, category or picture: what the extended view and the recovered-data viewer show belongs to
    // the item before.
    void slotSelectionLeftCell();
    void slotOnCaseIsEmpty() override;
    // Shows or hides the panel and keeps the details button's text in step with it.
    void SetPropertiesPanelVisible(bool visible);

    // The picture, multimedia and recovered-data galleries, the recovered-data viewer and the map.
    void slotGraphicsModelsBeginChanging(int count) override;
    void slotGraphicsModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotGraphicViewPageLoaded(int index, int count) override;
    void slotGraphicsModelsLoadNextPage();
    void slotGraphicsModelsLoadPrevPage();
    void slotGraphicsModelsEndChanging() override;
    void slotMultimediaModelsBeginChanging(int count) override;
    void slotMultimediaModelsChanged(
        int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotMultimediaModelsEndChanging() override;
    void slotRecoveredDataModelsBeginChanging(int count) override;
    void slotRecoveredDataModelsChanged(
        int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType) override;
    void slotRecoveryModelsEndChanging() override;
    void slotGoogleEarthDataModelsBeginChanging(int count) override;
    void slotLoadKML(QString kml) override;
    void slotCurrentGraphicsChanged(int featureIndex, int graphicIndex) override;
    void slotCurrentMultimediaChanged(int featureIndex, int graphicIndex) override;
    void slotCurrentRecoveredDataChanged(int featureIndex, int graphicIndex) override;
    void slotOpenFileWith(int id);
    void slotOpenFileWithRecoveryDataViewer(int id);
    void slotLoadFileToRecoveryDataViewer(const QByteArray& data) override;
    void slotRecoveryDataViewerEncodingChanged();
    void slotChangeRecoveryDataViewerEncoding(const QByteArray& data) override;
    void slotHideMainRecoveredDataViewer();
    // "25 Items" once the last item has come, "Loading... (Item 3 of 25)" before it; nothing for a null label.
    void SetLoadingLabel(QLabel* label, int index, int count);
    // The search tab: a search of the text line or of a word list, its hits and its end.
    void slotStartSearchText();
    void slotSearchWordListSelected();
    void slotStopSearch();
    void slotSearchItemFound(const Model::SearchResult& hit, int id) override;
    void slotOnProgress(int progress) override;
    void slotSearchFinished() override;
    void slotSearchAborted() override;
    void slotSearchResultDoubleClicked(const QModelIndex& hit);

    // The bookmarks tab: its rows follow the case model's bookmark list, position for position.
    void slotBookmarkAdded(const Model::BookmarkData& bookmark) override;
    void slotBookmarksLoaded(const QVector<Model::BookmarkData>& bookmarks) override;
    void slotDeleteBookmarkView(const QVector<int>& rows) override;
    void slotBookmarksDoubleClicked(QTableWidgetItem* item);
    void slotEditBookmark(QTableWidgetItem* item);
    void slotDeleteBookmark(const QVector<int>& rows);
    void slotDeleteAllBookmarks();
    void slotShowBookmarksContextMenu();

    // The acquisition details tab: the summary stored in the opened case.
    void slotAcquisitionDetailsLoaded(const Model::AcquisitionResult& result) override;
    // The export-to-Excel page: its destination, the run and its outcome.
    void slotOnExport();
    void slotOnExportBrowse();
    void slotOnExportSave();
    void slotOnCancelExport();
    // One click on the abort button runs these two, in this order.
    void slotOnExportingCancel();
    void slotOnAbortExport();
    void slotOnProgressExport(const QString& text) override;
    void slotShowStatus() override;
    void slotShowExportError(const QString& result) override;
    void slotOnExportFinished();
    // Every action of the four header menus, whatever the case offers.
    void SetMenusEnabled(bool enabled);

    // The item exports of the gallery, multimedia and recovered-data pages, and their progress lines.
    void slotAddGraphicsToBookmark(int id);
    void slotExportGraphicsItem(int id);
    void slotExportAllGraphics();
    void slotExportAllMultimedias();
    void slotExportAllRecoveredData();
    void slotExportGraphicsBegin(int count) override;
    void slotExportGraphicsProgress(int index, int count) override;
    void slotExportMultimediasBegin(int count) override;
    void slotExportMultimediasProgress(int index, int count) override;
    void slotExportRecoveredDataBegin(int count) override;
    void slotExportRecoveredDataProgress(int index, int count) override;
    void slotOnSaveAs();
    void slotOnExportToKorvath();

    // Validation of the open case in the view's one validation dialog.
    void slotValidateCase();
    void slotShowValidationDialog() override;
    void slotOnSetProgress(int progress) override;
    // Does nothing while no validation has been shown.
    void slotSetValidationProgress(int progress);
    void slotOnCancelValidate();
    void slotShowGoodValidateResult() override;
    void slotShowBadValidateResult() override;
    // Closes the validation dialog, if any, before it tells the examiner; a waiting validator goes on after.
    void slotShowCaseCorrupted() override;

public slots:
    virtual void slotStartAcquisition();
    // Only an edition with an import offers it.
    virtual void slotStartImport();
    void slotDeviceSelected(QVariant deviceInfo);
    void slotSetDeviceImage(PluginManager::PluginIdEnum pluginId);
    void slotChooseDevices();
    void slotSelectFeatureCancel();
    void slotStartAquisitionCancel();
    void slotStartAcquisitionAllData();
    void slotStartAcquisitionTextualData();
    void slotAbortAcqusitionProcess();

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
    // The style-sheet root, the edition folder and the file.
    QString DialogStyleSheetPath(const QString& fileName);
    // The key's translation among the shared texts and the plug-ins' keys.
    static QString ConstantText(const QString& key);
    // The text shown literally and centred.
    static QString MakeProgressHtml(const QString& text);
    void ClearDeviceList();
    void PrepareAcquisitionView();
    // The preparation bar of the page that case creation started on; null on any other page.
    QProgressBar* GetCaseCreationProgressBar();
    void EnableCaseCreationControls(bool enable);
    // Of the evidence-tree item of that content bit, when there is one.
    void StopWaitAnimation(int contentBit);

    // The free-space question's disk query.
    FreeSpaceQuery freeSpaceQuery_ = QueryFreeSpace;

    void slotEnableActions(ModelViewController::DataBaseModelState state);

    // The checks of a chosen cases folder, in order; the first that fails shows its box and refuses the folder.
    bool AcceptCasesFolder(const QString& path);

    // The menu entries; each adds its entry to the menu.
    void CreateOpenAction(QMenu* menu);
    void CreateSaveAsAction(QMenu* menu);
    void CreateCaseInfoAction(QMenu* menu);
    void CreateAcquisitionAction(QMenu* menu);
    void CreateImportAction(QMenu* menu);
    void CreateExportToExcelAction(QMenu* menu);
    void CreateExportToKorvathAction(QMenu* menu);
    void CreateExitAction(QMenu* menu);
    void CreateValidateCaseAction(QMenu* menu);
    void CreateOptionsAction(QMenu* menu);
    void CreateCheckUpdatesAction(QMenu* menu);
    void CreatePropertiesAction(QMenu* menu);
    void CreateBookmarksAction(QMenu* menu);
    void CreateAcquisitionDetailsAction(QMenu* menu);
    void CreateExtendedViewAction(QMenu* menu);
    void CreateSearchResultAction(QMenu* menu);
    void CreateHelpAction(QMenu* menu);
    void CreateAboutQtAction(QMenu* menu);
    void CreateAboutAction(QMenu* menu);
    // The light editions' Tools menu: Options, Validate Case, a separator and Check for Updates.
    void CreateToolsMenuWithUpdates();
    // The menu of a header button, owned by it, filled by the builders and set on it.
    void SetMenu(QPushButton* button, const std::function<void(QMenu*)>& fill);

    // The device table's captions and pictures, filled once by SetupWidgets.
    void FillDeviceTable();
    // "ASCII" and then each Unicode encoding, and each of the edition's further ones, that the system offers, once,
    // in the order of its codec list.
    void FillEncodings(const QStringList& editionEncodings = {});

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
    // The sheet that the light editions give the case tables, as to every other widget of theirs; unset, the tables
    // keep their own.
    std::optional<QString> gridTableSheet_;
    // The search's hits on their way into the results table.
    std::unique_ptr<SearchHitsFeed> searchHits_;
    QMutex startSearchMutex_;
    // Plug-in identifier to its one (caption, picture resource) pair.
    QHash<int, QHash<QString, QString>> deviceTable;
    std::shared_ptr<ValidateDialog> validateDialog_;
    QColor thumbnailBackgroundColor_;
    QColor thumbnailCaptionColor_;
    bool caseOpened_ = false;
    // Whether the case being opened comes from its file; the case that an acquisition creates has no root item yet.
    bool openingFromFile_ = false;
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
    // Whether symbolic links can stand in for a cases folder whose path Latin-1 cannot hold (0 when they can).
    std::function<int()> checkLinkSupport_;
    // Opens the user manual, once an application for its type is found in these folders.
    std::shared_ptr<IDocumentOpener> documentOpener_;
    XdgFolders xdgFolders_;
    // The last export's outcome: empty after a success. The export manager's by default.
    std::function<QString()> exportErrorText_;

private:
    // The search tab's running state, with the results of the last search removed.
    void PrepareSearchTab();
    void SetSearchInputEnabled(bool enabled);
    void HideSearchProgress();
    // The search tab's idle state, its label the text followed by the number of hits listed.
    void EndSearch(const QString& text);
    // The bookmark's row: a copy of its item, its short and its detailed description.
    void FillBookmarkRow(int row, const Model::BookmarkData& bookmark);
    // Leaves the options, about or export page for another of them without stacking, and keeps the page to return to;
    // false, with nothing changed, when the page is already shown.
    bool EnterStackedPage(int mainPage);
    // The root item's properties, where the acquisition keeps the device's; none when the case has no root item or
    // cannot be read, which is logged (and a corrupted case reported).
    QList<QHash<QString, QString>> ReadRootProperties(Model::DatabaseModel& database);
    // Names the case's source by the name its root item records, when it has one.
    void ShowRecordedDeviceName(Model::DatabaseModel& database);
    // The properties the Properties tab shows: the picture's own while one is shown full-size, else the device's.
    QList<QHash<QString, QString>> ReadShownProperties(Model::DatabaseModel& database);
    // The stored file shown full-size on the current data page; -1 when none is.
    int ShownPictureId() const;
    // Asks again for the Properties tab when it is in view, so that it follows the picture shown.
    void RefreshShownProperties();
    // The empty data page, with the word that says why nothing is shown.
    void ShowEmptyDataPage(const QString& why);
    void FillPropertiesTable(const QList<QHash<QString, QString>>& properties);
    // Shows the panel on that tab and the case page.
    void ShowPanelTab(QWidget* tab);
    // A status picture drawn to stand out on the edition's ground, from the evidence tree's picture folder.
    QString StatusPicture(const char* name) const;
    // Puts the Extended View tab back at its place, when it is not a tab.
    void InsertExtendedViewTab();
    // Highlights the kind's tree item, selects the item in the gallery and shows the data page.
    void JumpToItem(GraphicsViewWidget* gallery, int dataPage, int featureIndex, int index);
    // The number of thumbnails in the gallery, once it has its view.
    void ShowItemCount(GraphicsViewWidget* gallery, QLabel* label);
    // Clears the picture gallery and turns the paging off until the next page has come.
    void LeavePicturePage();
    // The bytes as text in the encoding the viewer's box names.
    void ShowInRecoveredDataViewer(const QByteArray& data);
    // One of the cases-folder refusals.
    void ShowFolderRefusal(const char* titleKey, const char* textKey);
    // One entry: its translated text and tool tip, shortcut, starting state and slot, added to the menu.
    QAction* AddEntry(QMenu* menu, const char* key, const QKeySequence& shortcut, bool enabled, void (MVC_View::*slot)());
    // The lines of a bulk item export on the label of its page.
    void ShowExportStart(QLabel* label, int count);
    // False, after telling the examiner why, when no workbook can be written at the path.
    bool AcceptsExportDestination(const QString& path);
    void ShowExportFailure(const QString& text);
    void ShowExportProgress(QLabel* label, int index, int count);
    // A result in the validation dialog: its text, its icon, no bar, and the button that closes it.
    void ShowValidationResult(const QString& text, const QString& iconPath, const QString& buttonText);

    // On the empty data page; made by the base setup.
    QLabel* emptyDataNote_ = nullptr;
};

} // namespace ModelViewController
