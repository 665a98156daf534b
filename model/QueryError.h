#pragma once

#include <QSqlError>

#include <stdexcept>

namespace Model {

// The two error lines of a failed statement: the context with the error text, then with the error number.
void LogQueryError(const QSqlError& error, const char* context);

// The text of the std::runtime_error that a failed statement raises.
extern const char* const QueryFailedText;

// What a failed statement raises: QueryFailedText, with the engine's SQL code of the failure.
class QueryFailure : public std::runtime_error {
public:
    explicit QueryFailure(int sqlCode) : std::runtime_error(QueryFailedText), sqlCode_(sqlCode) { }
    int SqlCode() const { return sqlCode_; }

private:
    int sqlCode_;
};

} // namespace Model
