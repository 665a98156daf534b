#include "model/FireBirdDatabase.h"

#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QDir>
#include <QLibraryInfo>
#include <QSqlDriver>
#include <QSqlDriverPlugin>

#include <atomic>
#include <cinttypes>
#include <cstdint>

namespace Model {

namespace {

// Numbers are unique across connections, so that a number kept by a wrapper never names a bulk write
// that another thread's connection happens to run.
uint64_t NextBulkWriteNumber()
{
    static std::atomic<uint64_t> last {0};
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
    static std::atomic<int> counter{0};
    return QString::fromLatin1(ConnectionNameStem) + QString::number(counter++);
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
        const QString fileName = folder.isEmpty() ? QString::fromLatin1(DriverPluginFileName)
                                                  : folder + QDir::separator() + DriverPluginFileName;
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
    if (database_.open())
        return true;
    const QSqlError error = database_.lastError();
    Tracer::PrintError("Model::FireBirdDatabase::Open failed. Error=%s", error.text().toUtf8().constData());
    const int errorCode = error.nativeErrorCode().toInt();
    Close();
    lastErrorCode_ = errorCode;
    return false;
}

bool FireBirdDatabase::Close()
{
    TRACE_METHOD("Model::FireBirdDatabase::Close");
    lastErrorCode_ = 0;
    try {
        if (!EndBulkWrite())
            Tracer::PrintError("Model::FireBirdDatabase::Close Commit failed. Error=%s",
                database_.lastError().text().toUtf8().constData());
        if (database_.isValid()) {
            if (database_.isOpen())
                database_.close();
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

bool FireBirdDatabase::BeginTransaction()
{
    return database_.transaction();
}

bool FireBirdDatabase::Commit()
{
    return database_.commit();
}

bool FireBirdDatabase::Rollback()
{
    return database_.rollback();
}

bool FireBirdDatabase::BeginBulkWrite(uint64_t& number)
{
    if (!EndBulkWrite() || !BeginTransaction())
        return false;
    bulkWrite_ = NextBulkWriteNumber();
    number = bulkWrite_;
    return true;
}

bool FireBirdDatabase::IsBulkWriteRunning(uint64_t number) const
{
    return bulkWrite_ != 0 && bulkWrite_ == number;
}

bool FireBirdDatabase::EndBulkWrite()
{
    if (bulkWrite_ == 0)
        return true;
    // Whatever the outcome, the transaction is over: a failed commit leaves nothing to continue.
    bulkWrite_ = 0;
    bulkWriteJoins_ = 0;
    keptStatements_.clear();
    if (Commit())
        return true;
    Rollback();
    return false;
}

bool FireBirdDatabase::JoinBulkWrite(uint64_t number)
{
    if (!IsBulkWriteRunning(number))
        return false;
    ++bulkWriteJoins_;
    return true;
}

void FireBirdDatabase::LeaveBulkWrite()
{
    if (bulkWriteJoins_ > 0)
        --bulkWriteJoins_;
}

bool FireBirdDatabase::IsBulkWriteJoined() const
{
    return bulkWrite_ != 0 && bulkWriteJoins_ > 0;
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
    return database_.lastError();
}

} // namespace Model
