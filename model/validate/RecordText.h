#pragma once

#include <QString>
#include <QVariant>

namespace Model::RecordText {

// A number that the case always holds, one that may be null (a root item's parent, a value's cipher method), or a text.
enum class Field { Number, OptionalNumber, Text };

// Appends one field of a record as the global hash reads it: a number in decimal (a null as 0), a text
// as stored (a null as the empty text). Fields follow each other with nothing between them.
void Append(QString& record, const QVariant& value, Field kind);

// Whether the value is one the case never holds for the field: a null number where a number is always stored. The
// record text reads it as 0, so the global hash would pass it unseen.
bool IsMissing(const QVariant& value, Field kind);

} // namespace Model::RecordText
