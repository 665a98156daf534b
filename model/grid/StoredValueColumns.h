#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>

namespace Model::StoredValueColumns {

// A stored value's bytes (a BLOB column such as DATAS.DATA) read in the statement's own result rows. The
// driver reads every blob with calls of its own, and the client library raises an exception internally at the
// end of each one; read as a text of one character per byte, a value costs the fetch of its row alone. The
// client's character set (UTF-8) takes up to four bytes per character, and the engine moves a text column's
// whole room with every row: a value longer than InlineBytes, rare in a grid, comes as its blob in a second
// column instead.
constexpr int InlineBytes = 1024;

// The two select-list expressions, separated by a comma, of the value of the blob column expression.
QString Select(const char* blobColumn);

// The value's bytes from the query's current row, whose two columns from `first` on were selected by
// Select; no bytes for a NULL value.
QByteArray Bytes(const QSqlQuery& query, int first);

} // namespace Model::StoredValueColumns
