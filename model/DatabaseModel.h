#pragma once

#include "model/DatabaseAccount.h"
#include "model/ThreadConnections.h"
#include "platform/sync/CriticalSection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

#include <cstdint>

class QTextCodec;

namespace PluginManager {
struct CaptionData;
class InternalInfo;
struct PropertyData;
} // namespace PluginManager

namespace Model {

class FolderWrapper;
class IModel;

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

    // Copies the template to a new file (never over an existing one) and builds the schema in it.
    // Runs on a pool thread and closes that thread's connection before it returns, so that the
    // following Open may switch the file.
    bool Create(const QString& casePath, int productId);
    bool Open(const QString& casePath, int productId);
    void Close();

    // Switches the file's read-only mode; needs every other attachment to the file closed.
    void SetReadOnlyMode(const QString& path, bool readOnly);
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
    // A new query on the calling thread's connection, opened on first use while a case is open.
    QSqlQuery GetQuery();
    // Logs a failed statement and throws: PluginManager::IOException when the disk is full,
    // std::runtime_error "Error executing Query." otherwise.
    [[noreturn]] static void ReportQueryError(const QSqlQuery& query, const char* context);
    [[noreturn]] static void ReportQueryError(const QSqlError& error, const char* context);
    bool IsEmpty();
    bool IsRootNodeCreated() const;
    QString GetDatabasePath() const;
    int GetLastErrorCode() const;
    void SetDriverFolder(const QString& folder);

    // Work on a worker or pool thread ends with this, so that the file can be switched.
    void CloseThreadConnection();
    Platform::CriticalSection& GetLock() const;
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
    int AddPropertyCell(QSqlQuery& query, int dataId);
    int InsertProperty(const PluginManager::PropertyData& property, QSqlQuery& query, int itemId);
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
    // The item's properties in order, one single-entry hash (name -> value) each.
    QList<QHash<QString, QString>> GetProperties(int itemId);
    // Stores a value as a new property cell of no binary; the cell's ID.
    int AddPropertyCellData(int type, int crypted, const void* data, int size);
    // Column name -> character length of a table's columns.
    QHash<QString, int> GetColumnsLength(const QString& tableName);
    // Puts apostrophes around the text where it has none.
    static void QuoteString(QString& text);

    // The stored root folder, or null when the case has none; found once and then held.
    std::shared_ptr<FolderWrapper> GetRootNode();
    // Releases the held root with every table handed out under it and stores a new root item, stamped
    // with the property "Program timestamp".
    std::shared_ptr<FolderWrapper> CreateRootNode(const QString& name);

    // Whether a Firebird status vector holds an error; fills its message and SQL code when it does.
    static bool GetStatusText(const intptr_t* status, QString& message, int& sqlCode, QTextCodec* codec = nullptr);

signals:
    void signalOnGetRow(QByteArray, QString);
    void signalOnChangeValidationProgress(int);
    void signalDatabaseClosed();
    void signalCreateCaseProgress(int, QString);

public slots:
    void slotOnChangeValidationProgress(int progress);

private:
    // Returns false when the case stays open because Close failed.
    bool CloseCase();
    // Writes are synchronous in every case; only while the schema of a new, still empty case is
    // built are they not, which makes creating a case several times faster.
    void SetForcedWrites(const QString& path, bool forced);
    // Attaches with one switch item of the parameter block and detaches at once.
    void SwitchDatabaseMode(const QString& path, char item, bool on, const char* failure, const char* errorLine)
        __attribute__((format(printf, 6, 0)));
    bool CopyTemplate(const QString& casePath);
    bool CreateSchema(int productId);
    void FinishSchemaBuild();
    FireBirdDatabase& CurrentConnection();
    bool OpenCurrentConnection();
    bool HasRows(const char* table);
    QString GetLinkPath(const QString& path);
    void RemoveLink(const QString& connectionPath);

    mutable Platform::CriticalSection lock_;
    ThreadConnections connections_;
    QString casePath_;
    bool rootNodeCreated_ = false;
    IModel* model_;
    bool linked_ = false;
    QString connectionPath_;
    // While a case is open, each thread connects to it on first use.
    bool caseOpen_ = false;
    int lastErrorCode_ = 0;
    DatabaseAccount account_;
    // Owns the evidence tree's wrappers and the tables handed to plug-ins.
    std::shared_ptr<FolderWrapper> root_;
};

} // namespace Model
