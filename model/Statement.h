#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace Model::Statement {

// The steps every write and read of the case database shares; each failure is reported under the
// context as DatabaseModel::ReportQueryError describes.
void Prepare(QSqlQuery& query, const QString& text, const char* context);
// Binds the values as input parameters in order and executes the prepared statement.
void Run(QSqlQuery& query, std::initializer_list<QVariant> values, const char* context);
void Run(QSqlQuery& query, const QVariantList& values, const char* context);
// The NEWID of the procedure's first result row read as an unsigned number, 0 when it returned none.
int NewId(QSqlQuery& query);
// Prepare, Run and NewId on the query.
int Insert(QSqlQuery& query, const QString& text, std::initializer_list<QVariant> values, const char* context);

} // namespace Model::Statement
