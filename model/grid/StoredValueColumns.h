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

// A value's bytes as read, and how many bytes the case stores for it: more than were read when the read was bounded.
struct Read {
    QByteArray bytes;
    qint64 storedBytes = 0;
    bool Cut() const { return storedBytes > bytes.size(); }
};

// The three select-list expressions, separated by commas, of the value of the blob column expression; with
// readBytes (an SQL expression of more than InlineBytes), of at most that many of its first bytes. The engine
// reads a blob's segments in order and stops at the bound.
QString Select(const char* blobColumn, const QString& readBytes = QString());

// The value from the query's current row, whose three columns from `first` on were selected by Select; no bytes
// for a NULL value.
Read Bytes(const QSqlQuery& query, int first);

} // namespace Model::StoredValueColumns
