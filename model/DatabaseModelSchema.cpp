/*
 * Creates the schema of a case from a script, reads and writes its version record, and describes
 * table columns from Firebird's system tables. ExecuteScriptForDatabase runs the script piece by
 * piece on a freshly opened connection, while ParseScriptVersion takes the version out of script
 * text without touching the database. Script failures are logged and returned as false; version
 * and table queries throw instead.
 */
#include "model/DatabaseModel.h"

#include "model/CaseResources.h"
#include "model/QueryError.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace Model {

namespace {

    // Has to match the script's text exactly, including case, spacing and the opening apostrophe,
    // as ParseScriptVersion splits on it.
    const char* const VersionStatement = "EXECUTE PROCEDURE SET_VERSION('";
    const char* const VersionNotFound = "Can't find DB version in the Korvath.sql script!";

    void LogScriptError(int index, const QSqlError& error)
    {
        Tracer::PrintError("Error during preparing query. Index=%d", index);
        LogQueryError(error, "DatabaseModel::ExecuteScriptForDatabase (2)");
    }

    // Firebird's names of its field type codes, as SQL text literals.
    const char* const FieldTypeNames[][2] = {
        { "7", "'smallint'" },
        { "8", "'integer'" },
        { "9", "'quad'" },
        { "10", "'float'" },
        { "11", "'d_float'" },
        { "12", "'date'" },
        { "13", "'time'" },
        { "14", "'char'" },
        { "16", "'int64'" },
        { "17", "'boolean'" },
        { "27", "'double'" },
        { "35", "'timestamp'" },
        { "37", "'varchar'" },
        { "40", "'cstring'" },
        { "45", "'blob_id'" },
        { "261", "'blob'" },
    };

    // Callers read the result by position, as GetColumnsLength does with 1 (field name) and 5
    // (character length), so new columns belong at the end.
    QString TableInfoStatement()
    {
        QString statement
            = QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, RF.RDB$FIELD_SOURCE, F.RDB$FIELD_TYPE, "
                             "F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, CASE F.RDB$FIELD_TYPE");
        // Each entry adds a branch such as WHEN 8 THEN 'integer'. A type code that is not in the
        // table gives a null ActualType.
        for (const auto& entry : FieldTypeNames)
            statement += QStringLiteral(" WHEN %1 THEN %2").arg(QLatin1String(entry[0]), QLatin1String(entry[1]));
        // The table name is bound, never spliced into the statement.
        statement += QStringLiteral(
            " END AS \"ActualType\" FROM RDB$FIELDS F, RDB$RELATION_FIELDS RF"
            " WHERE (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) AND (RF.RDB$SYSTEM_FLAG = 0) AND (RDB$RELATION_NAME = ?)"
            " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
        return statement;
    }

} // namespace

// Each piece is committed on its own, because Firebird makes a new table usable for later
// statements only after the commit. When a piece fails, the earlier ones therefore stay in the
// database, and the caller has to deal with a half-built case.
bool DatabaseModel::ExecuteScriptForDatabase(const QString& scriptResourcePath)
{
    TRACE_METHOD("Model::DatabaseModel::ExecuteScriptForDatabase");
    Platform::AutoCriticalSection guard(lock_);
    QString text;
    if (!CaseResources::ReadScript(scriptResourcePath, text))
        return false;
    const QStringList pieces = CaseResources::ScriptPieces(text);
    // The thread's old connection is closed first, so the script starts on a new one with no
    // transaction left over.
    connections_.CloseCurrentThread();
    if (!lifeCycle_.OpenCurrentConnection()) {
        Tracer::PrintError("DatabaseModel::ExecuteScriptForDatabase Opening connection");
        return false;
    }
    FireBirdDatabase& connection = connections_.ForCurrentThread();
    const int count = pieces.size();
    for (int index = 0; index < count; ++index) {
        // With four pieces this reports 0, 25, 50 and 75; 100 is never sent from here. An empty
        // list skips the loop, so count is not zero in the division.
        emit signalCreateCaseProgress(index * 100 / count, QString());
        // The line end after the last terminator is no statement.
        if (pieces[index].trimmed().isEmpty())
            continue;
        if (!connection.BeginTransaction()) {
            LogScriptError(index, connection.GetLastError());
            return false;
        }
        {
            // Executed as it stands: preparing would rewrite the :NAME parameters of procedure bodies.
            QSqlQuery query = connection.GetQuery();
            // The inner block destroys the query before Commit below, so no statement is still
            // open then. On failure the error is logged first, then the query is finished, and
            // only then is the transaction rolled back.
            if (!query.exec(pieces[index])) {
                LogScriptError(index, query.lastError());
                query.finish();
                connection.Rollback();
                return false;
            }
        }
        if (!connection.Commit()) {
            LogScriptError(index, connection.GetLastError());
            connection.Rollback();
            return false;
        }
    }
    return true;
}

// Returns an empty string if the script can't be read, but throws if it is read and holds no
// version.
QString DatabaseModel::GetScriptVersion()
{
    QString text;
    if (!CaseResources::ReadScript(QString::fromLatin1(CaseResources::SchemaScript), text))
        return QString();
    return ParseScriptVersion(text);
}

QString DatabaseModel::ParseScriptVersion(const QString& scriptText)
{
    const QStringList pieces = scriptText.split(QLatin1String(VersionStatement), Qt::SkipEmptyParts);
    // Exactly one call must be present, with text before it: two parts. No call gives one part and
    // two calls give three, and both throw.
    if (pieces.size() != 2)
        throw std::runtime_error(VersionNotFound);
    // From 1.2', 5) the part before the first apostrophe, 1.2, is the version.
    const QStringList versionPieces = pieces[1].split(QLatin1Char('\''), Qt::SkipEmptyParts);
    if (versionPieces.isEmpty())
        throw std::runtime_error(VersionNotFound);
    return versionPieces.first();
}

// Returns the file version first and the product ID second.
QPair<QString, QString> DatabaseModel::GetVersion()
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    if (!query.exec(QStringLiteral("SELECT \"VERSION\".FILE_VERSION, \"VERSION\".PRODUCT_ID FROM \"VERSION\"")))
        ReportQueryError(query, "Model::DatabaseModel::GetVersion");
    if (!query.next()) {
        // A version record that the engine cannot read is no missing row: its error says what went wrong.
        if (query.lastError().isValid()) {
            LogQueryError(query.lastError(), "Model::DatabaseModel::GetVersion");
            throw QueryFailure(query.lastError().nativeErrorCode().toInt(), query.lastError().text());
        }
        Tracer::PrintError("Model::DatabaseModel::GetVersionThere is no data in Version table");
        throw std::runtime_error("Unable to get version from case");
    }
    return { query.value(0).toString(), query.value(1).toString() };
}

void DatabaseModel::SetDatabaseCreator(int productId)
{
    Platform::AutoCriticalSection guard(lock_);
    // SET_VERSION takes both values, so the present file version is read and written back and only
    // the product changes. GetVersion throws without a version row, so the schema script must have
    // run before.
    const QString fileVersion = GetVersion().first;
    QSqlQuery query = GetQuery();
    if (!query.prepare(QStringLiteral("EXECUTE PROCEDURE SET_VERSION (?, ?)"))) {
        LogQueryError(query.lastError(), "DatabaseModel::SetDatabaseCreator");
        throw std::runtime_error(QueryFailedText);
    }
    query.addBindValue(fileVersion);
    query.addBindValue(productId);
    if (!query.exec())
        ReportQueryError(query, "Model::DatabaseModel::SetDatabaseCreator");
}

// Returns an executed query standing before its first row. It is still to be read when the guard
// here is released, which is why GetColumnsLength holds lock_ around the call and its loop.
QSqlQuery DatabaseModel::GetTableInfo(const QString& tableName)
{
    Platform::AutoCriticalSection guard(lock_);
    if (tableName.isEmpty())
        throw std::runtime_error("Can't get table info because the table name is empty");
    QSqlQuery query = GetQuery();
    // A failure here is never a full disk: the statement only reads.
    bool executed = query.prepare(TableInfoStatement());
    if (executed) {
        query.addBindValue(tableName);
        executed = query.exec();
    }
    if (!executed) {
        LogQueryError(query.lastError(), "Model::DatabaseModel::GetTableInfo");
        throw std::runtime_error(QueryFailedText);
    }
    return query;
}

} // namespace Model
