#pragma once

#include <QString>

// The engine's own tools, run on a database file that nothing else holds, as an examiner or someone who altered a
// case would run them; a failure fails the calling test.

// Runs the script with isql-fb as SYSDBA, stopping at the first failing statement.
void RunIsql(const QString& database, const QString& script);
// Switches the engine's mode of the file with gfix ("read_only" or "read_write").
void RunGfix(const QString& database, const QString& mode);
