#pragma once

#include <QSqlQuery>
#include <QVariantList>

namespace Model::CheckStatements {

// A statement of the validation checks that failed: one the engine failed on damage it found in the file throws
// Utils::CaseCorruptedException; any other is reported as DatabaseModel::ReportQueryError describes.
[[noreturn]] void ReportFailure(const QSqlQuery& query, const char* context);
// Binds the values in order and executes the prepared statement.
void Run(QSqlQuery& query, const QVariantList& values, const char* context);
// Prepares and runs a statement without parameters, reading forward only.
void RunStatement(QSqlQuery& query, const char* statement, const char* context);

} // namespace Model::CheckStatements
