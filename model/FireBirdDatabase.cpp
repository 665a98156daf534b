#include "model/FireBirdDatabase.h"

#include "model/AttachWithoutTriggers.h"
#include "model/CaseChanges.h"
#include "model/EngineProcess.h"
#include "model/ParameterBlock.h"

#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSqlDriver>
#include <QSqlDriverPlugin>

#include <atomic>
#include <cinttypes>
#include <cstdint>

#include <ibase.h>

namespace Model {

namespace {

    // Numbers are unique across connections, so that a number kept by a wrapper never names a kept transaction
    // that another thread's connection happens to run.
    uint64_t NextKeptTransactionNumber()
    {
        static std::atomic<uint64_t> last { 0 };
        return ++last;
    }

    const char* const DriverPluginFileName = "libqsqlibase.so";
    const char* const DriverKey = "QIBASE";
    const char* const ConnectionNameStem = "Connection_";

    // The driver reads only the ISC_DPB_ keys; the last one wins, so the UTF8 character set follows the
    // path (the driver's default character set would silently drop 4-byte characters).
    QString ConnectionOptions(const QString& databasePath)
    {
        return QStringLiteral("server type=Embedded; auto_commit=True; auto_commit_level=4096; connection lifetime=1; "
                              "Charset=UTF8; DataBase=\"%1\"; ISC_DPB_LC_CTYPE=UTF8")
            .arg(databasePath);
    }

    // Connections live side by side, one per thread, so each gets a name of its own.
    QString NextConnectionName()
    {
        static std::atomic<int> counter { 0 };
        return QString::fromLatin1(ConnectionNameStem) + QString::number(counter++);
    }

    // A join or hold of the kept transaction counts only while the one it names runs.
    bool CountWhenRunning(bool running, int& count)
    {
        if (running)
            ++count;
        return running;
    }

    // Qt's Firebird driver is installed with Qt's other SQL driver plug-ins, not beside the executable.
    QString QtDriverFolder()
    {
        return QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers");
    }

} // namespace

FireBirdDatabase::FireBirdDatabase()
{
    TRACE_METHOD("Model::FireBirdDatabase::FireBirdDatabase");
}

FireBirdDatabase::~FireBirdDatabase()
{
    TRACE_METHOD("Model::FireBirdDatabase::~FireBirdDatabase");
    Close();
}

bool FireBirdDatabase::Initialize(const QString& folder)
{
    TRACE_METHOD("Model::FireBirdDatabase::Initialize");
    lastErrorCode_ = 0;
    if (initialized_)
        return true;
    if (!driverLoader_.isLoaded()) {
        const QString fileName
            = folder.isEmpty() ? QString::fromLatin1(DriverPluginFileName) : folder + QDir::separator() + DriverPluginFileName;
        driverLoader_.setFileName(fileName);
        if (!driverLoader_.load()) {
            Tracer::PrintError("Loading SQL Driver failed.");
            initialized_ = false;
            return false;
        }
    }
    QObject* root = driverLoader_.instance();
    if (!root) {
        Tracer::PrintError("Loading SQL Driver Instance failed.");
        driverLoader_.unload();
        return false;
    }
    auto* plugin = qobject_cast<QSqlDriverPlugin*>(root);
    if (!plugin) {
        Tracer::PrintError("QSqlDriverPlugin == NULL");
        driverLoader_.unload();
        return false;
    }
    driver_ = plugin->create(QString::fromLatin1(DriverKey));
    if (!driver_) {
        Tracer::PrintError("Loading QIBASE Driver Instance failed.");
        driverLoader_.unload();
        return false;
    }
    initialized_ = true;
    return true;
}

bool FireBirdDatabase::InitializeDefault()
{
    return Initialize(driverFolder_.isEmpty() ? QtDriverFolder() : driverFolder_);
}

bool FireBirdDatabase::Open(const QString& databasePath, const QString& userName, const QString& password)
{
    TRACE_METHOD("Model::FireBirdDatabase::Open");
    // Every open starts from a fresh driver; the plug-in itself stays loaded.
    Close();
    lastErrorCode_ = 0;
    commitFailure_ = QSqlError();
    openFailure_ = QSqlError();
    // Nothing of a case may run: an attach that would leave its triggers on is never made.
    if (!EngineAttachesTurnTriggersOff()) {
        Tracer::PrintError("Model::FireBirdDatabase::Open refused: the database driver's attaches do not pass through "
                           "the program's, which turns the case's triggers off.");
        return false;
    }
    if (!InitializeDefault()) {
        Tracer::PrintError("Firebird database is not initialized.");
        return false;
    }
    connectionName_ = NextConnectionName();
    Tracer::PrintLevel1("Adding database (DRIVER) ");
    // The connection takes the driver over and deletes it when it is removed.
    database_ = QSqlDatabase::addDatabase(driver_, connectionName_);
    Tracer::PrintLevel1("Check Valid database. ");
    if (!database_.isValid()) {
        Tracer::PrintError("Database is not valid. LastError = %s", database_.lastError().text().toUtf8().constData());
        Close();
        return false;
    }
    Tracer::PrintLevel1("Set database configurations.");
    database_.setDatabaseName(databasePath);
    database_.setUserName(userName);
    database_.setPassword(password);
    database_.setConnectOptions(ConnectionOptions(databasePath));
    Tracer::PrintLevel1("Openning database. Driver PTR == %" PRIuPTR, reinterpret_cast<uintptr_t>(driver_));
    bool opened = false;
    if (!EngineProcess::Attach([this, &opened] { opened = database_.open(); })) {
        Close();
        return false;
    }
    if (opened)
        return true;
    const QSqlError error = database_.lastError();
    Tracer::PrintError("Model::FireBirdDatabase::Open failed. Error=%s", error.text().toUtf8().constData());
    const int errorCode = error.nativeErrorCode().toInt();
    Close();
    lastErrorCode_ = errorCode;
    openFailure_ = error;
    return false;
}

bool FireBirdDatabase::Close()
{
    TRACE_METHOD("Model::FireBirdDatabase::Close");
    lastErrorCode_ = 0;
    try {
        if (!EndKeptTransaction())
            Tracer::PrintError(
                "Model::FireBirdDatabase::Close Commit failed. Error=%s", database_.lastError().text().toUtf8().constData());
        if (database_.isValid()) {
            if (database_.isOpen())
                Detach();
            database_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName_);
        } else {
            // A driver that Initialize made but no connection took over.
            delete driver_;
        }
        driver_ = nullptr;
        initialized_ = false;
    } catch (...) {
        return false;
    }
    return true;
}

bool FireBirdDatabase::IsOpen() const
{
    return database_.isValid() && database_.isOpen();
}

QSqlQuery FireBirdDatabase::GetQuery() const
{
    return QSqlQuery(database_);
}

int FireBirdDatabase::GetLastErrorCode() const
{
    return lastErrorCode_;
}

void FireBirdDatabase::SetDriverFolder(const QString& folder)
{
    driverFolder_ = folder;
}

void FireBirdDatabase::SetCaseChanges(CaseChanges* changes)
{
    changes_ = changes;
}

bool FireBirdDatabase::BeginTransaction()
{
    return database_.transaction();
}

bool FireBirdDatabase::Commit()
{
    if (database_.commit())
        return true;
    // The driver forgets a transaction whose commit failed (on a full disk, say), but the engine keeps it,
    // and an attachment that holds a transaction cannot detach: the case file could never be switched to
    // read-only again. The attachment is ended from a second one, which rolls the transaction back; the
    // next use of this connection attaches afresh.
    commitFailure_ = database_.lastError();
    EndAttachment();
    return false;
}

void FireBirdDatabase::EndAttachment()
{
    const long id = AttachmentId(AttachmentHandle());
    if (id <= 0 || !DeleteAttachment(id))
        Tracer::PrintError("Model::FireBirdDatabase::EndAttachment: the attachment of the failed commit was not ended.");
    const QSqlError failure = commitFailure_;
    Close();
    commitFailure_ = failure;
}

unsigned int FireBirdDatabase::AttachmentHandle() const
{
    const QVariant handle = database_.driver() ? database_.driver()->handle() : QVariant();
    return handle.isValid() ? *static_cast<const isc_db_handle*>(handle.constData()) : 0;
}

void FireBirdDatabase::Detach()
{
    isc_db_handle attachment = AttachmentHandle();
    database_.close();
    if (!attachment)
        return;
    // The driver ignores a refused detach and forgets the handle. The engine refuses while a transaction is open
    // that the driver no longer knows: a cancel that lands in the driver's own commit of a statement's transaction
    // makes the driver drop it, though the engine keeps it. The refused attachment is left shut down, yet it holds
    // the case file, which then can never switch to read-only; a second detach rolls the transaction back and ends
    // it. A handle that was detached reports no attachment, and one handed out again meanwhile a live one.
    const char items[] = { isc_info_attachment_id, isc_info_end };
    char buffer[16] = {};
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, &attachment, sizeof items, items, sizeof buffer, buffer);
    if (status[0] != 1 || status[1] != isc_att_shutdown)
        return;
    Tracer::PrintError("Model::FireBirdDatabase::Close: the engine refused the detach; detaching again.");
    ISC_STATUS_ARRAY detached = {};
    isc_detach_database(detached, &attachment);
    if (detached[0] == 1 && detached[1] != 0)
        Tracer::PrintError("Model::FireBirdDatabase::Close: the attachment could not be ended, SQL code %ld",
            static_cast<long>(isc_sqlcode(detached)));
}

long FireBirdDatabase::AttachmentId(isc_db_handle attachment)
{
    if (!attachment)
        return 0;
    const char items[] = { isc_info_attachment_id, isc_info_end };
    char buffer[16] = {};
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, &attachment, sizeof items, items, sizeof buffer, buffer);
    if ((status[0] == 1 && status[1] != 0) || buffer[0] != isc_info_attachment_id)
        return 0;
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return length > 0 && length <= 8 ? isc_vax_integer(buffer + 3, length) : 0;
}

bool FireBirdDatabase::DeleteAttachment(long id)
{
    ParameterBlock block;
    block.Add(isc_dpb_user_name, database_.userName().toUtf8());
    block.Add(isc_dpb_password, database_.password().toUtf8());
    block.Add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    const QByteArray fileName = QFile::encodeName(database_.databaseName());
    const QByteArray statement
        = "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + QByteArray::number(static_cast<qlonglong>(id));
    ISC_STATUS_ARRAY status = {};
    isc_db_handle other = 0;
    isc_tr_handle transaction = 0;
    const auto failed = [&status] { return status[0] == 1 && status[1] != 0; };
    if (!EngineProcess::Attach([&] { isc_attach_database(status, 0, fileName.constData(), &other, block.Size(), block.Data()); }))
        return false;
    if (failed()) {
        Tracer::PrintError(
            "Model::FireBirdDatabase::DeleteAttachment: attaching failed, SQL code %ld", static_cast<long>(isc_sqlcode(status)));
        return false;
    }
    bool deleted = false;
    isc_start_transaction(status, &transaction, 1, &other, 0, nullptr);
    if (!failed()) {
        isc_dsql_execute_immediate(status, &other, &transaction, 0, statement.constData(), SQL_DIALECT_V6, nullptr);
        if (!failed()) {
            isc_commit_transaction(status, &transaction);
            deleted = !failed();
        }
        if (!deleted) {
            Tracer::PrintError(
                "Model::FireBirdDatabase::DeleteAttachment failed, SQL code %ld", static_cast<long>(isc_sqlcode(status)));
            ISC_STATUS_ARRAY ignored = {};
            if (transaction)
                isc_rollback_transaction(ignored, &transaction);
        }
    }
    ISC_STATUS_ARRAY detached = {};
    isc_detach_database(detached, &other);
    return deleted;
}

bool FireBirdDatabase::Rollback()
{
    return database_.rollback();
}

bool FireBirdDatabase::BeginKeptTransaction(uint64_t& number, bool read)
{
    if (!EndKeptTransaction() || !BeginTransaction())
        return false;
    kept_ = NextKeptTransactionNumber();
    keptRead_ = read;
    number = kept_;
    return true;
}

bool FireBirdDatabase::BeginBulkWrite(uint64_t& number)
{
    return BeginKeptTransaction(number, false);
}

bool FireBirdDatabase::BeginBulkRead(uint64_t& number, uint64_t changeCount)
{
    if (!BeginKeptTransaction(number, true))
        return false;
    readChangeCount_ = changeCount;
    return true;
}

uint64_t FireBirdDatabase::BulkReadToGoOn(uint64_t changeCount) const
{
    return IsBulkReadRunning() && (readHolds_ > 0 || readChangeCount_ == changeCount) ? kept_ : 0;
}

bool FireBirdDatabase::IsBulkReadRunning() const
{
    return kept_ != 0 && keptRead_;
}

bool FireBirdDatabase::IsBulkWriteRunning(uint64_t number) const
{
    return kept_ != 0 && !keptRead_ && kept_ == number;
}

bool FireBirdDatabase::IsBulkReadRunning(uint64_t number) const
{
    return kept_ != 0 && keptRead_ && kept_ == number;
}

bool FireBirdDatabase::HoldBulkRead(uint64_t number)
{
    return CountWhenRunning(IsBulkReadRunning(number), readHolds_);
}

bool FireBirdDatabase::EndBulkRead(uint64_t number)
{
    if (!IsBulkReadRunning(number))
        return true;
    if (readHolds_ > 0 && --readHolds_ > 0)
        return true;
    return EndKeptTransaction();
}

bool FireBirdDatabase::EndKeptTransaction()
{
    if (kept_ == 0)
        return true;
    // Whatever the outcome, the transaction is over: a failed commit leaves nothing to continue.
    const bool written = !keptRead_;
    kept_ = 0;
    keptJoins_ = 0;
    keptRead_ = false;
    readHolds_ = 0;
    keptStatements_.clear();
    const bool committed = Commit();
    if (!committed)
        Rollback();
    // Only now can other connections see what it wrote: a reader that began since its start must begin anew.
    if (written && changes_)
        changes_->Note();
    return committed;
}

bool FireBirdDatabase::JoinBulkWrite(uint64_t number)
{
    return CountWhenRunning(IsBulkWriteRunning(number), keptJoins_);
}

bool FireBirdDatabase::JoinBulkRead(uint64_t number)
{
    return CountWhenRunning(IsBulkReadRunning(number), keptJoins_);
}

void FireBirdDatabase::LeaveKeptTransaction()
{
    if (keptJoins_ > 0)
        --keptJoins_;
}

bool FireBirdDatabase::IsKeptTransactionJoined() const
{
    return kept_ != 0 && keptJoins_ > 0;
}

bool FireBirdDatabase::IsInUse() const
{
    return kept_ != 0 && (keptJoins_ > 0 || readHolds_ > 0);
}

QSqlQuery FireBirdDatabase::KeptStatement(const QString& text, bool* prepared)
{
    *prepared = true;
    const auto kept = keptStatements_.constFind(text);
    if (kept != keptStatements_.cend())
        return *kept;
    QSqlQuery query = GetQuery();
    *prepared = query.prepare(text);
    if (*prepared)
        keptStatements_.insert(text, query);
    return query;
}

QSqlError FireBirdDatabase::GetLastError() const
{
    if (openFailure_.isValid())
        return openFailure_;
    return commitFailure_.isValid() ? commitFailure_ : database_.lastError();
}

} // namespace Model
