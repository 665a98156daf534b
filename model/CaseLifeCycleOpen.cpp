// The case's open, which decides whether a file is a case before anything writes to it, and the close,
// which leaves the case at rest.

#include "model/CaseLifeCycle.h"

#include "model/CaseCodeCheck.h"
#include "model/CaseCorruptedException.h"
#include "model/CaseFileAccess.h"
#include "model/CaseFileCheck.h"
#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/ThreadConnections.h"
#include "platform/io/FileIdentity.h"
#include "platform/process/ProgramQuit.h"
#include "platform/sync/CriticalSection.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>
#include <QScopeGuard>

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
    file_.reset();
    RemoveLink(connectionPath_);
}

bool CaseLifeCycle::OpenAttaching(const QString& casePath, int productId)
{
    try {
        ForgetLastCase(casePath);
        const std::optional<Judgement> judgement = JudgeFile(casePath);
        if (!judgement)
            return false;
        if (beforeAttach_)
            beforeAttach_();
        return AttachJudgedFile(*judgement, productId);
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

void CaseLifeCycle::ForgetLastCase(const QString& casePath)
{
    connections_.CloseAll();
    caseOpen_ = false;
    lastErrorCode_ = 0;
    openRefusal_ = OpenRefusal::Other;
    copyRoom_ = {};
    forgetTree_();
    // A link made by Create leads to this same file and is used again; any other goes.
    if (casePath != casePath_)
        RemoveLink(connectionPath_);
    RestoreFileMode();
    file_.reset();
    casePath_ = casePath;
    caseFileIdentity_.reset();
    linked_ = false;
    madeWritable_ = false;
    switchedWritable_ = false;
    openFailed_ = true;
}

std::optional<CaseLifeCycle::Judgement> CaseLifeCycle::JudgeFile(const QString& casePath)
{
    // A file the engine would hang on is refused before anything attaches it or changes it.
    bool denied = false;
    lastErrorCode_ = FailureWithoutEngineCode;
    if (!LeadsToRegularFile(casePath, denied)) {
        lastErrorCode_ = denied ? PermissionFailureCode : FailureWithoutEngineCode;
        openRefusal_ = denied ? OpenRefusal::NoPermission : OpenRefusal::NotARegularFile;
        return std::nullopt;
    }
    // The file is opened once: every look below, and every change after, is of this one file, whatever the path
    // leads to by then.
    file_ = std::make_unique<CaseFile>(casePath);
    if (!file_->IsOpen() && (errno == EACCES || errno == EPERM)) {
        Tracer::PrintError(
            "The case file cannot be read by this user (%s). Path=%s", std::strerror(errno), casePath.toUtf8().constData());
        lastErrorCode_ = PermissionFailureCode;
        openRefusal_ = OpenRefusal::NoPermission;
        return std::nullopt;
    }
    if (!file_->IsRegularFile()) {
        Tracer::PrintError("The case path %s is refused: it no longer leads to a regular file.", casePath.toUtf8().constData());
        openRefusal_ = OpenRefusal::NotARegularFile;
        return std::nullopt;
    }
    if (!IsPathForEngine(casePath)) {
        openRefusal_ = OpenRefusal::PathNotForEngine;
        return std::nullopt;
    }
    if (file_->Size() == 0) {
        Tracer::PrintError("The case file is empty: it holds no case. Path=%s", casePath.toUtf8().constData());
        openRefusal_ = OpenRefusal::NotACaseFile;
        return std::nullopt;
    }
    // Whether the file is a case is decided from its pages, before anything switches or attaches it: an attach
    // writes to the file.
    caseTablesFound_ = false;
    switch (CheckCaseFile(file_->Name())) {
    case CaseFileVerdict::NoneFound:
        break;
    case CaseFileVerdict::CaseTables:
        caseTablesFound_ = true;
        break;
    case CaseFileVerdict::NotACase:
        openRefusal_ = OpenRefusal::NotACaseFile;
        return std::nullopt;
    case CaseFileVerdict::PointerPageMismatch:
    case CaseFileVerdict::IndexRootMismatch:
    case CaseFileVerdict::TableListIncomplete:
        openRefusal_ = OpenRefusal::Damaged;
        return std::nullopt;
    }
    // Opening a case writes to it: a file that cannot be made writable is refused before the engine is asked.
    if (!CouldMakeWritable(*file_)) {
        RefuseReadOnly();
        return std::nullopt;
    }
    return Judgement { IsReadOnlyDatabase(file_->Name()) };
}

void CaseLifeCycle::RefuseReadOnly()
{
    const int reason = errno;
    Tracer::PrintError("The case is on read-only media, or its file is read-only and cannot be made writable "
                       "(%s). Path=%s",
        std::strerror(reason), casePath_.toUtf8().constData());
    lastErrorCode_ = ReadOnlyMediaCode;
    openRefusal_ = OpenRefusal::ReadOnlyMedia;
}

bool CaseLifeCycle::AttachJudgedFile(const Judgement& judgement, int productId)
{
    connectionPath_ = GetLinkPath(casePath_);
    if (!StillTheJudgedFile())
        return false;
    // Nothing is written before the case is read: a case at rest is attached as it is, which writes nothing to it; a
    // read-write database is written by every attach, and is read from a copy first. The engine refuses a header that
    // the page reader does not know as it reads it, before it writes anything. Only a case that passes is made
    // writable and switched. A refused case is left as it was.
    if (judgement.readOnlyMode && !(*judgement.readOnlyMode ? ReadBeforeSwitch(true) : ReadCopyBeforeAttach()))
        return false;
    if (!MakeWritable(*file_, &modeToRestore_)) {
        RefuseReadOnly();
        return false;
    }
    if (!StillTheJudgedFile() || !AttachOnce(isc_dpb_set_db_readonly))
        return false;
    madeWritable_ = true;
    switchedWritable_ = judgement.readOnlyMode.value_or(false);
    AttachCurrentThread();
    if (afterSwitch_)
        afterSwitch_();
    if (!StillTheJudgedFile())
        return false;
    Loader::Instance()->SetService(productId, ReadVersionOfOpeningCase().toStdU16String());
    caseFileIdentity_ = file_->Identity();
    openFailed_ = false;
    openRefusal_ = OpenRefusal::None;
    return true;
}

bool CaseLifeCycle::StillTheJudgedFile()
{
    if (file_->IsAt(connectionPath_))
        return true;
    Tracer::PrintError("The case path no longer leads to the file that was checked: it was moved or replaced. The file "
                       "now at the path is left as it is. Path=%s",
        casePath_.toUtf8().constData());
    openRefusal_ = OpenRefusal::Other;
    lastErrorCode_ = FailureWithoutEngineCode;
    return false;
}

bool CaseLifeCycle::ReadCopyBeforeAttach()
{
    // The engine rewrites the header page of a read-write database at every attach, and its transaction inventory at
    // the first read: the file is read from a private copy first.
    const CaseReadCopy copy(*file_, roomCheck_, &Platform::ProgramQuitAsked);
    const QByteArray path = casePath_.toUtf8();
    switch (copy.GetResult()) {
    case CaseReadCopy::Result::Made: {
        const QString original = std::exchange(connectionPath_, copy.Path());
        const auto restore = qScopeGuard([&] { connectionPath_ = original; });
        return ReadBeforeSwitch(false);
    }
    case CaseReadCopy::Result::Stopped:
        Tracer::PrintError("The open stopped while it copied the read-write database to read it first: the program is "
                           "quitting. The file is left as it was. Path=%s",
            path.constData());
        return false;
    case CaseReadCopy::Result::NoRoom:
    case CaseReadCopy::Result::Failed:
        break;
    }
    // Without its copy, only a file whose pages showed a case's tables is attached in place: a case left read-write
    // by a program that never closed it must still open. It is judged there as a copy would have been, its code
    // included; the engine attaches a read-write database only from a file that may be written. Any other file is
    // refused as it is.
    if (caseTablesFound_) {
        Tracer::PrintLevel1("The read-write case cannot be read from a copy first; its pages show a case's tables, and it is "
                            "attached as it is. Path=%s",
            path.constData());
        if (MakeWritable(*file_, &modeToRestore_))
            return ReadBeforeSwitch(true);
        RefuseReadOnly();
        return false;
    }
    if (copy.GetResult() == CaseReadCopy::Result::NoRoom) {
        copyRoom_ = CopyRoom { copy.Folder(), copy.RoomNeeded() };
        openRefusal_ = OpenRefusal::NoRoomForCopy;
        Tracer::PrintError("The read-write database is refused as it is: it is read from a copy before anything writes to "
                           "it, and the temporary folder %s has no room for the copy (%lld bytes needed). Path=%s",
            copy.Folder().toUtf8().constData(), static_cast<long long>(copy.RoomNeeded()), path.constData());
    } else {
        Tracer::PrintError("The read-write database is refused as it is: it is read from a copy before anything writes to "
                           "it, and the copy could not be made. Path=%s",
            path.constData());
    }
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
    if (openRefusal_ == OpenRefusal::Damaged && !BeginsWithDatabaseHeader(file_->Name()))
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

bool CaseLifeCycle::ReadBeforeSwitch(bool inPlace)
{
    if (!AttachOnce(0))
        return false;
    bool judged = false;
    try {
        AttachCurrentThread();
        judged = (!inPlace || StillTheJudgedFile()) && HoldsOnlyTheFormatsCode(ReadVersionOfOpeningCase());
    } catch (...) {
        connections_.CloseAll();
        caseOpen_ = false;
        throw;
    }
    // The engine switches the mode only while no other attachment is open.
    connections_.CloseAll();
    caseOpen_ = false;
    return judged;
}

bool CaseLifeCycle::HoldsOnlyTheFormatsCode(const QString& version)
{
    // The case's code is judged before the file is made writable: none of it ran at this attach (triggers are off),
    // and none of it may run later.
    ForeignCode found;
    try {
        found = FindForeignCode(connections_.ForCurrentThread(), version);
    } catch (...) {
        openRefusal_ = OpenRefusal::Damaged;
        throw;
    }
    if (!found.Found())
        return true;
    Tracer::PrintError("The case was altered: it holds database code that is not the format's own (%s). It is refused "
                       "as it is, and nothing of it runs. Path=%s",
        found.Text().toUtf8().constData(), casePath_.toUtf8().constData());
    openRefusal_ = OpenRefusal::ForeignCode;
    lastErrorCode_ = FailureWithoutEngineCode;
    return false;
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

CaseLifeCycle::CopyRoom CaseLifeCycle::GetCopyRoom() const
{
    Platform::AutoCriticalSection guard(lock_);
    return copyRoom_;
}

bool CaseLifeCycle::IsOpen() const
{
    return caseOpen_;
}

void CaseLifeCycle::SwitchBackAfterFailedOpen()
{
    if (!switchedWritable_)
        return;
    // A case moved during its open is switched back where it went; the file now at its path is not the case.
    const QString path = WhereTheFileLies();
    QString message = QStringLiteral("no name leads to it any more");
    if (path.isEmpty() || !TrySwitchDatabaseMode(path, isc_dpb_set_db_readonly, true, message))
        Tracer::PrintLevel1("The file that failed to open stays writable: %s", message.toUtf8().constData());
    else if (path != connectionPath_)
        Tracer::PrintError("The case file was moved during its open, to %s, where it is left read-only. Path=%s",
            path.toUtf8().constData(), casePath_.toUtf8().constData());
}

QString CaseLifeCycle::WhereTheFileLies() const
{
    if (file_->IsAt(connectionPath_))
        return connectionPath_;
    // A file moved elsewhere on its file system is still reached by a name, which must lead to it once more.
    return file_->CurrentName();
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
        // Only a file that this object made writable is switched back, and only while the path still leads to it: a
        // file that a failed open could not switch is attached no more, and the file now at a moved case's path is
        // not the case.
        const bool moved = madeWritable_ && !file_->IsAt(connectionPath_);
        if (moved)
            SwitchMovedCase();
        else if (madeWritable_ && !openFailed_)
            SetReadOnlyMode(connectionPath_, true);
        else if (madeWritable_)
            SwitchBackAfterFailedOpen();
        lastMove_ = moved ? std::optional<MovedCase>(DescribeMove()) : std::nullopt;
        madeWritable_ = false;
        switchedWritable_ = false;
        openFailed_ = false;
        RestoreFileMode();
        file_.reset();
        RemoveLink(connectionPath_);
        return true;
    } catch (const std::exception& error) {
        Tracer::PrintError("Error closing database. Error=%s", error.what());
    }
    return false;
}

void CaseLifeCycle::SwitchMovedCase()
{
    const QByteArray path = casePath_.toUtf8();
    const QString movedTo = WhereTheFileLies();
    QString refused;
    if (!openFailed_ && !movedTo.isEmpty() && TrySwitchDatabaseMode(movedTo, isc_dpb_set_db_readonly, true, refused)) {
        Tracer::PrintError("The case file was moved while it was open, to %s, where it is left read-only; the file now at "
                           "its path is left as it is. Path=%s",
            movedTo.toUtf8().constData(), path.constData());
        return;
    }
    Tracer::PrintError("The case file was moved or replaced while it was open: it stays writable, and the file now at "
                       "its path is left as it is. Path=%s",
        path.constData());
}

MovedCase CaseLifeCycle::DescribeMove() const
{
    MovedCase moved;
    moved.path = casePath_;
    moved.now = file_->CurrentName();
    moved.deleted = file_->Unlinked();
    moved.atRest = IsReadOnlyDatabase(file_->Name()).value_or(false);
    moved.otherAtPath = Platform::IdentityOfPath(QFile::encodeName(casePath_).toStdString()).has_value();
    return moved;
}

void CaseLifeCycle::RestoreFileMode()
{
    const std::optional<ModeToRestore> restore = std::exchange(modeToRestore_, std::nullopt);
    if (!restore || !file_)
        return;
    // The file that the open made writable gets its mode back, wherever it lies now, and only while it still has the
    // mode given it.
    struct stat status { };
    if (::fstat(file_->Descriptor(), &status) != 0 || (status.st_mode & 07777) != (restore->mode | S_IWUSR))
        return;
    if (::fchmod(file_->Descriptor(), restore->mode) != 0)
        Tracer::PrintError(
            "The case file's mode could not be put back (%s): %s", std::strerror(errno), casePath_.toUtf8().constData());
}

bool CaseLifeCycle::MovedWhileOpen() const
{
    Platform::AutoCriticalSection guard(lock_);
    return lastMove_.has_value();
}

std::optional<MovedCase> CaseLifeCycle::LastMove() const
{
    Platform::AutoCriticalSection guard(lock_);
    return lastMove_;
}

bool CaseLifeCycle::IsCaseFileAt(const QString& path) const
{
    Platform::AutoCriticalSection guard(lock_);
    return caseFileIdentity_ && Platform::IdentityOfPath(QFile::encodeName(path).toStdString()) == caseFileIdentity_;
}

void CaseLifeCycle::SetBeforeAttach(std::function<void()> step)
{
    Platform::AutoCriticalSection guard(lock_);
    beforeAttach_ = std::move(step);
}

void CaseLifeCycle::SetAfterSwitch(std::function<void()> step)
{
    Platform::AutoCriticalSection guard(lock_);
    afterSwitch_ = std::move(step);
}

void CaseLifeCycle::SetRoomCheck(CaseReadCopy::RoomCheck room)
{
    Platform::AutoCriticalSection guard(lock_);
    roomCheck_ = std::move(room);
}

} // namespace Model
