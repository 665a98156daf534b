#pragma once

#include "platform/win/Time.h"

#include <cstdint>
#include <string>

namespace Utilities {
namespace Common {

    // "2013-05-07 14:03:09": the year in as many digits as it has, the rest in two.
    std::u16string SystemTimeToString(const Platform::SystemTime& time);
    // The same for a file time; empty for a file time of 0 or one without a calendar date.
    std::u16string FileTimeToString(const Platform::FileTime& time);
    // "2013-05-07".
    std::u16string SystemTimeToDateString(const Platform::SystemTime& time);
    // The same for a file time (0 gives 1601-01-01); empty for one without a calendar date.
    std::u16string FileTimeToDateString(const Platform::FileTime& time);
    // "hh:mm:ss", the hours in two or more digits.
    std::u16string SecondsToClockText(int64_t seconds);
    // "mm:ss", the minutes in two or more digits.
    std::u16string SecondsToMinutesText(uint32_t seconds);

} // namespace Common
} // namespace Utilities
