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
    : transactions_(lock_, connections_, [this]() -> FireBirdDatabase& { return CurrentConnection(); })
    , gridReads_(*this)
    , model_(model)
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
