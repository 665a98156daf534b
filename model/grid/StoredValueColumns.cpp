#include "model/grid/StoredValueColumns.h"

#include <QVariant>

#include <utility>

namespace Model::StoredValueColumns {

QString Select(const char* blobColumn, const QString& readBytes)
{
    // A blob cast to a text of the single-byte character set becomes printable characters; cast to OCTETS first,
    // it keeps its bytes, which ISO 8859-1 maps one to one onto the characters U+0000 to U+00FF.
    const QString column = QString::fromLatin1(blobColumn);
    const QString blob = readBytes.isEmpty()
        ? column
        : QStringLiteral("CASE WHEN OCTET_LENGTH(%1) > %2 THEN SUBSTRING(%1 FROM 1 FOR %2) ELSE %1 END").arg(column, readBytes);
    return QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)"
                          " AS VARCHAR(%2) CHARACTER SET ISO8859_1) END,"
                          " CASE WHEN OCTET_LENGTH(%1) > %2 THEN %3 END, OCTET_LENGTH(%1)")
        .arg(column)
        .arg(InlineBytes)
        .arg(blob);
}

Read Bytes(const QSqlQuery& query, int first)
{
    const QVariant inlined = query.value(first);
    QByteArray bytes = inlined.isNull() ? query.value(first + 1).toByteArray() : inlined.toString().toLatin1();
    return { std::move(bytes), query.value(first + 2).toLongLong() };
}

} // namespace Model::StoredValueColumns
