// The case's open, which decides whether a file is a case before anything writes to it, and the close,
// which leaves the case at rest.

#include "model/CaseLifeCycle.h"

#include "model/CaseCorruptedException.h"
#include "model/CaseFileAccess.h"
#include "model/CaseFileCheck.h"
#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/ThreadConnections.h"
#include "platform/io/FileIdentity.h"
#include "platform/sync/CriticalSection.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace Model {

namespace {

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

bool CaseLifeCycle::Open(const QString& casePath, int productId)
{
    TRACE_METHOD("Model::DatabaseModel::Open");
    model_.Changes().Note();
    Platform::AutoCriticalSection guard(lock_);
    try {
        if (OpenAttaching(casePath, productId))
            return true;
    } catch (...) {
        UndoFailedOpen();
        throw;
    }
    UndoFailedOpen();
    return false;
}

void CaseLifeCycle::UndoFailedOpen()
{
    // No view shows a case whose open failed: nothing of it stays attached, switched, widened or linked. Only what the
    // open itself changed is put back, so a file that it refused before switching is left as it was.
    connections_.CloseAll();
    caseOpen_ = false;
    if (madeWritable_)
        SwitchBackAfterFailedOpen();
    madeWritable_ = false;
    switchedWritable_ = false;
    RestoreFileMode();
    RemoveLink(connectionPath_);
}

bool CaseLifeCycle::OpenAttaching(const QString& casePath, int productId)
{
    try {
        connections_.CloseAll();
        caseOpen_ = false;
        lastErrorCode_ = 0;
        openRefusal_ = OpenRefusal::Other;
        forgetTree_();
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

bool CaseLifeCycle::AttachOnce(char switchItem)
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

void CaseLifeCycle::AttachCurrentThread()
{
    caseOpen_ = true;
    if (OpenCurrentConnection())
        return;
    // Damage found only now, on this attach, is named as damage.
    if (SaysDamaged(connections_.ForCurrentThread().GetLastError().text()))
        openRefusal_ = OpenRefusal::Damaged;
    throw std::runtime_error("The case could not be attached.");
}

bool CaseLifeCycle::ReadBeforeSwitch()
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

QString CaseLifeCycle::ReadVersionOfOpeningCase()
{
    // The engine attached the file. A version table without the case's columns is no case's; one that the file's
    // pages named but the engine does not know, or a version that is not there, is no case unless the file's pages
    // showed the case's tables, which the engine has then lost; any other failure to read it is damage.
    try {
        return model_.GetVersion().first;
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

CaseLifeCycle::OpenRefusal CaseLifeCycle::GetOpenRefusal() const
{
    Platform::AutoCriticalSection guard(lock_);
    return openRefusal_;
}

bool CaseLifeCycle::IsOpen() const
{
    return caseOpen_;
}

void CaseLifeCycle::SwitchBackAfterFailedOpen()
{
    if (!switchedWritable_)
        return;
    QString message;
    if (!TrySwitchDatabaseMode(connectionPath_, isc_dpb_set_db_readonly, true, message))
        Tracer::PrintLevel1("The file that failed to open stays writable: %s", message.toUtf8().constData());
}

bool CaseLifeCycle::Close()
{
    model_.Changes().Note();
    Platform::AutoCriticalSection guard(lock_);
    try {
        // The wrappers' statements go before the connections they run on.
        forgetTree_();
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

void CaseLifeCycle::RestoreFileMode()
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

} // namespace Model
