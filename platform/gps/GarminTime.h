#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace Utils {

// Seconds since 31 December 1989 00:00:00 UTC as "MM/DD/YYYY hh:mm:ss" in UTC; 0 and 0xFFFFFFFF stand
// for no time and give an empty text.
std::string GarminTimeToText(uint32_t garminTime);

// The broken-down UTC time of a time since the epoch; nothing when the system cannot break it down.
std::optional<std::tm> UtcTime(const int64_t* time);

} // namespace Utils
