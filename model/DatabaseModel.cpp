#include "model/DatabaseModel.h"

#include "model/CaseChanges.h"
#include "model/CaseCorruptedException.h"
#include "model/CaseFileCheck.h"
#include "model/CaseResources.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/bookmark/BookmarkWrapper.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidatorWrapper.h"
#include "platform/io/FileIdentity.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Model {

namespace {

    // Opened as the engine opens it, with every identity and attribute that decides it; nothing is written.
    bool Opens(const QByteArray& name, int mode)
    {
        const int descriptor = ::open(name.constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        ::close(descriptor);
        return true;
    }

    // Whether the reason a file could not be opened for writing is that its file system or the file itself is
    // read-only. A file that cannot be read either is no question of read-only media: the engine reports it.
    bool KeptReadOnly(int reason, bool readable)
    {
        return reason == EROFS || reason == EPERM || (reason == EACCES && readable);
    }

    // False when the file stays unwritable because its file system or the file itself is read-only (a write-protected
    // drive, a read-only mount, a file whose mode this user may not change); errno then tells which. Write bits are added
    // only to a file that this user can open, and taken back when it cannot be opened for writing all the same; when they
    // stay, added receives the file and its mode before, for the close to put back.
    bool MakeWritable(const QString& path, std::optional<DatabaseModel::ModeToRestore>* added = nullptr)
    {
        const QByteArray name = QFile::encodeName(path);
        const bool readable = Opens(name, O_RDONLY);
        struct stat status { };
        const bool bitAdded = readable && ::stat(name.constData(), &status) == 0 && (status.st_mode & S_IWUSR) == 0
            && ::chmod(name.constData(), (status.st_mode & 07777) | S_IWUSR) == 0;
        if (Opens(name, O_RDWR)) {
            if (added && bitAdded)
                *added = DatabaseModel::ModeToRestore { Platform::IdentityOf(status), status.st_mode & 07777 };
            return true;
        }
        const int reason = errno;
        if (bitAdded)
            ::chmod(name.constData(), status.st_mode & 07777);
        errno = reason;
        return !KeptReadOnly(reason, readable);
    }

    // What MakeWritable would answer, found without changing the file: its owner may add the write permission it lacks.
    bool CouldMakeWritable(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (Opens(name, O_RDWR))
            return true;
        const int reason = errno;
        const bool readable = Opens(name, O_RDONLY);
        struct stat status { };
        if (reason == EACCES && readable && ::stat(name.constData(), &status) == 0 && status.st_uid == ::geteuid()
            && (status.st_mode & S_IWUSR) == 0)
            return true;
        errno = reason;
        return !KeptReadOnly(reason, readable);
    }

    // The engine's texts for a table, and a column, that it does not know.
    const char* const UnknownTableText = "Table unknown";
    const char* const UnknownColumnText = "Column unknown";

    // Only a regular file can be a case: opening a FIFO waits for a writer that may never come, and the engine's client
    // recurses without end over a loop of links. True for a regular file; otherwise the reason is logged, and
    // `denied` tells whether it was this user's want of permission that kept the path out of reach.
    bool LeadsToRegularFile(const QString& path, bool& denied)
    {
        const Platform::PathKind kind = Platform::KindOfPath(path);
        denied = kind == Platform::PathKind::Unreachable && (errno == EACCES || errno == EPERM);
        if (kind == Platform::PathKind::RegularFile)
            return true;
        Tracer::PrintError("The case path %s is refused: it is %s.", path.toUtf8().constData(), Platform::DescribePathKind(kind));
        return false;
    }

} // namespace

DatabaseModel::DatabaseModel(IModel* model)
    : model_(model)
    , account_(DatabaseAccount::Load())
    , bookmarks_(std::make_shared<BookmarkWrapper>(*this))
{
    TRACE_METHOD("Model::DatabaseModel::DatabaseModel");
    CaseResources::Ensure();
    validator_ = std::make_shared<CaseValidatorWrapper>(this);
}

DatabaseModel::~DatabaseModel()
{
    TRACE_METHOD("Model::DatabaseModel::~DatabaseModel");
    Close();
}

bool DatabaseModel::Create(const QString& casePath, int productId)
{
    TRACE_METHOD("Model::DatabaseModel::Create");
    Close();
    Platform::AutoCriticalSection guard(lock_);
    rootNodeCreated_ = false;
    root_.reset();
    if (!IsPathForEngine(casePath) || !CopyTemplate(casePath))
        return false;
    casePath_ = casePath;
    madeWritable_ = true;
    openFailed_ = false;
    bool created = false;
    try {
        created = BuildCase(productId);
    } catch (...) {
        DiscardCase();
        throw;
    }
    if (!created)
        DiscardCase();
    return created;
}

bool DatabaseModel::BuildCase(int productId)
{
    connectionPath_ = GetLinkPath(casePath_);
    MakeWritable(casePath_);
    SetForcedWrites(connectionPath_, false);
    bool created = false;
    try {
        created = CreateSchema(productId);
    } catch (...) {
        try {
            FinishSchemaBuild();
        } catch (const std::exception&) {
            // Its error line is written; the caller hears of the first failure.
        }
        throw;
    }
    FinishSchemaBuild();
    return created;
}

void DatabaseModel::DiscardCase()
{
    // A half-built case is no case, and its file would refuse a second try at the same path.
    connections_.CloseCurrentThread();
    RemoveLink(connectionPath_);
    if (QFile::remove(casePath_))
        Tracer::PrintError("The case was not created; its file is removed: %s", casePath_.toUtf8().constData());
    else
        Tracer::PrintError("The case was not created; its file could not be removed: %s", casePath_.toUtf8().constData());
    casePath_.clear();
    madeWritable_ = false;
}

bool DatabaseModel::IsPathForEngine(const QString& path)
{
    // The engine converts file names from the locale's character set, and fails on a name it cannot
    // convert only once the file is made.
    if (path.toLatin1() == path.toUtf8() || Platform::LocaleCodesetIsUtf8())
        return true;
    Tracer::PrintError("The case path cannot be handed to the database engine: it is not ASCII, and the locale's "
                       "character set is %s, not UTF-8. Path=%s",
        Platform::LocaleCodeset().c_str(), path.toUtf8().constData());
    return false;
}

void DatabaseModel::FinishSchemaBuild()
{
    // Creation runs on a pool thread, whose connection would keep Open from switching the file.
    connections_.CloseCurrentThread();
    SetForcedWrites(connectionPath_, true);
}

bool DatabaseModel::CopyTemplate(const QString& casePath)
{
    QFile templateFile(QString::fromLatin1(CaseResources::TemplateDatabase));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        Tracer::PrintError("The Resource file was not opened.");
        return false;
    }
    templateFile.close();
    // QFile::copy refuses an existing target and leaves it untouched.
    if (!templateFile.copy(casePath)) {
        Tracer::PrintError("The file was not copied.");
        return false;
    }
    return true;
}

bool DatabaseModel::CreateSchema(int productId)
{
    if (!ExecuteScriptForDatabase(QString::fromLatin1(CaseResources::SchemaScript))) {
        Tracer::PrintError("Error during generating database from script.");
        return false;
    }
    SetDatabaseCreator(productId);
    Loader::Instance()->SetService(productId, GetScriptVersion().toStdU16String());
    return true;
}

bool DatabaseModel::Open(const QString& casePath, int productId)
{
    TRACE_METHOD("Model::DatabaseModel::Open");
    NoteChange();
    Platform::AutoCriticalSection guard(lock_);
    try {
        connections_.CloseAll();
        caseOpen_ = false;
        lastErrorCode_ = 0;
        openRefusal_ = OpenRefusal::Other;
        rootNodeCreated_ = false;
        root_.reset();
        // A link made by Create leads to this same file and is used again; any other goes.
        if (casePath != casePath_)
            RemoveLink(connectionPath_);
        RestoreFileMode();
        casePath_ = casePath;
        linked_ = false;
        madeWritable_ = false;
        switchedWritable_ = false;
        openFailed_ = true;
        // A file the engine would hang on is refused before anything attaches it or changes it.
        bool denied = false;
        lastErrorCode_ = FailureWithoutEngineCode;
        if (!LeadsToRegularFile(casePath, denied)) {
            lastErrorCode_ = denied ? PermissionFailureCode : FailureWithoutEngineCode;
            openRefusal_ = denied ? OpenRefusal::NoPermission : OpenRefusal::NotARegularFile;
            return false;
        }
        if (!IsPathForEngine(casePath)) {
            openRefusal_ = OpenRefusal::PathNotForEngine;
            return false;
        }
        if (QFileInfo(casePath).size() == 0) {
            Tracer::PrintError("The case file is empty: it holds no case. Path=%s", casePath.toUtf8().constData());
            openRefusal_ = OpenRefusal::NotACaseFile;
            return false;
        }
        // Whether the file is a case is decided from its pages, before anything switches or attaches it: an attach
        // writes to the file.
        caseTablesFound_ = false;
        switch (CheckCaseFile(casePath)) {
        case CaseFileVerdict::NoneFound:
            break;
        case CaseFileVerdict::CaseTables:
            caseTablesFound_ = true;
            break;
        case CaseFileVerdict::NotACase:
            openRefusal_ = OpenRefusal::NotACaseFile;
            return false;
        case CaseFileVerdict::PointerPageMismatch:
        case CaseFileVerdict::TableListIncomplete:
            openRefusal_ = OpenRefusal::Damaged;
            return false;
        }
        const auto refuseReadOnly = [&] {
            const int reason = errno;
            Tracer::PrintError("The case is on read-only media, or its file is read-only and cannot be made writable "
                               "(%s). Path=%s",
                std::strerror(reason), casePath.toUtf8().constData());
            lastErrorCode_ = ReadOnlyMediaCode;
            openRefusal_ = OpenRefusal::ReadOnlyMedia;
            return false;
        };
        // Opening a case writes to it: a file that cannot be made writable is refused before the engine is asked.
        if (!CouldMakeWritable(casePath))
            return refuseReadOnly();
        // Only a mode that the open changes is put back after a failed open.
        const bool wasReadOnly = IsReadOnlyDatabase(casePath).value_or(false);
        connectionPath_ = GetLinkPath(casePath);
        // A case at rest is read-only in the engine's mode, and attaching it so writes nothing to it: it is read so
        // first, and only a case that passes is made writable. A refused case is left as it was.
        if (wasReadOnly && !ReadBeforeSwitch())
            return false;
        if (!MakeWritable(casePath, &modeToRestore_))
            return refuseReadOnly();
        if (!AttachOnce(isc_dpb_set_db_readonly))
            return false;
        madeWritable_ = true;
        switchedWritable_ = wasReadOnly;
        AttachCurrentThread();
        Loader::Instance()->SetService(productId, ReadVersionOfOpeningCase().toStdU16String());
        openFailed_ = false;
        openRefusal_ = OpenRefusal::None;
        return true;
    } catch (const Utils::LinksFolderNamesTaken&) {
        Tracer::PrintError("Other users hold the names of this user's links folder. Path=%s", casePath.toUtf8().constData());
        openRefusal_ = OpenRefusal::PrivateFolderTaken;
    } catch (const Utils::NonLatinSymbolsInPath&) {
        // The caller tells the examiner why, which a false result could not say.
        caseOpen_ = false;
        lastErrorCode_ = FailureWithoutEngineCode;
        throw;
    } catch (const QueryFailure& error) {
        Tracer::PrintError("Error opening database. Error=%s", error.what());
        lastErrorCode_ = error.SqlCode();
    } catch (const std::runtime_error& error) {
        Tracer::PrintError("Error opening database. Error=%s", error.what());
    } catch (...) {
        Tracer::PrintError("Error opening database. Unhanded exception.");
    }
    caseOpen_ = false;
    if (lastErrorCode_ == 0)
        lastErrorCode_ = FailureWithoutEngineCode;
    return false;
}

bool DatabaseModel::AttachOnce(char switchItem)
{
    lastErrorCode_ = 0;
    QString refused;
    if (TrySwitchDatabaseMode(connectionPath_, switchItem, false, refused))
        return true;
    // The engine's own words are the cause.
    Tracer::PrintError("Error opening database. Error=%s", refused.toUtf8().constData());
    if (lastErrorCode_ == 0)
        lastErrorCode_ = FailureWithoutEngineCode;
    // A file that the engine could not read whole is a damaged case only when it begins as a database.
    if (openRefusal_ == OpenRefusal::Damaged && !BeginsWithDatabaseHeader(casePath_))
        openRefusal_ = OpenRefusal::NotACaseFile;
    return false;
}

void DatabaseModel::AttachCurrentThread()
{
    caseOpen_ = true;
    if (OpenCurrentConnection())
        return;
    // Damage found only now, on this attach, is named as damage.
    if (SaysDamaged(connections_.ForCurrentThread().GetLastError().text()))
        openRefusal_ = OpenRefusal::Damaged;
    throw std::runtime_error("The case could not be attached.");
}

bool DatabaseModel::ReadBeforeSwitch()
{
    if (!AttachOnce(0))
        return false;
    try {
        AttachCurrentThread();
        ReadVersionOfOpeningCase();
    } catch (...) {
        connections_.CloseAll();
        caseOpen_ = false;
        throw;
    }
    // The engine switches the mode only while no other attachment is open.
    connections_.CloseAll();
    caseOpen_ = false;
    return true;
}

QString DatabaseModel::ReadVersionOfOpeningCase()
{
    // The engine attached the file. A version table without the case's columns is no case's; one that the file's
    // pages named but the engine does not know, or a version that is not there, is no case unless the file's pages
    // showed the case's tables, which the engine has then lost; any other failure to read it is damage.
    try {
        return GetVersion().first;
    } catch (const QueryFailure& failure) {
        const QString& text = failure.EngineText();
        if (text.contains(QLatin1String(UnknownColumnText)))
            openRefusal_ = OpenRefusal::NotACaseFile;
        else if (text.contains(QLatin1String(UnknownTableText)))
            openRefusal_ = caseTablesFound_ ? OpenRefusal::Damaged : OpenRefusal::NotACaseFile;
        else
            openRefusal_ = OpenRefusal::Damaged;
        throw;
    } catch (const std::runtime_error&) {
        openRefusal_ = caseTablesFound_ ? OpenRefusal::Damaged : OpenRefusal::NotACaseFile;
        throw;
    }
}

void DatabaseModel::Close()
{
    TRACE_METHOD("Model::DatabaseModel::Close");
    if (CloseCase())
        emit signalDatabaseClosed();
}

DatabaseModel::OpenRefusal DatabaseModel::GetOpenRefusal() const
{
    Platform::AutoCriticalSection guard(lock_);
    return openRefusal_;
}

bool DatabaseModel::IsOpen() const
{
    return caseOpen_;
}

void DatabaseModel::SwitchBackAfterFailedOpen()
{
    if (!switchedWritable_)
        return;
    QString message;
    if (!TrySwitchDatabaseMode(connectionPath_, isc_dpb_set_db_readonly, true, message))
        Tracer::PrintLevel1("The file that failed to open stays writable: %s", message.toUtf8().constData());
}

bool DatabaseModel::CloseCase()
{
    NoteChange();
    Platform::AutoCriticalSection guard(lock_);
    try {
        // The wrappers' statements go before the connections they run on.
        rootNodeCreated_ = false;
        root_.reset();
        connections_.CloseAll();
        caseOpen_ = false;
        // Only a file that this object made writable is switched back: a file that a failed open could
        // not switch is attached no more.
        if (madeWritable_ && !openFailed_)
            SetReadOnlyMode(connectionPath_, true);
        else if (madeWritable_)
            SwitchBackAfterFailedOpen();
        madeWritable_ = false;
        switchedWritable_ = false;
        openFailed_ = false;
        RestoreFileMode();
        RemoveLink(connectionPath_);
        return true;
    } catch (const std::exception& error) {
        Tracer::PrintError("Error closing database. Error=%s", error.what());
    }
    return false;
}

void DatabaseModel::RestoreFileMode()
{
    const std::optional<ModeToRestore> restore = std::exchange(modeToRestore_, std::nullopt);
    if (!restore)
        return;
    // Only the file that the open made writable gets its mode back, and only while it still has the mode given it.
    const QByteArray name = QFile::encodeName(casePath_);
    struct stat status { };
    if (::stat(name.constData(), &status) != 0 || Platform::IdentityOf(status) != restore->file
        || (status.st_mode & 07777) != (restore->mode | S_IWUSR))
        return;
    if (::chmod(name.constData(), restore->mode) != 0)
        Tracer::PrintError("The case file's mode could not be put back (%s): %s", std::strerror(errno), name.constData());
}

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

void DatabaseModel::RunInTransaction(const std::function<void()>& work, const char* context)
{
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

void DatabaseModel::EndBulkRead(uint64_t number)
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && connection->IsBulkReadRunning(number) && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkRead");
}

QSqlQuery DatabaseModel::GetBulkWriteQuery()
{
    Platform::AutoCriticalSection guard(lock_);
    return CurrentConnection().GetQuery();
}

void DatabaseModel::EndBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::EndBulkWrite");
}

void DatabaseModel::CommitBulkWrite()
{
    Platform::AutoCriticalSection guard(lock_);
    FireBirdDatabase* connection = connections_.FindForCurrentThread();
    if (connection && !connection->IsBulkReadRunning() && !connection->EndBulkWrite())
        ReportQueryError(connection->GetLastError(), "Model::DatabaseModel::CommitBulkWrite");
}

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
    LeaveBulkWrite();
}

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

bool DatabaseModel::IsEmpty()
{
    Platform::AutoCriticalSection guard(lock_);
    if (!caseOpen_)
        return true;
    return !HasRows("KRITEMS") && !HasRows("CASEINFO");
}

bool DatabaseModel::HasRows(const char* table)
{
    QSqlQuery query = GetQuery();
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

QString DatabaseModel::GetDatabasePath() const
{
    Platform::AutoCriticalSection guard(lock_);
    return casePath_;
}

int DatabaseModel::GetLastErrorCode() const
{
    Platform::AutoCriticalSection guard(lock_);
    return lastErrorCode_;
}

void DatabaseModel::SetFileWriteGroupClock(FileWriteGroup::Clock clock)
{
    Platform::AutoCriticalSection guard(lock_);
    clock_ = clock ? std::move(clock) : FileWriteGroup::Clock(std::chrono::steady_clock::now);
}

void DatabaseModel::SetDriverFolder(const QString& folder)
{
    Platform::AutoCriticalSection guard(lock_);
    connections_.SetDriverFolder(folder);
}

void DatabaseModel::SetLinksFolder(const QString& folder)
{
    Platform::AutoCriticalSection guard(lock_);
    linksFolder_ = folder;
}

void DatabaseModel::CloseThreadConnection()
{
    Platform::AutoCriticalSection guard(lock_);
    connections_.CloseCurrentThread();
}

Platform::CriticalSection& DatabaseModel::GetLock() const
{
    return lock_;
}

IModel* DatabaseModel::GetModel() const
{
    return model_;
}

void DatabaseModel::slotOnChangeValidationProgress(int progress)
{
    emit signalOnChangeValidationProgress(progress);
}

QString DatabaseModel::GetLinkPath(const QString& path)
{
    if (QString::fromLatin1(path.toLatin1()) == path)
        return path;
    linked_ = true;
    if (!connectionPath_.isEmpty())
        return connectionPath_;
    try {
        SymbolicLinkHelper links
            = linksFolder_.isEmpty() ? SymbolicLinkHelper() : SymbolicLinkHelper(linksFolder_.toStdU16String());
        return QString::fromStdU16String(links.CreateLink(path.toStdU16String())).replace(QLatin1Char('\\'), QLatin1Char('/'));
    } catch (const std::runtime_error& error) {
        linked_ = false;
        Tracer::PrintError(
            "The case path cannot be reached through a link: %s. Path=%s", error.what(), path.toUtf8().constData());
        if (linksFolder_.isEmpty() && SymbolicLinkHelper::LinksFolderNamesTaken())
            throw Utils::LinksFolderNamesTaken();
        throw Utils::NonLatinSymbolsInPath();
    }
}

void DatabaseModel::RemoveLink(const QString& connectionPath)
{
    if (linked_) {
        SymbolicLinkHelper links;
        if (!links.DeleteLink(connectionPath.toStdU16String()))
            Tracer::PrintError("Failed to delete file link: %s", connectionPath.toUtf8().constData());
    }
    linked_ = false;
    connectionPath_.clear();
}

} // namespace Model
