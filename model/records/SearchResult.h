#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace Model {

// One search hit. The search thread fills the term, the identifiers, the item name and, for a cell,
// its position; the case model files the hit under a category and fills the category fields.
struct SearchResult {
    QString term;
    int32_t rowId = -1; // -1 for a hit in a stored file
    int32_t columnId = -1; // -1 for a stored file
    int32_t gridId = -1; // -1 for a stored file
    int32_t itemId = -1; // the grid's item for a cell, the stored file's item for a file
    int32_t binaryId = -1; // -1 for a cell
    QString itemName;
    QString categoryLabel;
    int32_t contentFeature = 0;
    int32_t memberIndex = -1;
    int32_t rowIndex = -1; // zero-based, cell hits only
    int32_t columnIndex = -1; // zero-based, cell hits only
};

} // namespace Model

Q_DECLARE_METATYPE(Model::SearchResult)
