#pragma once

#include <QByteArray>
#include <QString>

namespace Model::StoredText {

// Texts are stored as UTF-16 code units with their terminator.

// The bytes of a NUL-terminated text including its terminator; a null text counts as empty.
int ByteCount(const char16_t* text);
// The text itself, or an empty one for null.
const char16_t* OrEmpty(const char16_t* text);
// The stored form of a text: its code units and the terminator.
QByteArray Encode(const QString& text);
// The text up to the first NUL code unit, or to the end of the bytes when there is none.
QString Decode(const QByteArray& bytes);

} // namespace Model::StoredText
