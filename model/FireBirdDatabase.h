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

class CaseChanges;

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
    // The change count that a committed bulk write moves on; none when not set.
    void SetCaseChanges(CaseChanges* changes);

    // Explicit transactions on this connection; false when the driver refuses. A failed commit ends the
    // connection's attachment with its transaction, so that no attachment stays behind: the connection is
    // then closed, and GetLastError gives the commit's error until the next Open. After a failed Open it gives
    // the engine's error of that Open.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    QSqlError GetLastError() const;

    // The kept transaction: one transaction on this connection across many calls, either a writer's (a bulk write)
    // or a reader's that writes nothing (a bulk read). It is committed when its owner ends it, when the next one
    // begins, when the caller ends it before any other statement on this connection, and when the connection closes.
    // A failed statement inside it rolls nothing back. Begin commits a running one first; the number it returns
    // tells the owner whether its own still runs (numbers come from one series, so that no number names both a
    // write and a read). False (and none kept) when the driver refuses.
    bool BeginBulkWrite(uint64_t& number);
    // A bulk read is marked with the case's change count at its start (CaseChanges).
    bool BeginBulkRead(uint64_t& number, uint64_t changeCount);
    // Whether the numbered writer's bulk write, or reader's bulk read, still runs.
    bool IsBulkWriteRunning(uint64_t number) const;
    bool IsBulkReadRunning(uint64_t number) const;
    // The running bulk read's number when a reader may go on in it: it began at this change count, or a reader
    // holds it; else 0.
    uint64_t BulkReadToGoOn(uint64_t changeCount) const;
    // Whether the kept transaction, if any, is a reader's.
    bool IsBulkReadRunning() const;
    // A reader that holds the numbered bulk read keeps it running, whatever changes, until it ends its hold:
    // the read ends with its last hold, where it began, never at the end of a reader nested in it. Hold is false
    // when that read no longer runs.
    bool HoldBulkRead(uint64_t number);
    // Ends a hold of the numbered bulk read, and the read with its last one (or when nothing holds it); true when
    // that read no longer runs or goes on held, false when its commit failed.
    bool EndBulkRead(uint64_t number);
    // Commits the kept transaction, a write or a read; true when none is kept. The queries made inside it must be
    // prepared anew before they run again. A writer's commit moves the case's change count on.
    bool EndKeptTransaction();
    // While the kept transaction is joined, other statements on this connection run inside it instead of ending
    // it. Joins nest; the transaction's end leaves them all. Join is false when the numbered bulk write (or read)
    // no longer runs.
    bool JoinBulkWrite(uint64_t number);
    bool JoinBulkRead(uint64_t number);
    void LeaveKeptTransaction();
    bool IsKeptTransactionJoined() const;
    // Whether a reader or writer of this connection's thread is in the middle of its run of statements (its kept
    // transaction is joined or held), which run outside the case's lock: the connection may not be closed under it.
    bool IsInUse() const;
    // The statement of this text as prepared once in the kept transaction, kept until that ends (a
    // prepared statement keeps the transaction it was prepared in). *prepared is false, and nothing is
    // kept, when the text does not prepare; the query then holds the error.
    QSqlQuery KeptStatement(const QString& text, bool* prepared);
    // The stored files this connection writes in one bulk write.
    FileWriteGroup& GetFileWriteGroup() { return fileWriteGroup_; }

private:
    bool BeginKeptTransaction(uint64_t& number, bool read);
    // Ends the attachment through a second one, then closes the connection.
    void EndAttachment();
    // The engine's handle of the connection's attachment, 0 while it has none.
    unsigned int AttachmentHandle() const;
    // Has the driver detach, and detaches again when the engine refused.
    void Detach();
    // The engine's identifier of the attachment, 0 when it cannot be read.
    static long AttachmentId(unsigned int attachment);
    bool DeleteAttachment(long id);

    QPluginLoader driverLoader_;
    QString driverFolder_;
    CaseChanges* changes_ = nullptr;
    QString connectionName_;
    QSqlDriver* driver_ = nullptr;
    bool initialized_ = false;
    int lastErrorCode_ = 0;
    QSqlError commitFailure_;
    QSqlError openFailure_;
    // The kept transaction's number, 0 while none is kept, and how often it is joined.
    uint64_t kept_ = 0;
    int keptJoins_ = 0;
    // Whether the kept transaction is a reader's, the change count it began at and how many readers hold it.
    bool keptRead_ = false;
    uint64_t readChangeCount_ = 0;
    int readHolds_ = 0;
    QHash<QString, QSqlQuery> keptStatements_;
    FileWriteGroup fileWriteGroup_;
    QSqlDatabase database_;
};

} // namespace Model
