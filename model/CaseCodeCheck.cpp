#include "model/CaseCodeCheck.h"

#include "model/DatabaseModel.h"
#include "model/FireBirdDatabase.h"
#include "model/FormatCode.h"
#include "model/QueryError.h"
#include "model/SchemaVersion.h"
#include "model/Statement.h"
#include "model/update/DatabaseUpdater.h"

#include <QSqlQuery>

#include <map>

namespace Model {

namespace {

    const char* const Context = "Model::FindForeignCode";

    // Of the engine's triggers, those of the system tables (flag 1) and of foreign keys' actions (flag 4) are its own;
    // a check constraint's (3) and a view's check option's (5) run an expression of the case.
    const char* const CodeTheFormatHasNoneOf[] = {
        "SELECT 'trigger ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) NOT IN (1, 4)",
        "SELECT 'function ' || TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) <> 1",
        "SELECT 'package ' || TRIM(RDB$PACKAGE_NAME) FROM RDB$PACKAGES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) <> 1",
        "SELECT 'computed column ' || TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
        "RF.RDB$FIELD_SOURCE WHERE R.RDB$VIEW_BLR IS NULL AND F.RDB$COMPUTED_BLR IS NOT NULL AND "
        "COALESCE(R.RDB$SYSTEM_FLAG, 0) <> 1",
        "SELECT 'check of the domain ' || TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE RDB$VALIDATION_BLR IS NOT NULL AND "
        "COALESCE(RDB$SYSTEM_FLAG, 0) <> 1",
        "SELECT 'index on an expression ' || TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$EXPRESSION_BLR IS NOT NULL AND "
        "COALESCE(RDB$SYSTEM_FLAG, 0) <> 1",
        "SELECT 'external table ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$EXTERNAL_FILE IS NOT NULL",
    };

    // A source longer than any of the format's is read no further than its length: it differs.
    constexpr int LongestSourceRead = 65536;

    // The procedures outside packages, and the views: the name, whether it is external (1: its code is in a library),
    // and the source as the engine keeps it, null when there is none or it is too long to be the format's.
    QString SourcesStatement(const char* name, const char* source, const char* external, const char* table, const char* condition)
    {
        return QStringLiteral("SELECT TRIM(%1), %2, CASE WHEN OCTET_LENGTH(%3) <= %4 THEN %3 END FROM %5 WHERE "
                              "COALESCE(RDB$SYSTEM_FLAG, 0) <> 1 AND %6")
            .arg(QLatin1String(name), QLatin1String(external), QLatin1String(source))
            .arg(LongestSourceRead)
            .arg(QLatin1String(table), QLatin1String(condition));
    }

    class Findings {
    public:
        explicit Findings(FireBirdDatabase& connection)
            : connection_(connection)
        {
        }

        bool Full() const { return found_.more; }

        void Add(const QString& name)
        {
            if (found_.named.size() < ForeignCode::MaximumNamed)
                found_.named.append(name);
            else
                found_.more = true;
        }

        // The rows of a statement whose first column names what it found.
        void AddEach(const QString& statement)
        {
            QSqlQuery query = Run(statement);
            while (!Full() && NextRecord(query, Context))
                Add(query.value(0).toString());
        }

        // Each procedure or view that the format makes is compared with its source; one that it does not make counts
        // too; one that the case's upgrade makes anew or drops is not compared.
        void AddEachDiffering(
            const QString& statement, const char* kind, const std::map<QString, QString>& format, const QSet<QString>& replaced)
        {
            QSqlQuery query = Run(statement);
            while (!Full() && NextRecord(query, Context)) {
                const QString name = query.value(0).toString();
                if (replaced.contains(name))
                    continue;
                const auto expected = format.find(name);
                if (expected == format.end())
                    Add(QStringLiteral("%1 %2, which the format does not have").arg(QLatin1String(kind), name));
                else if (query.value(1).toInt() != 0 || query.value(2).isNull()
                    || FormatCode::Normalised(query.value(2).toString()) != expected->second)
                    Add(QStringLiteral("%1 %2, which differs from the format's").arg(QLatin1String(kind), name));
            }
        }

        ForeignCode Result() const { return found_; }

    private:
        QSqlQuery Run(const QString& statement)
        {
            QSqlQuery query = connection_.GetQuery();
            query.setForwardOnly(true);
            Statement::Prepare(query, statement, Context);
            Statement::Run(query, QVariantList(), Context);
            return query;
        }

        FireBirdDatabase& connection_;
        ForeignCode found_;
    };

    // Whether the program upgrades or reads a case of the version; of any other it calls nothing.
    bool CallsIntoVersion(const QString& caseVersion)
    {
        return SchemaVersion::Compare(caseVersion, QLatin1String(DatabaseUpdater::OldestUpgradableVersion)) >= 0
            && SchemaVersion::Compare(caseVersion, DatabaseModel::GetScriptVersion()) <= 0;
    }

} // namespace

QString ForeignCode::Text() const
{
    return named.join(QStringLiteral(", ")) + (more ? QStringLiteral(" and more") : QString());
}

ForeignCode FindForeignCode(FireBirdDatabase& connection, const QString& caseVersion)
{
    Findings findings(connection);
    for (const char* statement : CodeTheFormatHasNoneOf)
        findings.AddEach(QLatin1String(statement));
    if (CallsIntoVersion(caseVersion)) {
        const FormatCode::Objects& format = FormatCode::OfSchemaScript();
        const FormatCode::Names replaced = FormatCode::ReplacedByUpgrade(caseVersion);
        findings.AddEachDiffering(SourcesStatement("RDB$PROCEDURE_NAME", "RDB$PROCEDURE_SOURCE",
                                      "IIF(RDB$ENGINE_NAME IS NULL, 0, 1)", "RDB$PROCEDURES", "RDB$PACKAGE_NAME IS NULL"),
            "procedure", format.procedures, replaced.procedures);
        findings.AddEachDiffering(
            SourcesStatement("RDB$RELATION_NAME", "RDB$VIEW_SOURCE", "0", "RDB$RELATIONS", "RDB$VIEW_BLR IS NOT NULL"), "view",
            format.views, replaced.views);
    }
    return findings.Result();
}

} // namespace Model
