#pragma once

#include <QString>
#include <QVector>

namespace Model {

class DatabaseModel;

// Brings an open case from its stored schema version to the schema script's, one upgrade script after
// the other, and then recomputes what the changed data invalidated: the grid hashes after the values of
// the older format are converted, and the global hash of older cases of this product and the desktop
// product, as long as their grids still matched their hashes. Made on the stack for one open
// case, which it does not own. The order of use: CanUpdate, IsUpdateNeeded, and Run when the examiner
// agrees.
class DatabaseUpdater {
public:
    explicit DatabaseUpdater(DatabaseModel* database);

    QString GetTargetVersion() const;
    // False for a case older than the oldest version that can be upgraded.
    bool CanUpdate() const;
    bool IsUpdateNeeded() const;
    // True for a case of a schema version above the schema script's: written by a newer program.
    bool IsNewerThanProgram() const;
    // False as soon as a script fails; the steps before it stay in the case.
    bool Run();

    static const char* const OldestUpgradableVersion;

    // One upgrade script: the version it brings a case to, and its resource.
    struct Step {
        QString version;
        QString resource;
    };
    // The upgrade scripts after the case's version up to the target, in the order of their versions.
    static QVector<Step> StepsBetween(const QString& caseVersion, const QString& target);

private:
    // After the step to the shared format: converts the stored values of the older format and, when every
    // grid matched its hash before, hashes the grids anew. Whether they matched.
    bool ConvertValuesOfOlderFormat();

    DatabaseModel* database_;
};

} // namespace Model
