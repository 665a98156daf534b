#pragma once

#include "model/DatabaseAccount.h"
#include "model/ThreadConnections.h"
#include "platform/sync/CriticalSection.h"

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cstdint>

class QTextCodec;

namespace Model {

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
};

} // namespace Model
