#pragma once

#include <QString>

class QTableWidget;

namespace ModelViewController {

// The status pictures of an acquired feature's row, by name in the edition's picture folder.
extern const char* const FeatureAcquiredIcon;
extern const char* const FeatureFailedIcon;

// Removes the rows one by one from the top, so that a sorted table never re-sorts while it empties.
void RemoveAllRows(QTableWidget* table);
// Puts an item with only the picture into the row's second cell; a row the table does not have is left alone.
void SetStatusIcon(QTableWidget* table, int row, const QString& icon);

} // namespace ModelViewController
