/*
 * Turns a count of seconds into a UTC date text by shifting it to the 1970 epoch and having
 * UtcTime break it down.
 */
#include "platform/gps/GarminTime.h"

#include <cstdio>

namespace Utils {

namespace {

    constexpr int64_t GarminEpoch = 631065600; // 1989-12-31 00:00:00 UTC in seconds since 1970
    constexpr uint32_t NoGarminTime = 0xFFFFFFFFu;

} // namespace

std::string GarminTimeToText(uint32_t garminTime)
{
    if (garminTime == 0 || garminTime == NoGarminTime)
        return std::string();
    // The sum is made in 64 bits because large counts pass the 32-bit range; 86400 becomes
    // 631152000 and prints as 01/01/1990 00:00:00.
    const int64_t time = GarminEpoch + garminTime;
    const std::optional<std::tm> utc = UtcTime(&time);
    if (!utc)
        return std::string();
    char text[80] = {};
    // std::tm counts months from 0 and years from 1900.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", utc->tm_mon + 1, utc->tm_mday, utc->tm_year + 1900,
        utc->tm_hour, utc->tm_min, utc->tm_sec);
    return text;
}

std::optional<std::tm> UtcTime(const int64_t* time)
{
    if (!time)
        return std::nullopt;
    const std::time_t value = static_cast<std::time_t>(*time);
    std::tm utc {};
    if (!::gmtime_r(&value, &utc))
        return std::nullopt;
    return utc;
}

} // namespace Utils
