/*
 * Writes the summary of an acquisition and its features through the schema's stored procedures,
 * and reads them back with plain SELECTs. Summary and features are separate statements, joined by
 * the summary's ID: each feature carries it as acquisitionResultId, and GetAcquiredFeatures
 * filters by it. The reads compare schema versions before they name a summary table. Each
 * operation holds the case's lock from its first query to its last record.
 */
#include "model/DatabaseModel.h"

#include "model/SchemaVersion.h"
#include "model/Statement.h"
#include "model/records/AcquisitionResult.h"
#include "platform/tracing/Tracing.h"

#include <QSqlQuery>

namespace Model {

namespace {

    // The summary tables belong to the script's schema; a case of an older one is not asked for them.
    bool HasScriptSchema(DatabaseModel& database)
    {
        // An equal version passes, and so does a newer one. The version row is read again on each
        // call, under the lock the caller already holds.
        return SchemaVersion::Compare(database.GetVersion().first, DatabaseModel::GetScriptVersion()) >= 0;
    }

} // namespace

int DatabaseModel::AddAcquisitionResult(const AcquisitionResult& result)
{
    const char* const context = "Model::DatabaseModel::AddAcquisitionResult";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    // The values fill the question marks by position, so their order must stay that of the
    // procedure's parameters. The record's own acquisitionResultId is not among them and stays
    // unchanged.
    return Statement::Insert(query, QStringLiteral("EXECUTE PROCEDURE INSERT_ACQUISITION_RESULT (?, ?, ?, ?, ?)"),
        { result.rootItemId, result.duration, result.action, result.result, result.advice }, context);
}

int DatabaseModel::AddAcquiredFeature(const AcquiredFeature& feature)
{
    const char* const context = "Model::DatabaseModel::AddAcquiredFeature";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    return Statement::Insert(query, QStringLiteral("EXECUTE PROCEDURE INSERT_ACQUIRED_FEATURE (?, ?, ?, ?)"),
        { feature.acquisitionResultId, feature.name, feature.statusCode, feature.statusText }, context);
}

AcquisitionResult DatabaseModel::GetAcquisitionResult()
{
    Platform::AutoCriticalSection guard(lock_);
    AcquisitionResult result;
    if (!HasScriptSchema(*this))
        return result;
    // Firebird matches quoted names by exact case, so ACTION and RESULT must stay in capitals. No
    // order is asked for: of several summaries, the one the engine returns first is taken.
    QSqlQuery query = RunRead(QStringLiteral("SELECT ACQUISITION_RESULTS.ID_KRITEM, ACQUISITION_RESULTS.DURATION, "
                                             "ACQUISITION_RESULTS.\"ACTION\", ACQUISITION_RESULTS.\"RESULT\", "
                                             "ACQUISITION_RESULTS.ADVICE, ACQUISITION_RESULTS.ID FROM ACQUISITION_RESULTS"),
        "Model::DatabaseModel::GetAcquisitionResult");
    if (query.next()) {
        result.rootItemId = static_cast<int32_t>(query.value(0).toUInt());
        result.duration = query.value(1).toString();
        result.action = query.value(2).toString();
        result.result = query.value(3).toString();
        result.advice = query.value(4).toString();
        result.acquisitionResultId = static_cast<int32_t>(query.value(5).toUInt());
    }
    return result;
}

QVector<AcquiredFeature> DatabaseModel::GetAcquiredFeatures(int acquisitionResultId)
{
    Platform::AutoCriticalSection guard(lock_);
    QVector<AcquiredFeature> features;
    if (!HasScriptSchema(*this))
        return features;
    QSqlQuery query = RunRead(QStringLiteral("SELECT ACQUIRED_FEATURES.ID_ACQ_RESULT, ACQUIRED_FEATURES.NAME, "
                                             "ACQUIRED_FEATURES.STATUS_ID, ACQUIRED_FEATURES.STATUS_TEXT "
                                             "FROM ACQUIRED_FEATURES WHERE ID_ACQ_RESULT = %1")
                                  .arg(acquisitionResultId),
        "Model::DatabaseModel::GetAcquiredFeatures");
    // The summary's ID is selected first but is the record's last member, hence value(0) at the
    // end.
    while (query.next())
        features.append({ query.value(1).toString(), query.value(2).toInt(), query.value(3).toString(), query.value(0).toInt() });
    return features;
}

} // namespace Model
