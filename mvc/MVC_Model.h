#pragma once

#include "model/DatabaseModel.h"
#include "model/IModel.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/BookmarkData.h"
#include "mvc/CaseWork.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "pluginmanager/ICaseModel.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "widgets/CustomTableModel.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QPair>
#include <QPixmap>
#include <QQueue>
#include <QScopedValueRollback>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IDocumentOpener;
class QTableWidgetItem;
class QWidget;

namespace Model {
class PixmapLoadThread;
} // namespace Model

namespace ModelViewController {

class RecoveredDataCheck;

// The case model: owns the one case database object, creates and opens cases for the controller, and
// keeps what the open case holds as the lists the views show. Lives on the GUI thread; every box it
// shows has the main window as parent and runs through the modal seam.
//
// Its operations are spread over files by concern: the case life cycle (MVC_Model.cpp), the content
// features and the clearing of the lists (MVC_ModelContents.cpp), the case information and the device's
// properties (MVC_ModelCaseInfo.cpp), the acquisition summary (MVC_ModelAcquisitionSummary.cpp), the loaders
// of the stored-file categories (MVC_ModelLoaders.cpp), the export of stored files (MVC_ModelExport.cpp,
// MVC_ModelExportTask.cpp), open with (MVC_ModelOpenWith.cpp), the data for the viewers (MVC_ModelViewers.cpp)
// and the bookmarks (MVC_ModelBookmarks.cpp).
class MVC_Model : public Model::IModel, public ICaseModel {
    Q_OBJECT

public:
    explicit MVC_Model(QWidget* mainWindow);
    ~MVC_Model() override;

    // Creates and opens the case on a pool thread and returns at once; `created` runs on this thread once the work has
    // ended, with whether the case is open. Nothing waits for it here: its end is delivered by whichever loop this
    // thread runs then, the main loop or one that the examiner opened meanwhile (a menu, a dialog, a drag), which
    // would hold a wait below it until it ended. The view disables its controls for the creation, and the controller
    // refuses or puts off what the window still asks meanwhile (IsCaseTaskRunning). A creation that is refused (the
    // program quits, another case task runs) tells `created` false at once.
    void CreateNewCase(const QString& path, std::function<void(bool created)> created);
    // Waits until a creation begun has ended and told its caller: before the case is closed for good.
    void WaitForCreation();
    // True while a pool task of the model waits: CreateNewCase's, OpenCase's, or a read of the lists or a table for
    // a plug-in's thread.
    bool IsCaseTaskRunning() const { return caseTaskRunning_; }
    // Attaches the case and reads what the views first show on pool threads while this thread waits with its input
    // going: a large case holds the window for long otherwise. The view shows no case until the open's end, and the
    // controller refuses or puts off the case operations meanwhile. The questions and boxes stay here.
    bool OpenCase(const QString& path);
    // The program's box that the case at the path could not be opened, naming the cause.
    void ShowOpenRefusal(const QString& path, Model::CaseLifeCycle::OpenRefusal refusal);
    // Null until the first create or open; the same object for the model's whole life after that.
    Model::DatabaseModel* GetDatabaseModel() override;
    // How far the pool task of CreateNewCase came.
    enum class CreateOutcome { NotCreated, NotOpened, Opened };
    // The pool task of CreateNewCase. Catches and logs every exception of the create and the open.
    CreateOutcome CreateCaseWorker(const QString& path);
    // What CreateNewCase does once its pool task has ended: the view told, a failure shown; whether the case is open.
    bool FinishCreation(const QString& path, CreateOutcome outcome);
    // Releases the grid records and empties every list of the model.
    void ClearModels();
    // The content kinds the case holds (DatabaseModel::GetDatabaseContents), each not yet known added as found and
    // reported loaded.
    void LoadContentFeatures(const QList<uint32_t>& bits);

    // Content-feature bits in the order they became known.
    const QVector<int>& GetContentFeatures() const { return contentFeatures_; }
    const QVector<QVector<GridModel>>& GetGridGroups() const { return gridGroups_; }
    // What the running acquisition has reported so far.
    const Model::AcquisitionResult& GetPendingAcquisitionResult() const { return pendingAcquisitionResult_; }

    // Export of stored files, open with and the viewers' data.
    // Qt's critical box that a file cannot be overwritten.
    void ShowCannotSaveMessage();
    // Qt's critical box that the chosen file is the open case itself, reached under another of its names.
    void ShowOpenCaseItselfMessage();
    // Cancels a running bulk export and waits for it: before the loaders stop and before any case operation.
    void StopExportTask();
    bool IsExportRunning() const { return exportTask_.isRunning(); }
    // What opens a file with the system's default application; DesktopDocumentOpener unless set.
    void SetDocumentOpener(std::shared_ptr<IDocumentOpener> opener);

signals:
    void signalModelClosed();
    void signalModelAboutToOpen();
    void signalModelOpened(Model::DatabaseModel* model);
    void signalCaseCreated(QString filePath);
    void signalCaseOpened(QString filePath);
    void signalContentFeatureFound(int featureType);
    void signalContentFeatureLoaded(int featureType);
    void signalInternalInfoLoaded(PluginManager::InternalInfo internalInfo);
    void signalOnShowCaseInfo(Model::CaseInfo caseInfo, QHash<QString, int> columnsLength);
    void signalPropertiesLoaded(QList<QHash<QString, QString>> properties);
    void signalBookmarksLoaded(QVector<Model::BookmarkData> bookmarks);
    void signalAcquisitionResultLoaded(Model::AcquisitionResult acquisitionResult);
    void signalCreateCaseProgress(int index, QString progresstext);
    void signalAfterCreateCase();
    void signalCaseCorrupted();
    void signalShowMessage(
        QString caption, QString text, ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information);
    void signalExportGraphicsBegin(int count);
    void signalExportGraphicsProgress(int index, int count);
    void signalExportMultimediasBegin(int count);
    void signalExportMultimediasProgress(int index, int count);
    void signalExportRecoveredDataBegin(int count);
    void signalExportRecoveredDataProgress(int index, int count);
    void signalExtendedViewDataChanged(QByteArray data, int cellType);
    void signalSendBinaryStreamForRecoveryViewer(QByteArray data);
    void signalSendBinaryDataStrimOnEncodingChanged(QByteArray data);

public slots:
    void slotModelClosed();
    // Tells the examiner that the case's file was moved or replaced while open: where the case is now and whether it
    // is at rest, and what lies at the path it was opened by, which was left as it is.
    void slotCaseMovedWhileOpen(const Model::MovedCase& moved);
    // Each bit of the argument that is not yet known, in the order of ContentFeatureOrder.
    void slotContentFeatureFound(int featureType);
    void slotPropertiesAcquired();
    void slotOnShowCaseInfo();
    void slotCaseInfoChanged(Model::CaseInfo caseInfo);
    // Stores the summary of the acquisition that just ended with the features reported since the last one.
    // Reached directly from the acquisition manager, which would only log an exception: a failed write is
    // logged and reported through signalShowMessage here, and nothing leaves the slot.
    void slotAddAcquisitionResult(Model::AcquisitionResult& resultInfo);
    void slotFeatureFound(QString featureName);
    void slotFeatureFailed(int index);
    void slotNewFeatureAcquired(int index);
    void slotExportGraphicItem(int fileId);
    void slotExportAllGraphics();
    void slotExportAllMultimedias();
    void slotExportAllRecoveredData();
    void slotOpenFileWith(int id);
    void slotOpenFileWithRecoveryDataViewer(int fileId);
    void slotTableItemClicked(QTableWidgetItem* item);
    void slotOnGetBinaryStreamForRecoveryViewer();

    // Grid models (MVC_ModelGrids.cpp).
public:
    // Makes sure the category at that position of the found list has its grids and, for stored files, its
    // loader list; -1 tells the view there are none. Quiet shows no wait dialog and sends nothing for -1; the
    // recovered data (bit 128) sends its grids even then. Runs under the fill lock and processes no events, so
    // that a blocking request waiting for this thread is answered only once the fill is done. Raises the case
    // database's errors.
    void FillModels(int index, bool quiet);

signals:
    void signalGridModelsChanged(const QVector<ModelViewController::GridModel>& grids);

public slots:
    void slotSetSelected(int index);
    // A plug-in's thread asks for every category's grids (quietly) before it reads one back.
    void slotFillAllModels() override;
    void slotGetTable(int gridId, Model::GridTableCopy* copy) override;

private:
    // Reads the category's grids unless its group already holds them. A quiet fill (a search hit, a plug-in's
    // read, a bookmark) makes no tables: a category can hold hundreds of grids, and making their widgets at
    // once holds the GUI thread for a second. The examiner's selection makes them all behind the wait dialog.
    void FillGrids(int index, bool quiet);
    // The category's grid records, without tables.
    void ReadGrids(int index);
    // Fills every category quietly, as the slot does, without its trace lines: a search's file hit fills them each time.
    void FillAllModels();
    // Reads on a pool thread the lists that a quiet fill of every category would read here.
    void ReadListsOfFill();
    // Before a category's tables: reads the lists it still lacks (grids, stored files) on a pool thread while the window
    // takes input, and attaches this thread there (CallerAttach), so that neither the read, which waits for the case's
    // lock that a writer's commit can hold for seconds, nor this thread's first attach holds the window. They are kept
    // for the pick's fill (pickLists_).
    void ReadListsOfSelection(int index);
    // Before a category's tables are made: reads what making them reads (each grid's count, captions and first row
    // IDs) on a pool thread while the window takes input, into models kept for the pick's fill (pickModels_).
    void ReadTablesOfSelection(int index);
    // The category's grids as records without tables, read when the case's change count was readAt.
    void SetGrids(int index, const QVector<QPair<uint32_t, QString>>& named, uint64_t readAt);
    // Whether the category's grids have been read: it holds some, or it held none when the case was as it is now.
    bool GridsRead(int index) const;
    // Makes the tables that the category's grids still lack.
    void MakeTables(int index);
    // The place of the first record that shows the grid; false when none does.
    bool FindShownGrid(int gridId, int* index, int* member) const;
    // The table of a grid of the group, made when it is first needed, over the model given if there is one.
    CustomTableWidget& GridTable(int index, int member, std::unique_ptr<CustomTableModel> model = nullptr);
    // A model of the grid that has read nothing yet.
    std::unique_ptr<CustomTableModel> NewTableModel(int gridId) const;
    // The table of one grid: every table the model makes comes from here, where the model connects to it.
    CustomTableWidget* CreateTable(std::unique_ptr<CustomTableModel> model);
    // Every record that leaves the model carries its table.
    void EmitGridModels(int index);

    // Bookmarks (MVC_ModelBookmarks.cpp). Every slot catches the case database's errors, logs them and reports
    // them through signalShowMessage; positions outside the list do nothing.
public:
    // In the order the case returned them at open, then in the order of adding: the view's positions.
    const QVector<Model::BookmarkData>& GetBookmarks() const { return bookmarks_; }

signals:
    // A grid row's bookmark carries bookmark id -1; the list keeps the stored id.
    void signalBookmarkAdded(Model::BookmarkData bookmark);
    // The positions removed, highest first; the view removes the same rows in the same order.
    void signalDeleteBookmarkView(QVector<int> rows);

    // Search hits (MVC_ModelSearch.cpp).
public:
    void ClearSearchResults();

signals:
    // The placed hit and its position in the hits list.
    void signalSearchItemFound(Model::SearchResult result, int id);
    // What a picked bookmark or search hit makes the view show.
    void signalCurrentGridChanged(int featureIndex, int gridIndex, int row, int col);
    void signalCurrentGraphicsChanged(int featureIndex, int graphicIndex);
    void signalCurrentMultimediaChanged(int featureIndex, int multimediaIndex);
    void signalCurrentRecoveredDataChanged(int featureIndex, int recoveredDataIndex);

public slots:
    void slotBookmarkCurrentIndexChanged(int index);
    void slotAddToBookmarks(CustomTableWidget* table, int row, int column);
    // Deletes exactly the bookmarks at these positions, whatever their order; repeated positions count once.
    void slotDeleteBookmark(QVector<int> aRows);
    void slotOnBookmarkEdit(int index);
    void slotDeleteAllBookmarks();
    void slotAddGraphicsToBookmark(int fileId);

private:
    // Where a bookmark's row is shown: category position, grid position in its group, row and column.
    struct BookmarkPlace {
        int feature = -1;
        int grid = -1;
        int row = -1;
        int column = 0;
    };
    // Reads the case's bookmarks and places them. Raises the case database's errors.
    void LoadBookmarks();
    // Keeps the bookmarks read, each with a table item of its stored cell; one located in a grid gets its row's
    // summary cell instead.
    void PlaceBookmarks(const QVector<Model::StoredBookmark>& read);
    // True only for a grid bookmark found in a grid; a stored file's category is filled quietly instead.
    bool LocateBookmark(const Model::BookmarkData& bookmark, BookmarkPlace* place);
    // Starts, quietly, the loader of the stored-file category that holds the bookmarked file, so that showing
    // the bookmark later finds the file in the category's list.
    void FillCategoryOfFile(const Model::BookmarkData& bookmark);
    // The grid record whose table this is (groups in order, grids in order).
    bool FindTable(const CustomTableWidget* table, BookmarkPlace* place) const;
    void AddGridBookmark(CustomTableWidget& table, int row, int column);
    void AddFileBookmark(int fileId);
    void EditBookmark(int index);
    void ShowBookmark(const Model::BookmarkData& bookmark);
    void ShowStoredFile(const Model::BookmarkData& bookmark);
    // Stores the bookmark with its properties text, all or nothing; the bookmark's new id.
    int StoreBookmark(const Model::BookmarkData& bookmark, const QString& propertiesText);
    // Runs one bookmark operation of a slot; false when the case database failed, which is logged and reported.
    bool RunBookmarkOperation(const char* operation, const std::function<void()>& work);

public slots:
    // Files a hit of the search under its category, keeps it and tells the view; a hit that fits no
    // category is dropped. Fills the categories it needs quietly.
    void slotSearchItemFound(Model::SearchResult result);
    // Makes the view show what the kept hit at that position points at; nothing for a position out of range.
    void slotSearchResultCurrentIndexChanged(int index);

private:
    bool PlaceCellHit(const Model::SearchResult& result);
    bool PlaceFileHit(const Model::SearchResult& result);
    void KeepHit(Model::SearchResult result, int bit, int memberIndex);
    void ShowGridCell(int featureIndex, const Model::SearchResult& hit);

private:
    // What create and open both start with: the lists emptied and the view told of no bookmarks.
    void Reset();
    // The case database object, made on first need, or the one made before, closed.
    void PrepareDatabase();
    // A second case operation while a case is being created or opened would close the database the pool task
    // uses, and none starts once the program is quitting: it is refused with a log line.
    bool RefusedWhileCaseTask(const char* operation) const;
    // Runs the work on a pool thread while this thread waits, with user input held back unless the flags let it
    // through, then closes the pool thread's connection; what the work raised is raised again here. While it runs
    // the controller puts off the window's close and refuses the case operations (IsCaseTaskRunning).
    template <typename Result>
    Result RunCaseTask(const std::function<Result()>& work,
        QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents, CallerAttach attach = CallerAttach::No)
    {
        const QScopedValueRollback<bool> running(caseTaskRunning_, true);
        // The task's queued signals all reach the view before the wait ends.
        return RunCaseWork(*database_, work, flags, attach);
    }
    // The steps of OpenCase after the database object is ready; exceptions go to OpenCase.
    bool OpenPreparedCase(const QString& path);
    // What the case's schema version asks of the open, read with the attach.
    struct SchemaVerdict {
        bool canUpdate = false;
        bool newerThanProgram = false;
        bool updateNeeded = false;
    };
    static SchemaVerdict ReadSchemaVerdict(Model::DatabaseModel& database);
    // Whether the case is at the schema's version, upgraded with the examiner's consent if it was not.
    bool BringCaseUpToDate(const SchemaVerdict& verdict);
    // Each found category's grids and stored files as the open read them, for the category's first selection,
    // which then reads nothing on this thread.
    struct CategoryLists {
        // The case's change count before they were read: they hold only while it stays the same.
        uint64_t changeCount = 0;
        std::map<int, QVector<QPair<uint32_t, QString>>> grids;
        std::map<int, QVector<QPair<uint32_t, uint32_t>>> files;
    };
    // What the open shows first, read off this thread. A read that fails ends the reading: what came before it is
    // shown, then its failure raised, as when the reads ran here. A category's lists are the exception: one that
    // cannot be read is left out, and fails when that category is picked.
    struct CaseOverview {
        QList<uint32_t> contents;
        std::optional<PluginManager::InternalInfo> rootInternalInfo;
        std::optional<QList<QHash<QString, QString>>> rootProperties;
        QVector<Model::StoredBookmark> bookmarks;
        Model::AcquisitionResult summary;
        CategoryLists lists;
        std::exception_ptr failure;
    };
    // Reads nothing of this object but its constant tables and the database pointer: it runs on a pool thread.
    CaseOverview ReadCaseOverview(Model::DatabaseModel& database) const;
    // The grids and stored files of the categories, as ReadCaseOverview reads them; runs on a pool thread too.
    CategoryLists ReadCategoryLists(Model::DatabaseModel& database, const std::vector<int>& bits) const;
    // Keeps lists read off this thread for the categories' next fill, with those kept before that still hold.
    void KeepCategoryLists(CategoryLists read);
    // Whether the category's list is kept and the case has not changed since it was read.
    template <typename List> bool HoldsOpenList(const std::map<int, List>& lists, int bit) const
    {
        return lists.count(bit) != 0 && openLists_.changeCount == database_->ChangeCount();
    }
    // The category's list as the pick being filled read it, else as the open read it while the case has not changed
    // since; taken once, with the change count it was read at.
    bool TakeOpenGrids(int bit, QVector<QPair<uint32_t, QString>>* grids, uint64_t* readAt);
    bool TakeOpenFiles(int bit, QVector<QPair<uint32_t, uint32_t>>* files, uint64_t* readAt);
    void StoreAcquisitionResult(Model::AcquisitionResult& resultInfo);
    void SetPendingFeatureStatus(int index, int32_t statusCode);
    // The program's message box; the standard button clicked.
    int ShowMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Export of stored files, open with and the viewers' data.
    // What the export of one category reads and signals.
    struct ExportCategory {
        int bit;
        void (MVC_Model::*begin)(int);
        void (MVC_Model::*progress)(int, int);
    };
    enum class WriteResult { Written, NotCreated, Failed, Cancelled };
    // The evidence item's name of a stored file, as the device gave it.
    QString StoredFileName(int fileId);
    // Copies the stored file to a file opened write-only with the mode added, removing what it left there when the
    // copy fails.
    WriteResult WriteStoredFile(int fileId, const QString& path, QIODevice::OpenMode mode, const std::atomic_bool* cancel);
    void ExportAll(const ExportCategory& category);
    // The pool task of a bulk export: writes the files, then reports those it could not write.
    void RunExportTask(const QString& folder, const ExportCategory& category);
    // Resumes the loaders paused for the export of that number, when no later export has paused them since.
    void ResumeLoadersAfterExport(int exportNumber);
    void ShowInvalidPathMessage(const char* comment);
    // The read-only-folder question; whether the examiner wants to choose again.
    bool AskChooseAgainForReadOnlyFolder();
    void ShowCopyFailedMessage();
    // Copies the stored file into a new temporary file kept after closing; its path, empty when that failed.
    QString CopyToTemporaryFile(int fileId);

    // One list of grids per found content feature, at the feature's position in contentFeatures_.
    QVector<QVector<GridModel>> gridGroups_;
    // The case's change count at each category's last read of its grids, by position: a category without grids is
    // read again only once the case has changed, not for every search hit and fill that passes it.
    std::map<int, uint64_t> gridsReadAt_;
    // The same of each files category's list of files, by its bit: one without files is not read again for every hit.
    std::map<int, uint64_t> filesReadAt_;
    std::unique_ptr<Model::PixmapLoadThread> recoveredDataLoader_;
    std::shared_ptr<Model::DatabaseModel> database_;
    QVector<int> contentFeatures_;
    // Content-feature bit -> node types of its grids.
    std::map<int, QList<int>> gridContentsNodeTypesRelation;
    std::unique_ptr<Model::PixmapLoadThread> multimediaLoader_;
    std::unique_ptr<Model::PixmapLoadThread> pictureLoader_;
    Model::AcquisitionResult pendingAcquisitionResult_;
    QVector<Model::SearchResult> searchHits_;
    // A Model::BinaryLoadThread.
    std::unique_ptr<Model::PixmapLoadThread> mapLoader_;
    QVector<Model::BookmarkData> bookmarks_;
    // (stored-file id, item id) of what each loader loads.
    QVector<QPair<uint32_t, uint32_t>> mapItems_;
    QVector<QPair<uint32_t, uint32_t>> recoveredDataItems_;
    QVector<QPair<uint32_t, uint32_t>> multimediaItems_;
    QVector<QPair<uint32_t, uint32_t>> pictureItems_;
    int selectedFeature_ = -1;
    QByteArray clickedCellData_;
    // Files written for "open with", removed by the destructor.
    QList<QString> temporaryFiles_;
    QMutex searchLock_;
    Model::CaseInfo caseInfo_;
    QWidget* mainWindow_;
    QMutex fillLock_;
    QByteArray viewerData_;
    const int productId_ = 9;
    bool caseTaskRunning_ = false;
    CategoryLists openLists_;
    // The lists read for the pick being filled: they serve its fill even when the case has changed since (a run writes
    // on meanwhile), as read at their count, instead of a read on this thread. Empty outside slotSetSelected.
    CategoryLists pickLists_;
    // The table models read for the pick being filled, by grid; its tables are made over them. Empty outside
    // slotSetSelected.
    std::map<int, std::unique_ptr<CustomTableModel>> pickModels_;
    // The running creation's task, and what finishes it once the task has ended (CreateNewCase).
    QFutureWatcher<CreateOutcome> creation_;
    std::function<void(CreateOutcome)> finishCreation_;

    // Export of stored files, open with and the viewers' data.
    QFuture<void> exportTask_;
    std::atomic_bool exportCancel_ { false };
    // The running export paused the loaders, and which export that is.
    bool loadersPaused_ = false;
    int exportNumber_ = 0;
    std::shared_ptr<IDocumentOpener> documentOpener_;
    // The loaders of the stored-file categories: pictures 16, multimedia 32, recovered data 128, map 512
    // (MVC_ModelLoaders.cpp).
public:
    // Stops and deletes every loader (and the recovered-data check) before the case database is closed or
    // reused; what they queued and the view has not yet received never reaches it.
    void StopLoaders();
    // Holds the running picture, multimedia and recovered-data loaders still, for the bulk export.
    void PauseLoaders();
    void ResumeLoaders();
    // The category's loader thread; null before its first start and after a stop.
    const Model::PixmapLoadThread* GetLoaderThread(int bit) const;

signals:
    void signalGraphicsModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalGraphicsModelsBeginChanging(int count);
    void signalGraphicsModelsEndChanging();
    void signalMultimediaModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalMultimediaModelsBeginChanging(int count);
    void signalMultimediaModelsEndChanging();
    void signalRecoveredDataModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalRecoveredDataModelsBeginChanging(int count);
    void signalRecoveryModelsEndChanging();
    void signalGoogleEarthDataModelsChanged(QString kml);
    void signalGoogleEarthDataModelsBeginChanging(int count);
    void signalGoogleEarthModelsEndChanging();
    // (items loaded so far, item count) of the gallery page just loaded.
    void signalGraphicViewPageLoaded(int index, int count);
    void signalLoadNextPage();
    void signalLoadPrevPage();

public slots:
    void slotPixmapLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType);
    void slotMultimediaLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType);
    void slotRecoveredDataLoaded(QPixmap pixmap, QString itemText, int index, int count, int id, int nodeType);
    void slotGoogleEarthDataLoaded(QByteArray data);
    void slotLargeBinaryDetected();
    void slotGraphicsModelsEndChanging();
    void slotMultimediaModelsEndChanging();
    void slotRecoveryModelsEndChanging();

private:
    struct LoaderCategory;
    // A recovered file waiting for the check's answer.
    struct PendingRecoveredItem {
        QPixmap pixmap;
        QString itemText;
        int index;
        int count;
        int id;
        int nodeType;
    };

    static const LoaderCategory& CategoryOf(int bit);
    // FillModels' part for a stored-file category: starts its loader, or replays what a finished one loaded;
    // quiet leaves out the begin signals.
    void FillLoaderModel(int bit, bool quiet);
    // Whether FillLoaderModel would read the category's stored files: none read yet, or none found and the case changed
    // since, and no loader running.
    bool LoaderItemsUnread(int bit) const;
    // The category's stored files as the case lists them now.
    static QVector<QPair<uint32_t, uint32_t>> ReadCategoryItems(Model::DatabaseModel& database, const LoaderCategory& category);
    // The default picture of the category's loader, scaled for a gallery tile.
    static QPixmap DefaultLoaderPicture(int bit);
    void StartLoader(const LoaderCategory& category, bool quiet);
    // The category's thread, made with its connections on first use.
    Model::PixmapLoadThread& LoaderThread(const LoaderCategory& category);
    void ConnectLoader(const LoaderCategory& category, Model::PixmapLoadThread& thread);
    void EnsureRecoveredDataCheck();
    void StopLoader(std::unique_ptr<Model::PixmapLoadThread>& loader);
    // Whether a delivery made under that generation still belongs to the running loaders.
    bool IsCurrent(uint64_t generation) const { return generation == loaderGeneration_; }
    void slotRecoveredDataChecked(bool announced);

    // Default pictures of the multimedia and recovered-data loaders, owned for the model's whole life.
    const QPixmap multimediaPicture_;
    const QPixmap recoveredDataPicture_;
    std::unique_ptr<RecoveredDataCheck> recoveredDataCheck_;
    QQueue<PendingRecoveredItem> pendingRecoveredItems_;
    // Raised by every stop: deliveries queued under an older generation are dropped.
    uint64_t loaderGeneration_ = 0;
};

} // namespace ModelViewController
