/*
 * Upgrades a case by running the script files whose names carry a version between the case's and
 * the target's. The file names are the list of steps, so a new script joins the sequence without a
 * change here. Run drives it all: scripts in version order, the value conversion right after the
 * shared format step, then the global hash and the service version. The case's version is read
 * once, before the first script, and later decisions rest on that value.
 */
#include "model/update/DatabaseUpdater.h"

#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "model/SchemaVersion.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QDir>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <atomic>

namespace Model {

namespace {

    const char* const ScriptPrefix = "UpdateTo_";
    const char* const ScriptSuffix = ".sql";
    // The step that brings a case to the shared format and is followed by the value conversions.
    const char* const SharedFormatVersion = "1.0.0.6";
    // Older cases of these products get their global hash computed anew after the upgrade.
    const char* const FirstVersionWithOwnSeal = "1.0.1.2";
    const int ThisProduct = 9;
    const int DesktopProduct = 6;
    const int UpgradedService = 6;

} // namespace

const char* const DatabaseUpdater::OldestUpgradableVersion = "1.0.0.3";

QVector<DatabaseUpdater::Step> DatabaseUpdater::StepsBetween(const QString& caseVersion, const QString& target)
{
    CaseResources::Ensure();
    const QString prefix = QLatin1String(ScriptPrefix);
    const QString suffix = QLatin1String(ScriptSuffix);
    const QDir folder { QLatin1String(CaseResources::ScriptsFolder) };
    QVector<Step> steps;
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const QString version = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (SchemaVersion::Compare(version, caseVersion) > 0 && SchemaVersion::Compare(version, target) <= 0)
            steps.append({ version, folder.filePath(name) });
    }
    std::sort(steps.begin(), steps.end(),
        [](const Step& a, const Step& b) { return SchemaVersion::Compare(a.version, b.version) < 0; });
    return steps;
}

DatabaseUpdater::DatabaseUpdater(DatabaseModel* database)
    : database_(database)
{
}

QString DatabaseUpdater::GetTargetVersion() const
{
    return DatabaseModel::GetScriptVersion();
}

bool DatabaseUpdater::CanUpdate() const
{
    return SchemaVersion::Compare(database_->GetVersion().first, QLatin1String(OldestUpgradableVersion)) >= 0;
}

bool DatabaseUpdater::IsUpdateNeeded() const
{
    return SchemaVersion::Compare(database_->GetVersion().first, GetTargetVersion()) < 0;
}

bool DatabaseUpdater::IsNewerThanProgram() const
{
    return SchemaVersion::Compare(database_->GetVersion().first, GetTargetVersion()) > 0;
}

// CanUpdate is not checked here, so the caller must ask first. With no steps to run, the code
// after the loop still executes.
bool DatabaseUpdater::Run()
{
    TRACE_METHOD("Model::DatabaseUpdater::Run");
    const auto version = database_->GetVersion();
    const QString target = GetTargetVersion();
    // Whether the grids matched their hashes before the values were converted; only then are the
    // hashes that the conversion invalidates computed anew.
    bool hashesHeld = true;
    for (const Step& step : StepsBetween(version.first, target)) {
        if (!database_->ExecuteScriptForDatabase(step.resource))
            return false;
        // Converts before the next script runs. Without this step hashesHeld stays true.
        if (SchemaVersion::Compare(step.version, QLatin1String(SharedFormatVersion)) == 0)
            hashesHeld = ConvertValuesOfOlderFormat();
    }
    const int product = version.second.toInt();
    // Seal is reached only if the other conditions hold, and a non-empty result counts as failure.
    // Grids that failed their hashes get no new global hash.
    if (hashesHeld && (product == ThisProduct || product == DesktopProduct)
        && SchemaVersion::Compare(version.first, QLatin1String(FirstVersionWithOwnSeal)) < 0 && !database_->Seal().isEmpty())
        return false;
    Loader::Instance()->SetService(UpgradedService, target.toStdU16String());
    return true;
}

// False reports a mismatch, not a failed conversion; Run carries on with the remaining scripts.
bool DatabaseUpdater::ConvertValuesOfOlderFormat()
{
    std::atomic_bool gridsMatch(true);
    std::atomic_bool cancel(false);
    // Must precede the conversions, which change the data the stored hashes were made from.
    // Nothing here sets cancel.
    database_->ValidateTables(&gridsMatch, &cancel);
    database_->ExtendDateTimeDatas();
    database_->EncryptPlainDatas();
    // After a mismatch the old hashes stay, so that new ones do not hide it.
    if (gridsMatch) {
        DatabaseModel::GridHashList hashes;
        database_->CalculateHashForGrids(&hashes);
        database_->UpdateGridHashes(hashes);
    }
    return gridsMatch;
}

} // namespace Model
