// Statements and transactions: each thread's connection, and the bulk writes and reads that run many statements in one
// transaction while the case's change count says they may.

#include "model/DatabaseModel.h"

#include "model/CaseChanges.h"
#include "model/QueryError.h"
#include "model/Statement.h"

namespace Model {

// Asking for a query ends a running bulk write or read unless the thread has joined it. Code that
// wants to stay inside without joining uses GetBulkWriteQuery.
QSqlQuery DatabaseModel::GetQuery()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = CurrentConnection();
    if (!connection.IsBulkWriteJoined() && !connection.EndBulkWrite())
        ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::EndBulkWrite");
    return connection.GetQuery();
}

QSqlQuery DatabaseModel::PrepareStatement(const QString& text, const char* context)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = CurrentConnection();
    // The kept statements belong to the joined transaction's path; otherwise the query is new and
    // GetQuery may end a bulk transaction first.
    if (!connection.IsBulkWriteJoined()) {
        QSqlQuery query = GetQuery();
        Statement::Prepare(query, text, context);
        return query;
    }
    bool prepared = false;
    QSqlQuery query = connection.KeptStatement(text, &prepared);
    if (!prepared)
        ReportQueryError(query, context);
    return query;
}

QSqlQuery DatabaseModel::RunRead(const QString& statement, const char* context)
{
    QSqlQuery query = GetQuery();
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        ThrowIfDamaged(query.lastError(), context);
        ReportQueryError(query, context);
    }
    return query;
}

// Runs work in a transaction of its own: all of it is committed, or it is rolled back and the
// exception goes on to the caller. A bulk write or read still running on this connection is ended
// beforehand and is not undone by a later rollback.
void DatabaseModel::RunInTransaction(const std::function<void()>& work, const char* context)
{
    // Declared before the guard, so it is destroyed after it and spans the commit or rollback as
    // well.
    const CaseChanges::Scope change;
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = CurrentConnection();
    if (!connection.EndBulkWrite() || !connection.BeginTransaction())
        ReportQueryError(connection.GetLastError(), context);
    try {
        work();
    } catch (...) {
        connection.Rollback();
        throw;
    }
    if (!connection.Commit()) {
        // Copied before Rollback, which could replace the connection's last error.
        const QSqlError error = connection.GetLastError();
        connection.Rollback();
        ReportQueryError(error, context);
    }
}

uint64_t DatabaseModel::ChangeCount()
{
    return CaseChanges::Count();
}

void DatabaseModel::NoteChange()
{
    CaseChanges::Note();
}

// The returned number identifies this bulk write for JoinBulkWrite, IsBulkWriteRunning and
// EndFileWrite. The change is noted before the transaction begins, so that BeginBulkRead stops
// reusing reads begun earlier.
uint64_t DatabaseModel::BeginBulkWrite()
{
    NoteChange();
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = CurrentConnection();
    uint64_t number = 0;
    if (!connection.BeginBulkWrite(number))
        ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::BeginBulkWrite");
    return number;
}

uint64_t DatabaseModel::BeginBulkRead()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = CurrentConnection();
    // Taken before the transaction starts. A change noted in between then makes this read look too
    // old and a new one is begun; counted afterwards, it could pass as current while missing that
    // change. A read begun at count 7 is reused only while the count is still 7.
    const uint64_t changes = ChangeCount();
    // Every commit costs the engine a write to disk, even a reader's: a reader's transaction begun since the
    // case last changed still sees it as it is, so the reads go on in it.
    if (const uint64_t running = connection.BulkReadBegunAt(changes))
        return running;
    uint64_t number = 0;
    if (!connection.BeginBulkRead(number, changes))
        ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::BeginBulkRead");
    return number;
}

// Looks up the thread's connection without creating or opening one; without a connection the
// answer is false.
bool DatabaseModel::IsBulkWriteRunning(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    const FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->IsBulkWriteRunning(number);
}

bool DatabaseModel::IsBulkReadRunning(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    const FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->IsBulkReadRunning(number);
}

// A number whose read has already ended is ignored, so a late call cannot end a transaction that
// was begun since.
void DatabaseModel::EndBulkRead(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && connection->IsBulkReadRunning(number) && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkRead");
}

// Leaves a running transaction alone, so the statement becomes part of it, as UpdateGridHashes
// needs.
QSqlQuery DatabaseModel::GetBulkWriteQuery()
{
    Platform::AutoCriticalSection guard(lock_);
    return CurrentConnection().GetQuery();
}

// Ends whichever bulk transaction the connection has, a read too. Without a connection there is
// nothing to do.
void DatabaseModel::EndBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkWrite");
}

// Differs from EndBulkWrite in leaving a running bulk read open.
void DatabaseModel::CommitBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->IsBulkReadRunning() && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::CommitBulkWrite");
}

// Lets consecutive files share one bulk write: three files begun while it runs get the same number
// and leave group.files at 3. If that write has ended in the meantime, a new group starts with
// fresh counts and its own start time.
uint64_t DatabaseModel::BeginFileWrite()
{
    NoteChange();
    Platform::AutoCriticalSection guard(lock_);
    FileWriteGroup& group = CurrentConnection().GetFileWriteGroup();
    if (!IsBulkWriteRunning(group.bulkWrite)) {
        group = FileWriteGroup();
        group.bulkWrite = BeginBulkWrite();
        group.began = clock_();
    }
    ++group.files;
    return group.bulkWrite;
}

// Returning does not mean that the file is committed. While the group is not full, its transaction
// stays open for the next file; a full group, or a bulk write outside the group, is ended at once.
void DatabaseModel::EndFileWrite(uint64_t bulkWrite, int64_t bytes)
{
    Platform::AutoCriticalSection guard(lock_);
    if (!IsBulkWriteRunning(bulkWrite))
        return;
    FileWriteGroup& group = CurrentConnection().GetFileWriteGroup();
    if (group.bulkWrite == bulkWrite) {
        group.bytes += bytes;
        if (!group.IsFull(clock_()))
            return;
    }
    EndBulkWrite();
}

// False if the thread has no connection or the number is refused. Once joined, GetQuery and
// PrepareStatement work inside the transaction until LeaveBulkWrite.
bool DatabaseModel::JoinBulkWrite(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->JoinBulkWrite(number);
}

void DatabaseModel::LeaveBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    if (FireBirdDatabase* connection = connections_.FindForCurrentThread())
        connection->LeaveBulkTransaction();
}

bool DatabaseModel::JoinBulkRead(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->JoinBulkRead(number);
}

void DatabaseModel::LeaveBulkRead()
{
    // Reads and writes are left in the same way, through LeaveBulkTransaction on the thread's
    // connection.
    LeaveBulkWrite();
}

// Opens the thread's connection on first use while a case is open. Takes no lock, so callers must
// hold lock_. If opening fails, the closed connection is still returned and the code stays in
// lastErrorCode_.
FireBirdDatabase& DatabaseModel::CurrentConnection()
{
    FireBirdDatabase& connection = connections_.ForCurrentThread();
    if (caseOpen_ && !connection.IsOpen())
        OpenCurrentConnection();
    return connection;
}

bool DatabaseModel::OpenCurrentConnection()
{
    FireBirdDatabase& connection = connections_.ForCurrentThread();
    if (connection.Open(connectionPath_, account_.userName, account_.password))
        return true;
    lastErrorCode_ = connection.GetLastErrorCode();
    return false;
}

} // namespace Model
