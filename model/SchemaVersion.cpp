/*
 * Compares dotted version texts as numbers from the left; the first part that differs decides.
 */
#include "model/SchemaVersion.h"

#include <QStringList>

#include <algorithm>

namespace Model::SchemaVersion {

int Compare(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const int parts = std::max(left.size(), right.size());
    for (int index = 0; index < parts; ++index) {
        const qulonglong first = index < left.size() ? left[index].trimmed().toULongLong() : 0;
        const qulonglong second = index < right.size() ? right[index].trimmed().toULongLong() : 0;
        if (first != second)
            return first < second ? -1 : 1;
    }
    return 0;
}

} // namespace Model::SchemaVersion
