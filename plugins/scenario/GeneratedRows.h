#pragma once

#include "plugins/scenario/Scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Scenario {

using Row = std::vector<PluginManager::Value>;

// The text with every "{n}" replaced by the number in decimal.
std::u16string Numbered(const std::u16string& text, int64_t number);

// A text value of one of the three text types.
PluginManager::Value TextValue(int32_t type, const std::u16string& text);

// The cell of row number n (from 1); none when the value leaves its type's range (an integer beyond its bits, a
// double that is no longer finite, a date before year 1 or after 9999).
std::optional<PluginManager::Value> CellAt(const CellPattern& cell, int64_t number);

// Rows numbered first, first + 1, ... up to count of them, never past the last. Throws std::logic_error for a
// value out of range, which the parser refuses before.
std::vector<Row> RowsOf(const GeneratedRows& rows, int64_t first, int64_t count);

} // namespace Scenario
