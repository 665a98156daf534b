#pragma once

#include "model/grid/CellValue.h"

#include <QString>

#include <cstdint>

namespace Model {

// One bookmark as the case keeps it. The item is the value of the bookmarked row's first cell, or for a bookmark
// on a tree item the item's name as a text of tag 0 without stored bytes; the views make their table item of it.
struct StoredBookmark {
    QString name;
    QString description;
    CellValue item;
    int32_t cellId = -1; // -1 for a bookmarked stored file
    int32_t rowId = -1; // 0 or less for a bookmark on a tree item
    int32_t itemId = -1;
    int32_t bookmarkId = -1; // set once the bookmark is stored
};

} // namespace Model
