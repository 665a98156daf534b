#pragma once

#include <QString>

// Overwrites the data of every record that a table's data pages in a case file hold, past the record headers, with
// run-length codes that expand beyond any record: the engine can no longer read one of them. The table is named by
// its relation ID (RDB$RELATIONS). Returns the number of records damaged.
int DamageRecords(const QString& caseFile, int relationId);

// Where one bit of a record was flipped: the page, the record's line on it and the byte inside the record.
struct FlippedBit {
    int page = 0;
    int line = 0;
    int byte = 0;
    int bit = 0;
};

// Flips one bit past the record header of one of the records that a table's data pages hold, both chosen from the
// seed: the same seed flips the same bit of the same file. False when the table holds no record with data.
bool FlipRecordBit(const QString& caseFile, int relationId, unsigned seed, FlippedBit* flipped = nullptr);
