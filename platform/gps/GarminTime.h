#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace PluginManager {
class DateTime;
}

namespace Utils {

// Seconds since 31 December 1989 00:00:00 UTC as "MM/DD/YYYY hh:mm:ss" in UTC; 0 and 0xFFFFFFFF stand
// for no time and give an empty text.
std::string GarminTimeToText(uint32_t garminTime);

// A packed date (year in bits 16 to 31, day in bits 8 to 15, month in bits 0 to 7) and a packed time
// (hour in bits 0 to 15 as a signed number, minute in bits 16 to 23, second in bits 24 to 31) as a
// date-time of zone 0; an impossible date or time throws PluginManager::Exception as the date-time does.
PluginManager::DateTime PackedDateTimeToDateTime(uint32_t packedDate, uint32_t packedTime);

// The broken-down UTC time of a time since the epoch; nothing when the system cannot break it down.
std::optional<std::tm> UtcTime(const int64_t* time);

} // namespace Utils
