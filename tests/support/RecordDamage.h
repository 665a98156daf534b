#pragma once

#include <QString>

// Overwrites the data of every record that a table's data pages in a case file hold, past the record headers, with
// run-length codes that expand beyond any record: the engine can no longer read one of them. The table is named by
// its relation ID (RDB$RELATIONS). Returns the number of records damaged.
int DamageRecords(const QString& caseFile, int relationId);
