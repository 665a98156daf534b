#pragma once

#include "model/grid/GridTableCopy.h"

#include <QObject>

namespace Model {

// What the case database asks of the application model: to refresh its grid models, and to copy what
// the table widget of a grid shows. Both do nothing here.
class IModel : public QObject {
    Q_OBJECT

public:
    IModel();
    ~IModel() override;

public slots:
    virtual void slotFillAllModels();
    // Copies (GridTableCopy::Read) from the widget of the first grid model that shows the grid and is
    // not marked; leaves the copy unfound when there is none. Runs on the model's thread.
    virtual void slotGetTable(int gridId, Model::GridTableCopy* copy);
};

} // namespace Model
