/*
 * Shared steps for the validation checks' SQL: RunStatement prepares and hands over to Run, and
 * failed executions end in ReportFailure.
 */
#include "model/validate/CheckStatements.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"

namespace Model::CheckStatements {

void ReportFailure(const QSqlQuery& query, const char* context)
{
    // Must come first: the report below does not return, so damage would otherwise surface as an
    // ordinary query error.
    ThrowIfDamaged(query.lastError(), context);
    DatabaseModel::ReportQueryError(query, context);
}

void Run(QSqlQuery& query, const QVariantList& values, const char* context)
{
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        ReportFailure(query, context);
}

void RunStatement(QSqlQuery& query, const char* statement, const char* context)
{
    query.setForwardOnly(true);
    Statement::Prepare(query, QString::fromLatin1(statement), context);
    Run(query, {}, context);
}

} // namespace Model::CheckStatements
