#pragma once

#include "model/grid/GridTableCopy.h"

#include <QObject>

#include <atomic>
#include <cstdint>

namespace Model {

// What the case database asks of the application model: to refresh its grid models, and to copy what
// the table widget of a grid shows. Both do nothing here.
class IModel : public QObject {
    Q_OBJECT

public:
    IModel();
    ~IModel() override;

    // The case's change count (DatabaseModel::ChangeCount) at which the grid models were last refreshed for a
    // reader; a reader refreshes them only when the count has moved on since. None before the first refresh.
    bool IsRefreshedAt(uint64_t changeCount) const;
    void MarkRefreshedAt(uint64_t changeCount);

public slots:
    virtual void slotFillAllModels();
    // Copies (GridTableCopy::Read) from the widget of the first grid model that shows the grid and is
    // not marked; leaves the copy unfound when there is none. Runs on the model's thread.
    virtual void slotGetTable(int gridId, Model::GridTableCopy* copy);

private:
    // Set and read by the reading threads; a count the case never reaches until the first refresh.
    static constexpr uint64_t NeverRefreshed = UINT64_MAX;
    std::atomic<uint64_t> refreshedAt_ { NeverRefreshed };
};

} // namespace Model
