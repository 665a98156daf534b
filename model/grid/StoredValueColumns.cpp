#include "model/grid/StoredValueColumns.h"

#include <QVariant>

namespace Model::StoredValueColumns {

QString Select(const char* blobColumn)
{
    // A blob cast to a text of the single-byte character set becomes printable characters; cast to OCTETS first,
    // it keeps its bytes, which ISO 8859-1 maps one to one onto the characters U+0000 to U+00FF.
    return QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)"
                          " AS VARCHAR(%2) CHARACTER SET ISO8859_1) END,"
                          " CASE WHEN OCTET_LENGTH(%1) > %2 THEN %1 END")
        .arg(QString::fromLatin1(blobColumn))
        .arg(InlineBytes);
}

QByteArray Bytes(const QSqlQuery& query, int first)
{
    const QVariant inlined = query.value(first);
    if (!inlined.isNull())
        return inlined.toString().toLatin1();
    return query.value(first + 1).toByteArray();
}

} // namespace Model::StoredValueColumns
