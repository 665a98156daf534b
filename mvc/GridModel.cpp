/*
 * Builds a filled grid record that shares ownership of its table widget.
 */
#include "mvc/GridModel.h"

#include "widgets/CustomTableWidget.h"

#include <utility>

namespace ModelViewController {

GridModel::GridModel(QString gridName, CustomTableWidget* widget, int32_t id)
    : name(std::move(gridName))
    , table(widget,
          [](CustomTableWidget* owned) {
              // A shared_ptr built from a null pointer still runs its custom deleter.
              if (owned)
                  owned->deleteLater();
          })
    , gridId(id)
    , empty(false)
{
}

} // namespace ModelViewController
