#pragma once

#include <QByteArray>
#include <QString>

namespace Model::ShownBounds {

// A value's length is a number read from the case (seen: one cell of 100 MiB held the window 20 s and took 800 MiB),
// so what is read, deciphered and laid out of a value for the examiner is bounded, and a value cut short says so at
// its end. Both bounds are whole cipher blocks, so that the first bytes of a value ciphered whole decipher.

// What a table's cell and a bookmark's row show of a value: 32 KiB, 16,384 characters of text, more than a cell
// shows at once and a text layout shapes in a few milliseconds. A picture's icon is made of up to WholeBytes.
constexpr int CellBytes = 32 * 1024;
// What the Extended View, the data viewer, the search and the export take of a value: 2 MiB, 1,048,576 characters
// of text, which the Extended View lays out in about a second.
constexpr int WholeBytes = 2 * 1024 * 1024;

// The SQL expression of how many bytes to read of a value whose type tag the column holds: up to WholeBytes of a
// picture, up to `bytes` (more than StoredValueColumns::InlineBytes) of any other, each with its cipher's padding.
QString ReadBytes(const char* typeColumn, int bytes);
// The same of a value shown as a text whatever its type tag: up to `bytes` with its cipher's padding.
QString ReadBytes(int bytes);

// The text that ends a value shown cut, in ASCII: how many of its stored bytes are shown.
QString CutMark(qint64 shownBytes, qint64 storedBytes);
// Names a value read in part in the log (`what` and its ID), once for each read.
void LogCut(const char* context, const char* what, qint64 id, qint64 shownBytes, qint64 storedBytes);
// The start of a text cut short, without the character that the cut may have split (a surrogate pair, a letter's
// marks).
QString CutText(const QString& text);
// A text value (UTF-16 code units, tags 1 to 3) cut short as the Extended View and a plug-in read it, up to its
// first zero unit: its first code units and, unless a zero unit among them ends the text there, a line break and
// the cut mark.
QByteArray MarkedTextBytes(const QByteArray& plain, qint64 storedBytes);
// What the data viewer takes for bytes cut short: the bytes, a line break and the cut mark, which every 8-bit
// encoding shows as written.
QByteArray MarkedBytes(const QByteArray& plain, qint64 storedBytes);

} // namespace Model::ShownBounds
