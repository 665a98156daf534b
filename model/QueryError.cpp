#include "model/QueryError.h"
#include "model/DatabaseModel.h"

#include "model/CaseCorruptedException.h"

#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/Exception.h"

#include <QString>

#include <stdexcept>

namespace Model {

const char* const QueryFailedText = "Error executing Query.";

namespace {

    // The engine's text for a failed page write, which is reported as a full disk.
    const char* const WriteFailureText = "Error while trying to write to file";
    // The engine's texts for damage it found in the file.
    const char* const DamageTexts[] = { "internal Firebird consistency check", "database file appears corrupt" };

} // namespace

void LogQueryError(const QSqlError& error, const char* context)
{
    const QByteArray text = error.text().toUtf8();
    Tracer::PrintError("%s ERROR = %s", context, text.constData());
    Tracer::PrintError("%s ERROR Code= %d", context, error.nativeErrorCode().toInt());
}

bool SaysDamaged(const QString& engineText)
{
    for (const char* damage : DamageTexts) {
        if (engineText.contains(QLatin1String(damage)))
            return true;
    }
    return false;
}

void ThrowIfDamaged(const QSqlError& error, const char* context)
{
    if (!SaysDamaged(error.text()))
        return;
    LogQueryError(error, context);
    throw Utils::CaseCorruptedException();
}

bool NextRecord(QSqlQuery& query, const char* context)
{
    if (query.next())
        return true;
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return false;
    // A lock conflict, a lost attachment or a statement cancelled by a close end a read as well: only damage that
    // the engine found makes the case corrupted.
    ThrowIfDamaged(error, context);
    LogQueryError(error, context);
    throw QueryFailure(error.nativeErrorCode().toInt(), error.text());
}

void DatabaseModel::ReportQueryError(const QSqlQuery& query, const char* context)
{
    ReportQueryError(query.lastError(), context);
}

void DatabaseModel::ReportQueryError(const QSqlError& error, const char* context)
{
    LogQueryError(error, context);
    if (error.text().contains(QLatin1String(WriteFailureText))) {
        PluginManager::IOException full("Not Enough Disk Space");
        full.SetError(u"Plugin.Error.IOError");
        full.SetAction(u"Plugin.Action.WriteDatabase");
        full.SetAdvice(u"Plugin.Advice.CheckFreeSpace");
        throw full;
    }
    throw QueryFailure(error.nativeErrorCode().toInt(), error.text());
}

} // namespace Model
