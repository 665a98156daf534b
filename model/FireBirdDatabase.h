#pragma once

#include "model/FileWriteGroup.h"

#include <QHash>
#include <QObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cstdint>

class QSqlDriver;

namespace Model {

// One QtSql connection to a case file through Qt's Firebird driver plug-in. A connection belongs to
// the thread that opened it; the case database object keeps one of these per thread.
class FireBirdDatabase : public QObject {
    Q_OBJECT

public:
    FireBirdDatabase();
    ~FireBirdDatabase() override;
    FireBirdDatabase(const FireBirdDatabase&) = delete;
    FireBirdDatabase& operator=(const FireBirdDatabase&) = delete;

    // Loads the driver plug-in from the folder (once) and creates a fresh driver.
    bool Initialize(const QString& folder);
    bool InitializeDefault();
    bool Open(const QString& databasePath, const QString& userName, const QString& password);
    bool Close();
    bool IsOpen() const;
    QSqlQuery GetQuery() const;
    int GetLastErrorCode() const;
    void SetDriverFolder(const QString& folder);

    // Explicit transactions on this connection; false when the driver refuses. A failed commit ends the
    // connection's attachment with its transaction, so that no attachment stays behind: the connection is
    // then closed, and GetLastError gives the commit's error until the next Open. After a failed Open it gives
    // the engine's error of that Open.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    QSqlError GetLastError() const;

    // A bulk write keeps one transaction open across many calls of its writer. It is committed when the
    // writer ends it, when the next one begins, when the caller ends it before any other statement on
    // this connection, and when the connection closes. A failed statement inside it rolls nothing back.
    // Begin commits a running one first; the number it returns tells the writer whether its own still
    // runs. False (and no bulk write) when the driver refuses.
    bool BeginBulkWrite(uint64_t& number);
    // A bulk read: the same single transaction for a reader that writes nothing, marked with the case's change
    // count at its start (CaseChanges). It ends as a bulk write does; its numbers come from the same series, so
    // that no number names both.
    bool BeginBulkRead(uint64_t& number, uint64_t changeCount);
    // Whether the numbered writer's bulk write, or reader's bulk read, still runs.
    bool IsBulkWriteRunning(uint64_t number) const;
    bool IsBulkReadRunning(uint64_t number) const;
    // The running bulk read's number when it began at this change count, else 0.
    uint64_t BulkReadBegunAt(uint64_t changeCount) const;
    // Whether the running bulk transaction, if any, is a reader's.
    bool IsBulkReadRunning() const;
    // Commits a running bulk write or read; true when none runs. The queries made inside it must be prepared
    // anew before they run again. A writer's commit moves the case's change count on.
    bool EndBulkWrite();
    // While the running bulk write or read is joined, other statements on this connection run inside it instead
    // of ending it. Joins nest; the transaction's end leaves them all. Join is false when the numbered
    // bulk write (or read) no longer runs.
    bool JoinBulkWrite(uint64_t number);
    bool JoinBulkRead(uint64_t number);
    void LeaveBulkTransaction();
    bool IsBulkWriteJoined() const;
    // The statement of this text as prepared once in the running bulk write, kept until that ends (a
    // prepared statement keeps the transaction it was prepared in). *prepared is false, and nothing is
    // kept, when the text does not prepare; the query then holds the error.
    QSqlQuery KeptStatement(const QString& text, bool* prepared);
    // The stored files this connection writes in one bulk write.
    FileWriteGroup& GetFileWriteGroup() { return fileWriteGroup_; }

private:
    // Ends the attachment through a second one, then closes the connection.
    void EndAttachment();
    // The engine's identifier of the attachment, 0 when it cannot be read.
    static long AttachmentId(unsigned int attachment);
    bool DeleteAttachment(long id);

    QPluginLoader driverLoader_;
    QString driverFolder_;
    QString connectionName_;
    QSqlDriver* driver_ = nullptr;
    bool initialized_ = false;
    int lastErrorCode_ = 0;
    QSqlError commitFailure_;
    QSqlError openFailure_;
    // The running bulk write's or bulk read's number, 0 while none runs.
    uint64_t bulkWrite_ = 0;
    int bulkWriteJoins_ = 0;
    // Whether the running bulk write is a reader's, and the change count it began at.
    bool bulkRead_ = false;
    uint64_t bulkReadChangeCount_ = 0;
    QHash<QString, QSqlQuery> keptStatements_;
    FileWriteGroup fileWriteGroup_;
    QSqlDatabase database_;
};

} // namespace Model
