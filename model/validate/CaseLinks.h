#pragma once

#include <atomic>

namespace Model {

class DatabaseModel;

// The links between grids, their items, columns, rows and cells that no hash covers, and the numbering and count of
// each grid's rows: a record that breaks one throws Utils::CaseCorruptedException. Stops soon after cancel is set.
void ValidateCaseLinks(DatabaseModel& model, const std::atomic_bool& cancel);

} // namespace Model
