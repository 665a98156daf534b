#pragma once

#include "model/FileWriteGroup.h"

#include <QSqlQuery>

#include <cstdint>
#include <functional>

namespace Platform {
class CriticalSection;
} // namespace Platform

namespace Model {

class CaseChanges;
class FireBirdDatabase;
class ThreadConnections;

// The transactions of the case that outlive one call, kept on the calling thread's connection: bulk writes (a grid's
// rows), bulk reads (a reader that writes nothing), the groups that stored files share, and a piece of work run in
// one transaction. Any thread may call it; each call works on that thread's own connection under the case's lock.
class CaseTransactions {
public:
    // The calling thread's connection, opened on first use while a case is open.
    using CurrentConnection = std::function<FireBirdDatabase&()>;
    CaseTransactions(
        Platform::CriticalSection& lock, ThreadConnections& connections, CaseChanges& changes, CurrentConnection current);
    CaseTransactions(const CaseTransactions&) = delete;
    CaseTransactions& operator=(const CaseTransactions&) = delete;

    // The thread's kept transaction (FireBirdDatabase): one transaction on its connection across many calls, either
    // a bulk write or a bulk read, never both.
    //
    // A bulk write (a grid's rows) is committed by EndBulkWrite, by the thread's next kept transaction or other
    // statement, or when the thread's connection closes (CloseThreadConnection). Begin returns its number for
    // IsBulkWriteRunning.
    uint64_t BeginBulkWrite();
    bool IsBulkWriteRunning(uint64_t number);
    // A bulk read: a reader's that writes nothing (a plug-in reading grids back, the export, validation), which
    // counts as no change of the case. It ends as a bulk write does, or by EndBulkRead; its number is never a bulk
    // write's. A bulk read already running on the thread goes on and is returned instead of a new one when it began
    // since the case last changed (DatabaseModel::ChangeCount), or when a reader holds it.
    uint64_t BeginBulkRead();
    // Begins a bulk read as BeginBulkRead does and holds it: it then goes on, whatever changes, until EndBulkRead of
    // each hold. So a reader nested in another one on the thread leaves the outer one's read running.
    uint64_t HoldBulkRead();
    bool IsBulkReadRunning(uint64_t number);
    // Ends a hold of the thread's bulk read of that number, and the read itself when it was the last hold (or when
    // nothing held it), if the read still runs.
    void EndBulkRead(uint64_t number);
    // A query that runs inside the thread's kept transaction, if one runs, instead of ending it.
    QSqlQuery GetKeptTransactionQuery();
    // Ends the thread's kept transaction, a bulk write or a bulk read.
    void EndBulkWrite();
    // Ends the thread's bulk write so that the other connections see what it wrote; a reader's goes on.
    void CommitBulkWrite();
    // While the thread's numbered bulk write (or read) is joined, every query of the thread runs inside it (see
    // JoinedBulkWrite and JoinedBulkRead). Join is false when that bulk write (or read) no longer runs; Leave
    // ends one join of either.
    bool JoinBulkWrite(uint64_t number);
    bool JoinBulkRead(uint64_t number);
    void LeaveKeptTransaction();
    // A stored file's writes (its item, rows, chunks and properties) run in the thread's file group (see
    // FileWriteGroup): Begin joins the group's bulk write while it runs, or begins a new one, and returns
    // its number; End, when the file is written, adds its size and commits the group once it is full. A
    // number that is not the group's is a bulk write of its own, which End commits.
    uint64_t BeginFileWrite();
    void EndFileWrite(uint64_t bulkWrite, int64_t bytes);
    // The clock that file groups measure their age by; the steady clock unless set (null sets it back).
    void SetFileWriteGroupClock(FileWriteGroup::Clock clock);

    // Runs the work in one transaction on the calling thread's connection: committed when the work
    // returns, rolled back when it throws. Queries that the work takes with DatabaseModel::GetQuery run inside it.
    void RunInTransaction(const std::function<void()>& work, const char* context);

private:
    Platform::CriticalSection& lock_;
    ThreadConnections& connections_;
    CaseChanges& changes_;
    CurrentConnection current_;
    FileWriteGroup::Clock clock_ = std::chrono::steady_clock::now;
};

} // namespace Model
