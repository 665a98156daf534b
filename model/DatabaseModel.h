#pragma once

#include "model/CaseChanges.h"
#include "model/CaseLifeCycle.h"
#include "model/CaseTransactions.h"
#include "model/MovedCase.h"
#include "model/ThreadConnections.h"
#include "model/grid/CaseGridReads.h"
#include "model/grid/CellValue.h"
#include "model/grid/StoredValueColumns.h"
#include "platform/io/FileIdentity.h"
#include "platform/sync/CriticalSection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextCodec;

namespace PluginManager {
struct CaptionData;
class InternalInfo;
struct PropertyData;
} // namespace PluginManager

namespace Model {

class CaseValidatorWrapper;
class BookmarkWrapper;
class FolderWrapper;
class IModel;
struct AcquiredFeature;
struct AcquisitionResult;
struct CaseInfo;
struct StoredBookmark;

// One case: a Firebird database file made from the template and the schema script. A closed case
// file is kept in the engine's read-only mode. Every thread reaches the file through a connection
// of its own; the public operations are serialised by one recursive lock, which callers that run
// their own queries take as well (GetLock).
class DatabaseModel : public QObject {
    Q_OBJECT

public:
    explicit DatabaseModel(IModel* model);
    ~DatabaseModel() override;
    DatabaseModel(const DatabaseModel&) = delete;
    DatabaseModel& operator=(const DatabaseModel&) = delete;

    // The case's life cycle (CaseLifeCycle) with the case's own parts: Create and Open let go of the evidence tree
    // first, and Close says so (signalDatabaseClosed) once the case is closed.
    bool Create(const QString& casePath, int productId);
    bool Open(const QString& casePath, int productId);
    void Close();
    // Never waits for the lock.
    bool IsOpen() const;
    QString GetDatabasePath() const;

    // (file version, product identifier) of the version row.
    QPair<QString, QString> GetVersion();
    void SetDatabaseCreator(int productId);
    // Runs the statements of a script resource, each in a transaction of its own.
    bool ExecuteScriptForDatabase(const QString& scriptResourcePath);
    static QString GetScriptVersion();
    // The schema version named by the script text's version statement.
    static QString ParseScriptVersion(const QString& scriptText);
    // One row per user column of the table, in position order.
    QSqlQuery GetTableInfo(const QString& tableName);
    // A new query on the calling thread's connection, opened on first use while a case is open. Any
    // statement but a bulk write's own ends the thread's bulk write first, so that it commits at once.
    QSqlQuery GetQuery();
    // GetQuery with the statement prepared (failure reported as ReportQueryError describes). Inside a bulk
    // write that the thread has joined, a statement is prepared once and kept until that bulk write ends,
    // so that a writer repeating it pays for one preparation.
    QSqlQuery PrepareStatement(const QString& text, const char* context);
    // Runs a statement without parameters on a new forward-only query; a failure on damage the engine found throws
    // Utils::CaseCorruptedException, any other is reported as ReportQueryError describes.
    QSqlQuery RunRead(const QString& statement, const char* context);
    // COUNT (*) of a table, with a condition (a WHERE clause) when it is not empty.
    uint32_t GetRowsInTable(const QString& table, const QString& condition);
    // Logs a failed statement and throws: PluginManager::IOException when the disk is full,
    // std::runtime_error "Error executing Query." otherwise.
    [[noreturn]] static void ReportQueryError(const QSqlQuery& query, const char* context);
    [[noreturn]] static void ReportQueryError(const QSqlError& error, const char* context);
    // Whether the case holds no item and no case information; a record the engine cannot read throws
    // Utils::CaseCorruptedException.
    bool IsEmpty();
    // Never waits for the lock.
    bool IsRootNodeCreated() const;
    // Sets the flag IsRootNodeCreated reads: a case closed and opened again still holds the data it had not saved.
    void MarkNewData();
    // The case's change count (CaseChanges): it moves when a change begins and again once it is committed.
    uint64_t ChangeCount() const;
    CaseChanges& Changes();

    // Work on a worker or pool thread ends with this, so that the file can be switched.
    void CloseThreadConnection();
    // Whether the calling thread's connection to the open case is open: its next use of the case attaches nothing.
    bool IsThreadConnected() const;
    Platform::CriticalSection& GetLock() const;
    // Which file is the case: its open with the refusals, its creation and close.
    CaseLifeCycle& LifeCycle();
    // The bulk writes and reads, file groups and transactions of work on the calling thread's connection.
    CaseTransactions& Transactions();
    // The reads of grids for the table views.
    CaseGridReads& GridReads();
    IModel* GetModel() const;

    // The evidence tree's writes. Each is one statement (or a few) on the calling thread's connection,
    // committed at once, with every value bound as a parameter; a failed statement is reported as
    // ReportQueryError describes. Values stored in DATAS pass the cell cryptor first. The forms that take
    // a query run on the caller's query, which must already hold the statement when it says so.
    int AddKRItem(const QString& name, int icon, int meaning, int dataType, const QVariant& parentId);
    int AddGridItem(int itemId);
    int AddBinaryItem(int itemId);
    // Query prepared with InsertRawDataStatement. binaryId null: a value of no binary (-1).
    int AddDatasItem(QSqlQuery& query, const int* binaryId, int type, int crypted, const void* data, int size);
    int AddDatasItem(const int* binaryId, int type, int crypted, const void* data, int size);
    int AddPropertyCell(int dataId);
    int InsertProperty(const PluginManager::PropertyData& property, int itemId);
    // Adds each property, or updates the value of the item's first property of that exact name. The ID
    // of the last property inserted, -1 when none was.
    int AddPropertiesItems(int itemId, const PluginManager::PropertyData* properties, int count);
    // Replaces all properties of the item; the ID of the last one inserted, -1 when none was.
    int SetPropertiesItems(int itemId, const PluginManager::PropertyData* properties, int count);
    // The new text of a stored property value, whose row must carry method 6.
    void UpdatePropertyCellsData(int propertyCellId, const QString& value);
    int AddColumnsItems(int gridId, const PluginManager::CaptionData* captions, int count);
    // Query prepared with InsertRowStatement; the row index is not stored (the rows are numbered in order).
    int AddRowsItems(QSqlQuery& query, int gridId, int rowIndex, bool checked);
    // Query prepared with InsertCellStatement.
    int AddCellsItems(QSqlQuery& query, int rowId, int columnId, int dataId);
    // The internal information of a fresh acquisition: only the plug-in identifier is the plug-in's.
    int AddInternalInfo(int itemId, int pluginId);
    // A default record with the stored plug-in identifier (0 when the item has no internal information).
    PluginManager::InternalInfo GetInternalInfo(int itemId);
    // Removes the item with its whole subtree; the DATAS rows of their values stay.
    void RemoveNode(int itemId);
    // Erases the chunks of a completely written binary (one with a hash); others stay as they are.
    void CleanBinary(const QVariant& binaryId);
    // Rewrites one data row, enciphered with the given method.
    void UpdateData(int dataId, int type, const QByteArray& data, int crypted);
    static const char* const InsertRawDataStatement;
    static const char* const InsertRowStatement;
    static const char* const InsertCellStatement;

    // The item's property names with their value cells, in no defined order; names stored empty are left out.
    std::vector<std::pair<QString, int>> GetPropertiesNamesAndCellValueID(int itemId);
    // The item's properties in order, one single-entry hash (name -> value) each: each text as the views show it
    // (ShownText), or whole for a plug-in, which may store again what it reads.
    enum class PropertyTexts { Shown, Whole };
    QList<QHash<QString, QString>> GetProperties(int itemId, PropertyTexts texts = PropertyTexts::Shown);
    // Stores a value as a new property cell of no binary; the cell's ID.
    int AddPropertyCellData(int type, int crypted, const void* data, int size);
    // Column name -> character length of a table's columns.
    QHash<QString, int> GetColumnsLength(const QString& tableName);
    // Puts apostrophes around the text where it has none.
    static void QuoteString(QString& text);

    // The case's integrity (CaseValidatorWrapper does the work). Sealing a case is storing its global
    // hash, which only Seal does. Each check does nothing when ok is already
    // false or cancel is set, clears ok on a mismatch and stops soon after cancel is set; a full check
    // sets ok, clears cancel and calls them in the order unhashed records, global hash, binaries, grids. A
    // value that cannot be deciphered, or a record of the unhashed tables that cannot be read, throws
    // Utils::CaseCorruptedException.
    // The global hash text of the case as it is now; nothing is stored.
    QString CalculateGlobalDatabaseHash();
    // Seals the case; the engine's text when the hash could not be stored, empty when sealed. Its progress comes
    // through signalSealProgress.
    QString Seal();
    // Whether the case carries a global hash.
    bool IsSealed();
    void ValidateUnhashedRecords(std::atomic_bool* ok, std::atomic_bool* cancel);
    void ValidateGlobalHash(std::atomic_bool* ok, std::atomic_bool* cancel);
    void ValidateBinaries(std::atomic_bool* ok, std::atomic_bool* cancel);
    void ValidateTables(std::atomic_bool* ok, std::atomic_bool* cancel);
    // Grid hashes as (hash text, GRIDS ID): computed for every grid that has rows, and stored each in its
    // grid's row, inside the thread's bulk write if one runs.
    using GridHashList = QVector<QPair<QString, int>>;
    void CalculateHashForGrids(GridHashList* hashes);
    void UpdateGridHashes(const GridHashList& hashes);

    // A stored value as the tables show it: deciphered, with its display text. Throws
    // Utils::CaseCorruptedException for a value that cannot be deciphered and, unless the value is empty, as
    // CellText does. Of a value read in part (a bounded read), the part read is shown and marked as cut.
    static CellValue ShownValue(int type, const QByteArray& bytes, int crypted);
    static CellValue ShownValue(int type, const StoredValueColumns::Read& stored, int crypted);
    // A stored text (a caption, a property, a bookmark's description: UTF-16 up to its first zero unit) as the views
    // show it, from a read bounded as a table's cell is (ShownBounds::ReadBytes): of a text read in part, the part
    // read and the cut mark, named in the log under the context with its DATAS.ID; a zero unit within the part read
    // ends the text there, whole. Throws Utils::CaseCorruptedException for a value that cannot be deciphered.
    static QString ShownText(const StoredValueColumns::Read& stored, int crypted, const char* context, int dataId);
    // The text a table shows for a deciphered value; empty for a picture or an empty value. Throws
    // std::runtime_error "Unknown data type." for a tag without a display.
    static QString CellText(int type, const QByteArray& plain);
    // Whether the tables have a display for values of the tag.
    static bool HasDisplay(int type);
    // The text of a value of tag 2 or 3 as the extended view shows it: UTF-16 code units up to the first
    // zero unit or the end.
    static QString TextUpToNul(const QByteArray& plain);
    // The text a search looks in: a text value's own content (tags 1 to 3), never a placeholder; any
    // other value as CellText gives it, empty for stored bytes. Throws as CellText does.
    static QString SearchedText(int type, const QByteArray& plain);
    // The case information, 15 empty texts when none is stored; it is replaced in one transaction.
    CaseInfo GetCaseInfo();
    void SetCaseInfo(const CaseInfo& info);

    // The summary of an acquisition and its features, stored as plain texts. The reads give empty
    // results for a case of an older schema than the script's.
    int AddAcquisitionResult(const AcquisitionResult& result);
    int AddAcquiredFeature(const AcquiredFeature& feature);
    // The first stored summary without its features, which GetAcquiredFeatures reads with the summary's
    // identifier; both identifiers -1 when there is none.
    AcquisitionResult GetAcquisitionResult();
    QVector<AcquiredFeature> GetAcquiredFeatures(int acquisitionResultId);

    // Bookmarks, kept by the bookmark object (BookmarkWrapper).
    int AddBookmarkItem(const StoredBookmark& bookmark);
    void UpdateBookmarkItem(const StoredBookmark& bookmark);
    int AddBookmarksProperties(const StoredBookmark& bookmark, const QString& attachedText);
    void GetBookmarks(QVector<StoredBookmark>* bookmarks);
    void DeleteBookmark(int bookmarkId);
    void DeleteAllBookmarks();

    // Direct reads of DATAS rows; the condition is SQL that this library builds itself (never outside
    // input) and selects every row when it is empty.
    QList<uint32_t> GetDataIds(const QString& condition);
    // The deciphered bytes of the first matching row; nothing is written when no row matches.
    void GetData(const QString& condition, QByteArray& data, int& crypted, int& type);
    // The stored bytes of the first matching row and its ID; -1 (method and type 0) when none matches.
    int GetRawData(const QString& condition, QByteArray& data, int& crypted, int& type);
    // Conversions of the values of a case older than 1.0.0.6: date-time values gain their state field,
    // and texts stored plain are stored again as enciphered UTF-16 texts.
    void ExtendDateTimeDatas();
    void EncryptPlainDatas();

    // What the case holds, as content feature flags in ascending order.
    QList<uint32_t> GetDatabaseContents();
    // Lookups by ICON codes: each code's grids in the order of the codes, one code's in the order they were
    // written (by ID); all binaries (items) with one of the codes, or every one for no codes.
    QList<uint32_t> GetGridsIDsByContent(const QList<int>& icons);
    // The same grids, each with its name as GetGridName reads it, in one statement per code.
    QVector<QPair<uint32_t, QString>> GetNamedGridsByContent(const QList<int>& icons);
    QList<QPair<uint32_t, uint32_t>> GetBinariesKrItemsIdsByContent(const QList<int>& icons);
    QList<uint32_t> GetKRITEMSIDsByContent(const QList<int>& icons);
    // The grid of an item and the item's ICON; 0 and ICON 0 when the item has no grid.
    int GetGridIDsByKRItemID(int itemId, int& icon);
    // -1 when there is no such binary.
    int GetKRITEMSIDByBinaryID(int binaryId);
    QString GetNameByKrItemID(int itemId);
    // The names from the root down to the item, joined with backslashes; empty for a missing item.
    QString GetTreePath(int itemId);
    QList<uint32_t> GetGrids();
    QString GetGridName(int gridId);

    // The stored root folder, or null when the case has none; found once and then held.
    std::shared_ptr<FolderWrapper> GetRootNode();
    // Releases the held root with every table handed out under it and stores a new root item, stamped
    // with the property "Program timestamp".
    std::shared_ptr<FolderWrapper> CreateRootNode(const QString& name);

signals:
    void signalOnGetRow(QByteArray, QString);
    void signalOnChangeValidationProgress(int);
    // The seal's percentage, on the thread that seals.
    void signalSealProgress(int percent);
    void signalDatabaseClosed();
    // The close found the case's path leading to another file, or to none: the case was moved or replaced while open.
    void signalCaseMovedWhileOpen(const Model::MovedCase& moved);
    void signalCreateCaseProgress(int, QString);

public slots:
    void slotOnChangeValidationProgress(int progress);

private:
    bool HasRows(const char* table);

    mutable Platform::CriticalSection lock_;
    CaseChanges changes_;
    ThreadConnections connections_;
    CaseLifeCycle lifeCycle_;
    CaseTransactions transactions_;
    CaseGridReads gridReads_;
    // Read without the lock: the GUI thread asks it while a worker holds the lock for long (the case's creation, an
    // export's reads), and must not wait for it.
    std::atomic_bool rootNodeCreated_ { false };
    IModel* model_;
    // Owns the evidence tree's wrappers and the tables handed to plug-ins.
    std::shared_ptr<FolderWrapper> root_;
    std::shared_ptr<CaseValidatorWrapper> validator_;
    std::shared_ptr<BookmarkWrapper> bookmarks_;
};

} // namespace Model
