#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>

namespace Model {

// One bookmark. The summary is the bookmarked row's summary cell (its text, its icon and what the case's items keep
// with them) as values by item role; the view makes its table item from them.
struct BookmarkData {
    QString name;
    QString description;
    QMap<int, QVariant> summary;
    int32_t cellId = -1; // -1 for a bookmarked stored file
    int32_t rowId = -1; // 0 or less for a bookmark on a tree item
    int32_t itemId = -1;
    int32_t bookmarkId = -1; // set once the bookmark is stored
};

} // namespace Model

Q_DECLARE_METATYPE(Model::BookmarkData)
