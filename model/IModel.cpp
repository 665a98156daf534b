#include "model/IModel.h"

namespace Model {

IModel::IModel() = default;

IModel::~IModel() = default;

void IModel::slotFillAllModels() {}

void IModel::slotGetTable(int, Model::GridTableCopy*) {}

} // namespace Model
