/*
 * Keeps the case information as one row, with a single list of fields driving both the SELECT and
 * the INSERT. Joined builds the column and parameter lists from it, and the loops that read and
 * bind walk the same list, so a column, its parameter and its member stay together. Adding a field
 * takes one entry there, besides the record's member and the table's column.
 */
#include "model/DatabaseModel.h"

#include "model/records/CaseInfo.h"
#include "platform/tracing/Tracing.h"

#include <QSqlQuery>
#include <QStringList>

namespace Model {

namespace {

    const char* const CaseInfoTable = "CASEINFO";

    // The record's fields in order, with their columns and the parameters they are written through.
    struct Field {
        const char* column;
        const char* parameter;
        QString CaseInfo::*member;
    };

    // Each parameter name must be unique, since the values are bound by name.
    const Field Fields[] = {
        { "CASE_NUMBER", ":a", &CaseInfo::caseNumber },
        { "EVIDENCE_NUMBER", ":b", &CaseInfo::evidenceNumber },
        { "COMPANY", ":c", &CaseInfo::company },
        { "DEVICE_INFORMATION", ":d", &CaseInfo::deviceInformation },
        { "EXAMINER", ":e", &CaseInfo::examiner },
        { "ADDRESS1", ":f", &CaseInfo::address1 },
        { "ADDRESS2", ":g", &CaseInfo::address2 },
        { "CITY", ":h", &CaseInfo::city },
        { "STATE", ":i", &CaseInfo::state },
        { "ZIP", ":j", &CaseInfo::zip },
        { "COUNTRY", ":k", &CaseInfo::country },
        { "PHONE", ":l", &CaseInfo::phone },
        { "FAX", ":m", &CaseInfo::fax },
        { "EMAIL", ":n", &CaseInfo::email },
        { "EXAMINERINFO", ":o", &CaseInfo::examinerNotes },
    };

    // The member pointer picks the text to join: &Field::column gives "CASE_NUMBER,
    // EVIDENCE_NUMBER, ...", &Field::parameter gives ":a, :b, ...".
    QString Joined(const char* Field::*part)
    {
        QStringList parts;
        for (const Field& field : Fields)
            parts.append(QString::fromLatin1(field.*part));
        return parts.join(QStringLiteral(", "));
    }

} // namespace

CaseInfo DatabaseModel::GetCaseInfo()
{
    const char* const context = "Model::DatabaseModel::GetCaseInfo";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(Joined(&Field::column), QString::fromLatin1(CaseInfoTable))))
        ReportQueryError(query, context);
    CaseInfo info;
    if (query.next()) {
        int column = 0;
        // The column number runs along with the list the SELECT was built from: value(0) goes to
        // caseNumber, value(7) to city.
        for (const Field& field : Fields)
            info.*field.member = query.value(column++).toString();
    }
    return info;
}

void DatabaseModel::SetCaseInfo(const CaseInfo& info)
{
    const char* const context = "Model::DatabaseModel::SetCaseInfo";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    // The lock is held until the function returns, so no other operation that takes it can add a
    // row between this count and the delete.
    const bool replacing = GetRowsInTable(QString::fromLatin1(CaseInfoTable), QString()) != 0;
    // The old texts go only together with the new ones arriving: a text too long for its column or a
    // full disk keeps what was stored.
    transactions_.RunInTransaction(
        [&] {
            // The delete has no condition, so whatever rows were there, one remains after the
            // insert.
            if (replacing) {
                QSqlQuery remove = GetQuery();
                if (!remove.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(CaseInfoTable))))
                    ReportQueryError(remove, context);
            }
            QSqlQuery insert = GetQuery();
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QString::fromLatin1(CaseInfoTable), Joined(&Field::column), Joined(&Field::parameter)));
            for (const Field& field : Fields)
                insert.bindValue(QString::fromLatin1(field.parameter), info.*field.member);
            // ReportQueryError throws, so a failed insert leaves the lambda by an exception; a
            // normal return would let the delete stand without its replacement.
            if (!insert.exec())
                ReportQueryError(insert, context);
        },
        context);
}

} // namespace Model
