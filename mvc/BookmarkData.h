#pragma once

#include <QMetaType>
#include <QString>
#include <QTableWidgetItem>
#include <QVector>

#include <cstdint>

namespace Model {

// One bookmark. The item is a copy of the bookmarked row's summary cell (its text and icon), owned by
// the record and copied with it.
struct BookmarkData {
    QString name;
    QString description;
    QTableWidgetItem item;
    int32_t cellId = -1; // -1 for a bookmarked stored file
    int32_t rowId = -1; // 0 or less for a bookmark on a tree item
    int32_t itemId = -1;
    int32_t bookmarkId = -1; // set once the bookmark is stored
};

} // namespace Model

Q_DECLARE_METATYPE(Model::BookmarkData)
