// Statements: each thread's connection, and the queries that run on it (inside the thread's joined bulk write or read,
// which CaseTransactions keeps).

#include "model/DatabaseModel.h"

#include "model/QueryError.h"
#include "model/Statement.h"

namespace Model {

// A kept transaction that the thread has not joined is ended first, so the new query does not run
// inside it. Inside a joined one the transaction goes on.
QSqlQuery DatabaseModel::GetQuery()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = lifeCycle_.CurrentConnection();
    if (!connection.IsKeptTransactionJoined() && !connection.EndKeptTransaction())
        ReportQueryError(connection.GetLastError(), "Model::DatabaseModel::EndBulkWrite");
    return connection.GetQuery();
}

QSqlQuery DatabaseModel::PrepareStatement(const QString& text, const char* context)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase& connection = lifeCycle_.CurrentConnection();
    // Outside a joined transaction each call prepares a new query. Inside one, the connection
    // supplies its kept statement for this text, so values should be bound rather than written
    // into the text.
    if (!connection.IsKeptTransactionJoined()) {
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
    // Must be set before exec. The rows can then be walked only once, with next().
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        // Damage is checked first, so that it is not reported as an ordinary query error.
        ThrowIfDamaged(query.lastError(), context);
        ReportQueryError(query, context);
    }
    return query;
}

// Unlike the conditions of GetDataIds, this one is appended after a mere space and must bring its
// own WHERE. Without a record the count is 0.
uint32_t DatabaseModel::GetRowsInTable(const QString& table, const QString& condition)
{
    Platform::AutoCriticalSection guard(lock_);
    QString statement = QStringLiteral("SELECT COUNT (*) FROM ") + table;
    if (!condition.isEmpty())
        statement += QLatin1Char(' ') + condition;
    QSqlQuery query = RunRead(statement, "Model::DatabaseModel::GetRowsInTable");
    return NextRecord(query, "Model::DatabaseModel::GetRowsInTable") ? query.value(0).toUInt() : 0;
}

uint64_t DatabaseModel::ChangeCount() const
{
    return changes_.Count();
}

CaseChanges& DatabaseModel::Changes()
{
    return changes_;
}

} // namespace Model
