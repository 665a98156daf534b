/*
 * Stands in front of one case and passes the work on: creating, opening and closing to lifeCycle_,
 * lasting transactions to transactions_. Both work on the same lock and the same connections, one
 * for each thread. The root node's state is kept here, and the life cycle clears it through the
 * callback it is given. Close turns the outcome of closing into signals.
 */
#include "model/DatabaseModel.h"

#include "model/CaseCorruptedException.h"
#include "model/CaseFileAccess.h"
#include "model/CaseResources.h"
#include "model/QueryError.h"
#include "model/bookmark/BookmarkWrapper.h"
#include "model/validate/CaseValidatorWrapper.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>

#include <stdexcept>
#include <utility>

namespace Model {

DatabaseModel::DatabaseModel(IModel* model)
    : connections_(changes_)
    , lifeCycle_(*this, lock_, connections_,
          [this] {
              // The flag and the node are cleared together, so that neither outlives the case it
              // belongs to.
              rootNodeCreated_ = false;
              root_.reset();
          })
    , transactions_(lock_, connections_, changes_, [this]() -> FireBirdDatabase& { return lifeCycle_.CurrentConnection(); })
    , gridReads_(*this)
    , model_(model)
    , bookmarks_(std::make_shared<BookmarkWrapper>(*this))
{
    TRACE_METHOD("Model::DatabaseModel::DatabaseModel");
    CaseResources::Ensure();
    // A close on a pool thread (a create's) tells the GUI thread through a queued signal.
    qRegisterMetaType<MovedCase>("Model::MovedCase");
    validator_ = std::make_shared<CaseValidatorWrapper>(this);
}

DatabaseModel::~DatabaseModel()
{
    TRACE_METHOD("Model::DatabaseModel::~DatabaseModel");
    // Done in the body, while the members that closing uses are still alive.
    Close();
}

bool DatabaseModel::Create(const QString& casePath, int productId)
{
    TRACE_METHOD("Model::DatabaseModel::Create");
    // Comes before the lock is taken, so that this call does not hold it while Close emits its
    // signals.
    Close();
    Platform::AutoCriticalSection guard(lock_);
    // Cleared again under the lock, as another thread may have called MarkNewData after Close.
    rootNodeCreated_ = false;
    root_.reset();
    return lifeCycle_.Create(casePath, productId);
}

bool DatabaseModel::Open(const QString& casePath, int productId)
{
    return lifeCycle_.Open(casePath, productId);
}

void DatabaseModel::Close()
{
    TRACE_METHOD("Model::DatabaseModel::Close");
    // When the life cycle reports that it closed nothing, no signal goes out. Otherwise a move of
    // the case is told before the closing.
    if (!lifeCycle_.Close())
        return;
    if (const std::optional<MovedCase> moved = lifeCycle_.LastMove())
        emit signalCaseMovedWhileOpen(*moved);
    emit signalDatabaseClosed();
}

bool DatabaseModel::IsOpen() const
{
    return lifeCycle_.IsOpen();
}

QString DatabaseModel::GetDatabasePath() const
{
    return lifeCycle_.GetDatabasePath();
}

bool DatabaseModel::IsEmpty()
{
    // Held across both queries, so that no other thread using this lock closes the case between
    // them.
    Platform::AutoCriticalSection guard(lock_);
    if (!lifeCycle_.IsOpen())
        return true;
    // One row in either table is enough: no items but one CASEINFO row means not empty.
    return !HasRows("KRITEMS") && !HasRows("CASEINFO");
}

bool DatabaseModel::HasRows(const char* table)
{
    QSqlQuery query = GetQuery();
    // A table name cannot be bound as a parameter, so it goes into the text as it is; pass only
    // fixed names. FIRST 1 spares the engine from reading further rows.
    if (!query.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(QString::fromLatin1(table))))
        ReportQueryError(query, "Model::DatabaseModel::IsEmpty");
    return NextRecord(query, "Model::DatabaseModel::IsEmpty");
}

bool DatabaseModel::IsRootNodeCreated() const
{
    return rootNodeCreated_;
}

void DatabaseModel::MarkNewData()
{
    Platform::AutoCriticalSection guard(lock_);
    rootNodeCreated_ = true;
}

void DatabaseModel::CloseThreadConnection()
{
    Platform::AutoCriticalSection guard(lock_);
    // Also ends the thread's kept transaction, so numbers of its bulk writes and reads are no
    // longer running after this.
    connections_.CloseCurrentThread();
}

bool DatabaseModel::IsThreadConnected() const
{
    // Only looks the connection up; asking does not open one.
    const FireBirdDatabase* connection = connections_.FindForCurrentThread();
    return connection && connection->IsOpen();
}

Platform::CriticalSection& DatabaseModel::GetLock() const
{
    return lock_;
}

CaseLifeCycle& DatabaseModel::LifeCycle()
{
    return lifeCycle_;
}

CaseTransactions& DatabaseModel::Transactions()
{
    return transactions_;
}

CaseGridReads& DatabaseModel::GridReads()
{
    return gridReads_;
}

IModel* DatabaseModel::GetModel() const
{
    return model_;
}

void DatabaseModel::slotOnChangeValidationProgress(int progress)
{
    emit signalOnChangeValidationProgress(progress);
}

} // namespace Model
