#pragma once

#include <QSqlError>

namespace Model {

// The two error lines of a failed statement: the context with the error text, then with the error number.
void LogQueryError(const QSqlError& error, const char* context);

// The text of the std::runtime_error that a failed statement raises.
extern const char* const QueryFailedText;

} // namespace Model
