/*
 * Cuts two packed words into calendar fields and leaves the range checks to the DateTime
 * constructor.
 */
#include "pluginmanager/pluginside/PackedDateTime.h"

namespace Utils {

PluginManager::DateTime PackedDateTimeToDateTime(uint32_t packedDate, uint32_t packedTime)
{
    // For example, 0x07DE0503 is year 2014, day 5, month 3.
    const int32_t year = static_cast<int32_t>(packedDate >> 16);
    const int32_t day = static_cast<int32_t>((packedDate >> 8) & 0xFF);
    const int32_t month = static_cast<int32_t>(packedDate & 0xFF);
    // Sign-extended from 16 bits, so 0xFFFF becomes -1 and not 65535.
    const int32_t hour = static_cast<int16_t>(packedTime & 0xFFFF);
    const int32_t minute = static_cast<int32_t>((packedTime >> 16) & 0xFF);
    const int32_t second = static_cast<int32_t>(packedTime >> 24);
    return PluginManager::DateTime(year, month, day, hour, minute, second, 0, 0);
}

} // namespace Utils
