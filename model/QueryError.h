#pragma once

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace Model {

// The two error lines of a failed statement: the context with the error text, then with the error number.
void LogQueryError(const QSqlError& error, const char* context);

// When the engine's error says that it found the case file damaged (an internal consistency check that failed, a page
// that is not what it should be): logs it under the context and throws Utils::CaseCorruptedException.
void ThrowIfDamaged(const QSqlError& error, const char* context);

// Steps the query to its next record; false when its records have ended. A record the engine cannot read ends them
// too, with an error: that is logged under the context and throws Utils::CaseCorruptedException (the file is damaged).
bool NextRecord(QSqlQuery& query, const char* context);

// The text of the std::runtime_error that a failed statement raises.
extern const char* const QueryFailedText;

// What a failed statement raises: QueryFailedText, with the engine's SQL code of the failure.
class QueryFailure : public std::runtime_error {
public:
    explicit QueryFailure(int sqlCode)
        : std::runtime_error(QueryFailedText)
        , sqlCode_(sqlCode)
    {
    }
    int SqlCode() const { return sqlCode_; }

private:
    int sqlCode_;
};

} // namespace Model
