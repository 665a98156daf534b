#pragma once

#include <QObject>

class CustomTableWidget;

namespace Model {

// What the case database asks of the application model: to refresh its grid models, and to hand over
// the table widget that shows a grid. Both do nothing here.
class IModel : public QObject {
    Q_OBJECT

public:
    IModel();
    ~IModel() override;

public slots:
    virtual void slotFillAllModels();
    // Writes the widget of the grid, or null when the model shows no such grid; the model keeps it.
    virtual void slotGetTable(int gridId, CustomTableWidget** table);
};

} // namespace Model
