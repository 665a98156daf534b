#pragma once

#include "model/grid/CellValue.h"

#include <QMap>
#include <QVariant>

class QTableWidgetItem;

// The table items that show the case's stored values.
namespace CellItems {

// Under this role an item of a value cut short holds the mark that ends its text (Model::CellValue::cutMark), so
// that a cell too narrow for the text still shows it.
constexpr int CutMarkRole = Qt::UserRole + 3;

// A new item showing the value: its display text, for tags 2 and 3 the rich-text icon and for a picture its
// picture as the icon (an empty icon when the bytes are no picture), the type tag under Qt::UserRole + 1, with
// keepBytes the plain bytes of tags 2 to 5 under Qt::UserRole + 2, and the cut mark under CutMarkRole. A value
// without bytes makes an item of its text alone (none for a stored empty value), without the tag.
QTableWidgetItem* Make(const Model::CellValue& value, bool keepBytes);

// What the item holds under the roles that the case's items use (text, icon, the cell's id under Qt::UserRole and the
// three above), as values that a record can carry outside the widgets.
QMap<int, QVariant> Values(const QTableWidgetItem& item);
// A new item holding the values.
QTableWidgetItem* FromValues(const QMap<int, QVariant>& values);

} // namespace CellItems
