// The case's creation, the links through which the engine reaches it, and each thread's connection to it.

#include "model/CaseLifeCycle.h"

#include "model/CaseCorruptedException.h"
#include "model/CaseFileAccess.h"
#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "model/ThreadConnections.h"
#include "platform/io/PrivateFile.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/sync/CriticalSection.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace Model {

CaseLifeCycle::CaseLifeCycle(
    DatabaseModel& model, Platform::CriticalSection& lock, ThreadConnections& connections, ForgetTree forgetTree)
    : model_(model)
    , lock_(lock)
    , connections_(connections)
    , forgetTree_(std::move(forgetTree))
    , account_(DatabaseAccount::Load())
{
}

CaseLifeCycle::~CaseLifeCycle() = default;

bool CaseLifeCycle::Create(const QString& casePath, int productId)
{
    Platform::AutoCriticalSection guard(lock_);
    if (!IsPathForEngine(casePath) || !CopyTemplate(casePath))
        return false;
    casePath_ = casePath;
    file_ = std::make_unique<CaseFile>(casePath);
    caseFileIdentity_ = file_->Identity();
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

bool CaseLifeCycle::BuildCase(int productId)
{
    connectionPath_ = GetLinkPath(casePath_);
    MakeWritable(*file_);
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
    // A new case is left at rest, as the program leaves every case: its open then reads it where it lies, without a
    // copy, and a quit that comes before that open finds it read-only.
    if (created)
        SetReadOnlyMode(connectionPath_, true);
    return created;
}

void CaseLifeCycle::DiscardCase()
{
    // A half-built case is no case, and its file would refuse a second try at the same path.
    connections_.CloseCurrentThread();
    RemoveLink(connectionPath_);
    if (QFile::remove(casePath_))
        Tracer::PrintError("The case was not created; its file is removed: %s", casePath_.toUtf8().constData());
    else
        Tracer::PrintError("The case was not created; its file could not be removed: %s", casePath_.toUtf8().constData());
    casePath_.clear();
    caseFileIdentity_.reset();
    file_.reset();
    madeWritable_ = false;
}

bool CaseLifeCycle::IsPathForEngine(const QString& path)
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

void CaseLifeCycle::FinishSchemaBuild()
{
    // Creation runs on a pool thread, whose connection would keep Open from switching the file.
    connections_.CloseCurrentThread();
    SetForcedWrites(connectionPath_, true);
}

bool CaseLifeCycle::CopyTemplate(const QString& casePath)
{
    QFile templateFile(QString::fromLatin1(CaseResources::TemplateDatabase));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        Tracer::PrintError("The Resource file was not opened.");
        return false;
    }
    const QByteArray bytes = templateFile.readAll();
    // An existing target is refused and left untouched; the new case is the user's alone from its first byte.
    const QByteArray target = QFile::encodeName(casePath);
    const int descriptor = Platform::OpenPrivateFile(target.toStdString(), O_WRONLY | O_EXCL);
    QFile caseFile;
    if (descriptor < 0 || !caseFile.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (descriptor >= 0)
            ::close(descriptor);
        Tracer::PrintError("The file was not copied.");
        return false;
    }
    const bool written = caseFile.write(bytes) == bytes.size() && caseFile.flush();
    caseFile.close();
    if (!written || caseFile.error() != QFileDevice::NoError) {
        ::unlink(target.constData());
        Tracer::PrintError("The file was not copied.");
        return false;
    }
    return true;
}

bool CaseLifeCycle::CreateSchema(int productId)
{
    if (!model_.ExecuteScriptForDatabase(QString::fromLatin1(CaseResources::SchemaScript))) {
        Tracer::PrintError("Error during generating database from script.");
        return false;
    }
    model_.SetDatabaseCreator(productId);
    Loader::Instance()->SetService(productId, DatabaseModel::GetScriptVersion().toStdU16String());
    return true;
}

QString CaseLifeCycle::GetDatabasePath() const
{
    Platform::AutoCriticalSection guard(lock_);
    return casePath_;
}

int CaseLifeCycle::GetLastErrorCode() const
{
    Platform::AutoCriticalSection guard(lock_);
    return lastErrorCode_;
}

void CaseLifeCycle::SetDriverFolder(const QString& folder)
{
    Platform::AutoCriticalSection guard(lock_);
    connections_.SetDriverFolder(folder);
}

void CaseLifeCycle::SetLinksFolder(const QString& folder)
{
    Platform::AutoCriticalSection guard(lock_);
    linksFolder_ = folder;
}

QString CaseLifeCycle::GetLinkPath(const QString& path)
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

void CaseLifeCycle::RemoveLink(const QString& connectionPath)
{
    if (linked_) {
        SymbolicLinkHelper links;
        if (!links.DeleteLink(connectionPath.toStdU16String()))
            Tracer::PrintError("Failed to delete file link: %s", connectionPath.toUtf8().constData());
    }
    linked_ = false;
    connectionPath_.clear();
}

FireBirdDatabase& CaseLifeCycle::CurrentConnection()
{
    FireBirdDatabase& connection = connections_.ForCurrentThread();
    if (caseOpen_ && !connection.IsOpen())
        OpenCurrentConnection();
    return connection;
}

bool CaseLifeCycle::OpenCurrentConnection()
{
    FireBirdDatabase& connection = connections_.ForCurrentThread();
    if (connection.Open(connectionPath_, account_.userName, account_.password))
        return true;
    lastErrorCode_ = connection.GetLastErrorCode();
    return false;
}

} // namespace Model
