// The engine's modes of the case file (read-only, forced writes), switched by attaching it once, and what a refused
// attach says.

#include "model/CaseLifeCycle.h"

#include "model/EngineProcess.h"
#include "model/ParameterBlock.h"
#include "platform/sync/CriticalSection.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QFile>
#include <QTextCodec>

#include <ibase.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Model {

namespace {

    const int InterpretBufferSize = 512;

} // namespace

void CaseLifeCycle::SetReadOnlyMode(const QString& path, bool readOnly)
{
    TRACE_METHOD("Model::DatabaseModel::SetReadOnlyMode");
    SwitchDatabaseMode(path, isc_dpb_set_db_readonly, readOnly, "Invalid database mode (read-only)",
        "DatabaseModel::SetReadOnlyMode failed. Error message=%s");
}

void CaseLifeCycle::SetForcedWrites(const QString& path, bool forced)
{
    SwitchDatabaseMode(path, isc_dpb_force_write, forced, "Invalid database mode (forced writes)",
        "DatabaseModel::SetForcedWrites failed. Error message=%s");
}

void CaseLifeCycle::SwitchDatabaseMode(const QString& path, char item, bool on, const char* failure, const char* errorLine)
{
    QString message;
    if (!TrySwitchDatabaseMode(path, item, on, message)) {
        Tracer::PrintError(errorLine, message.toUtf8().constData());
        throw std::runtime_error(failure);
    }
}

bool CaseLifeCycle::TrySwitchDatabaseMode(const QString& path, char item, bool on, QString& message)
{
    Platform::AutoCriticalSection guard(lock_);
    if (path.isEmpty() || !QFile::exists(path))
        return true;
    ParameterBlock block;
    block.Add(isc_dpb_user_name, account_.userName.toLocal8Bit());
    block.Add(isc_dpb_password, account_.password.toLocal8Bit());
    block.Add(isc_dpb_lc_ctype, QByteArrayLiteral("UNICODE_FSS"));
    if (item != 0)
        block.Add(item, QByteArray(1, on ? 1 : 0));

    const QByteArray fileName = QFile::encodeName(path);
    ISC_STATUS_ARRAY status = {};
    isc_db_handle attachment = 0;
    if (!EngineProcess::Attach(
            [&] { isc_attach_database(status, 0, fileName.constData(), &attachment, block.Size(), block.Data()); })) {
        message = QStringLiteral("The database engine has no lock folder of this user's own.");
        openRefusal_ = EngineProcess::LockFolderNamesTaken() ? OpenRefusal::PrivateFolderTaken : OpenRefusal::Other;
        lastErrorCode_ = 0;
        return false;
    }
    int sqlCode = 0;
    if (GetStatusText(status, message, sqlCode)) {
        // Lets the caller tell a file that is no case database, and one this user may not use, from other failures.
        openRefusal_ = RefusalOf(status);
        lastErrorCode_ = openRefusal_ == OpenRefusal::NoPermission ? PermissionFailureCode : sqlCode;
        return false;
    }
    isc_detach_database(status, &attachment);
    return true;
}

CaseLifeCycle::OpenRefusal CaseLifeCycle::RefusalOf(const intptr_t* status)
{
    bool damaged = false;
    bool notADatabase = false;
    // Pairs of a kind and its value, but a counted string takes a length and a pointer.
    for (const ISC_STATUS* item = status; *item != isc_arg_end; item += *item == isc_arg_cstring ? 3 : 2) {
        if (*item == isc_arg_unix && (item[1] == EACCES || item[1] == EPERM))
            return OpenRefusal::NoPermission;
        if (*item != isc_arg_gds)
            continue;
        switch (item[1]) {
        case isc_already_opened:
            return OpenRefusal::InUse;
        case isc_bad_db_format:
            notADatabase = true;
            break;
        case isc_db_corrupt:
        case isc_bug_check:
        case isc_io_read_err:
        // An index whose key names a text type the engine does not have: a case's indexes name none but its own.
        case isc_text_subtype:
            damaged = true;
            break;
        case isc_io_error:
            // A failed read of a file that opened: shorter than its pages say, or unreadable.
            damaged = damaged || (item[2] == isc_arg_string && std::strcmp(reinterpret_cast<const char*>(item[3]), "read") == 0);
            break;
        default:
            break;
        }
    }
    if (notADatabase)
        return OpenRefusal::NotADatabase;
    return damaged ? OpenRefusal::Damaged : OpenRefusal::Other;
}

bool CaseLifeCycle::GetStatusText(const intptr_t* status, QString& message, int& sqlCode, QTextCodec* codec)
{
    if (status[0] != 1 || status[1] <= 0)
        return false;
    sqlCode = isc_sqlcode(status);
    message.clear();
    char buffer[InterpretBufferSize];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof(buffer), &cursor)) {
        if (!message.isEmpty())
            message += QStringLiteral(" - ");
        message += codec ? codec->toUnicode(buffer) : QString::fromUtf8(buffer);
    }
    return true;
}

} // namespace Model
