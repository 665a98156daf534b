#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <stdexcept>
#include <utility>

namespace Model {

// The two error lines of a failed statement: the context with the error text, then with the error number.
void LogQueryError(const QSqlError& error, const char* context);

// Whether the engine's text says that it found the case file damaged (an internal consistency check that failed, a
// page that is not what it should be).
bool SaysDamaged(const QString& engineText);
// When the engine's error says that it found the case file damaged: logs it under the context and throws
// Utils::CaseCorruptedException.
void ThrowIfDamaged(const QSqlError& error, const char* context);

// Steps the query to its next record; false when its records have ended. A fetch that ends with an error is logged
// under the context and throws: Utils::CaseCorruptedException when the engine found the file damaged (as
// ThrowIfDamaged tells), QueryFailure with the engine's text otherwise (the read could not run).
bool NextRecord(QSqlQuery& query, const char* context);

// The text of the std::runtime_error that a failed statement raises.
extern const char* const QueryFailedText;

// What a failed statement raises: QueryFailedText, with the engine's SQL code of the failure and, where it was kept,
// the engine's own text.
class QueryFailure : public std::runtime_error {
public:
    explicit QueryFailure(int sqlCode, QString engineText = QString())
        : std::runtime_error(QueryFailedText)
        , sqlCode_(sqlCode)
        , engineText_(std::move(engineText))
    {
    }
    int SqlCode() const { return sqlCode_; }
    const QString& EngineText() const { return engineText_; }

private:
    int sqlCode_;
    QString engineText_;
};

} // namespace Model
