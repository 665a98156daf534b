/*
 * Keeps the change count of the last refresh in one atomic value, and gives both slots empty
 * bodies to override.
 */
#include "model/IModel.h"

namespace Model {

IModel::IModel() = default;

IModel::~IModel() = default;

bool IModel::IsRefreshedAt(uint64_t changeCount) const
{
    return refreshedAt_.load() == changeCount;
}

void IModel::MarkRefreshedAt(uint64_t changeCount)
{
    refreshedAt_ = changeCount;
}

void IModel::slotFillAllModels()
{
}

void IModel::slotGetTable(int, Model::GridTableCopy*)
{
}

} // namespace Model
