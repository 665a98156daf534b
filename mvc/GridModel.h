#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>

class CustomTableWidget;

namespace ModelViewController {

// One grid of the open case as the views show it. Every copy shares the one table widget, which lives
// until the last copy is gone; records that carry a widget never leave the GUI thread. A record of no grid
// is marked empty, so that the model's table lookup skips it. The case model gives a grid's record its
// table when the table is first needed, and every record it hands out carries one.
struct GridModel {
    GridModel() = default;
    // A record that owns the grid's table: the last copy releases it with deleteLater, so that a table still
    // inside one of its own events is not deleted under it. Defined in the mvc library beside the case
    // model, which makes every table.
    GridModel(QString gridName, CustomTableWidget* widget, int32_t id);

    QString name;
    std::shared_ptr<CustomTableWidget> table;
    // The grid's identifier in the case; -1 when none, so that copying a default record reads a set value.
    int32_t gridId = -1;
    bool empty = true;
};

} // namespace ModelViewController

Q_DECLARE_METATYPE(ModelViewController::GridModel)
