// Statements' transactions that outlive one call: the bulk writes and reads that run many statements in one
// transaction while the case's change count says they may, and the groups that stored files share.

#include "model/CaseTransactions.h"

#include "model/CaseChanges.h"
#include "model/DatabaseModel.h"
#include "model/FireBirdDatabase.h"
#include "model/ThreadConnections.h"
#include "platform/sync/CriticalSection.h"

#include <utility>

namespace Model {

CaseTransactions::CaseTransactions(
    Platform::CriticalSection& lock, ThreadConnections& connections, CaseChanges& changes, CurrentConnection current)
    : lock_(lock)
    , connections_(connections)
    , changes_(changes)
    , current_(std::move(current))
{
}

void CaseTransactions::RunInTransaction(const std::function<void()>& work, const char* context)
{
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = current_();
    // An earlier kept transaction is ended first, so that a rollback below undoes this work alone.
    if (!connection.EndKeptTransaction() || !connection.BeginTransaction())
        DatabaseModel::ReportQueryError(connection.GetLastError(), context);
    try {
        work();
    } catch (...) {
        connection.Rollback();
        throw;
    }
    if (!connection.Commit()) {
        // Taken before the rollback, which may replace the connection's last error.
        const QSqlError error = connection.GetLastError();
        connection.Rollback();
        DatabaseModel::ReportQueryError(error, context);
    }
}

uint64_t CaseTransactions::BeginBulkWrite()
{
    // Noted before the transaction begins, so that a bulk read begun earlier no longer counts as
    // up to date.
    changes_.Note();
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = current_();
    uint64_t number = 0;
    if (!connection.BeginBulkWrite(number))
        DatabaseModel::ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::BeginBulkWrite");
    return number;
}

uint64_t CaseTransactions::BeginBulkRead()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = current_();
    // Read before the transaction begins. If the count is 7 here and a change makes it 8 before
    // the read starts, the next call finds 7 out of date and begins a new read, which costs one
    // transaction. Counting afterwards could pass off an old view as current.
    const uint64_t changes = changes_.Count();
    // Every commit costs the engine a write to disk, even a reader's: a reader's transaction begun since the
    // case last changed still sees it as it is, so the reads go on in it.
    if (const uint64_t running = connection.BulkReadToGoOn(changes))
        return running;
    uint64_t number = 0;
    if (!connection.BeginBulkRead(number, changes))
        DatabaseModel::ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::BeginBulkRead");
    return number;
}

// Takes the lock and then calls BeginBulkRead, which takes it again: the methods here rely on a
// lock that its own thread can enter repeatedly.
uint64_t CaseTransactions::HoldBulkRead()
{
    Platform::AutoCriticalSection guard(lock_);
    const uint64_t number = BeginBulkRead();
    current_().HoldBulkRead(number);
    return number;
}

bool CaseTransactions::IsBulkWriteRunning(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    // Looks the connection up instead of calling current_(), so that a mere question opens none. A
    // thread without a connection has nothing running, and a number from another thread is looked
    // for only on this one's.
    const FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->IsBulkWriteRunning(number);
}

bool CaseTransactions::IsBulkReadRunning(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    const FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->IsBulkReadRunning(number);
}

void CaseTransactions::EndBulkRead(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    // No connection is no error: the read ended when the connection closed.
    if (connection && !connection->EndBulkRead(number))
        DatabaseModel::ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkRead");
}

QSqlQuery CaseTransactions::GetKeptTransactionQuery()
{
    Platform::AutoCriticalSection guard(lock_);
    return current_().GetQuery();
}

// Ends a kept transaction of either kind, where CommitBulkWrite spares a bulk read.
void CaseTransactions::EndBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->EndKeptTransaction())
        DatabaseModel::ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkWrite");
}

void CaseTransactions::CommitBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->IsBulkReadRunning() && !connection->EndKeptTransaction())
        DatabaseModel::ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::CommitBulkWrite");
}

uint64_t CaseTransactions::BeginFileWrite()
{
    changes_.Note();
    Platform::AutoCriticalSection guard(lock_);
    FileWriteGroup& group = current_().GetFileWriteGroup();
    // Another statement may have ended the group's bulk write since the last file, so the number
    // is checked at each file. If it still runs, the file joins it; otherwise the old counts are
    // cleared and a new group begins with this file as its first.
    if (!IsBulkWriteRunning(group.bulkWrite)) {
        group = FileWriteGroup();
        group.bulkWrite = BeginBulkWrite();
        group.began = clock_();
    }
    ++group.files;
    return group.bulkWrite;
}

// With group 5 running, ending a file under 5 adds its bytes and commits only if the group is now
// full. A running number other than the group's is committed at once. A number that no longer runs
// leaves nothing to commit, and its bytes are not counted.
void CaseTransactions::EndFileWrite(uint64_t bulkWrite, int64_t bytes)
{
    Platform::AutoCriticalSection guard(lock_);
    if (!IsBulkWriteRunning(bulkWrite))
        return;
    FileWriteGroup& group = current_().GetFileWriteGroup();
    if (group.bulkWrite == bulkWrite) {
        group.bytes += bytes;
        if (!group.IsFull(clock_()))
            return;
    }
    // A connection keeps one transaction at a time, and the check above showed that it is the one
    // numbered bulkWrite, so this ends the right one.
    EndBulkWrite();
}

bool CaseTransactions::JoinBulkWrite(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    // False also when the thread has no connection; none is opened, since a new one could not hold
    // the numbered write.
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->JoinBulkWrite(number);
}

bool CaseTransactions::JoinBulkRead(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->JoinBulkRead(number);
}

void CaseTransactions::LeaveKeptTransaction()
{
    Platform::AutoCriticalSection guard(lock_);
    if (FireBirdDatabase* connection = connections_.FindForCurrentThread())
        connection->LeaveKeptTransaction();
}

void CaseTransactions::SetFileWriteGroupClock(FileWriteGroup::Clock clock)
{
    // The file group methods read clock_ under this same lock.
    Platform::AutoCriticalSection guard(lock_);
    clock_ = clock ? std::move(clock) : FileWriteGroup::Clock(std::chrono::steady_clock::now);
}

} // namespace Model
