#pragma once

#include "pluginmanager/pluginside/DateTime.h"

#include <cstdint>

namespace Utils {

// A packed date (year in bits 16 to 31, day in bits 8 to 15, month in bits 0 to 7) and a packed time
// (hour in bits 0 to 15 as a signed number, minute in bits 16 to 23, second in bits 24 to 31), as a GPS
// unit reports them, as a date-time of zone 0; an impossible date or time throws PluginManager::Exception
// as the date-time does.
PluginManager::DateTime PackedDateTimeToDateTime(uint32_t packedDate, uint32_t packedTime);

} // namespace Utils
