#pragma once

#include <QString>
#include <QVariant>

namespace Model::RecordText {

enum class Field { Number, Text };

// Appends one field of a record as the global hash reads it: a number in decimal (a null as 0), a text
// as stored (a null as the empty text). Fields follow each other with nothing between them.
void Append(QString& record, const QVariant& value, Field kind);

} // namespace Model::RecordText
