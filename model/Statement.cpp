/*
 * Prepares a statement, binds its values and executes it, handing a failed prepare or execution to
 * ReportQueryError, which throws. Insert chains the steps on one query, so a failed step keeps the
 * later ones from running.
 */
#include "model/Statement.h"

#include "model/DatabaseModel.h"

namespace Model::Statement {

namespace {

    // A template, as the two Run overloads bring different containers.
    template <typename Values> void RunWith(QSqlQuery& query, const Values& values, const char* context)
    {
        // Binding goes by position, so the values must follow the order of the placeholders.
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            DatabaseModel::ReportQueryError(query, context);
    }

} // namespace

void Prepare(QSqlQuery& query, const QString& text, const char* context)
{
    if (!query.prepare(text))
        DatabaseModel::ReportQueryError(query, context);
}

void Run(QSqlQuery& query, std::initializer_list<QVariant> values, const char* context)
{
    RunWith(query, values, context);
}

void Run(QSqlQuery& query, const QVariantList& values, const char* context)
{
    RunWith(query, values, context);
}

int NewId(QSqlQuery& query)
{
    if (!query.next())
        return 0;
    return static_cast<int>(query.value(0).toUInt());
}

int Insert(QSqlQuery& query, const QString& text, std::initializer_list<QVariant> values, const char* context)
{
    Prepare(query, text, context);
    Run(query, values, context);
    return NewId(query);
}

} // namespace Model::Statement
