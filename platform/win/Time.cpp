/*
 * Converts between calendar fields and 100-ns ticks counted from 1601, and reads the system
 * clocks. Both conversions split time into whole days and a rest within the day; the days pass
 * through a count from 1970, which EpochDaysOf1601 shifts to the 1601 origin. The conversions
 * apply no time zone, whereas GetLocalTime returns fields in the local one.
 */
#include "platform/win/Time.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace Platform {

namespace {

    constexpr uint64_t TicksPerMillisecond = 10000;
    constexpr uint64_t TicksPerDay = 86400ULL * 1000 * TicksPerMillisecond;
    // 1601-01-01 counted in days from 1970-01-01.
    constexpr int64_t EpochDaysOf1601 = -134774;

    bool IsLeapYear(int64_t year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    int DaysInMonth(int64_t year, int month)
    {
        static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        // The month must be 1..12, as it indexes the table.
        return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
    }

    // Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
    int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
    {
        // Years are counted from March, which puts the leap day at the end. January and February
        // therefore belong to the year before: 1601-01-01 is handled as month 10 of 1600.
        year -= month <= 2;
        const int64_t era = (year >= 0 ? year : year - 399) / 400;
        const int64_t yearOfEra = year - era * 400;
        // The fraction 153/5 spreads the 30 and 31 day months from March on. For 1601-01-01 it
        // gives (153 * 10 + 2) / 5 = 306, and with era 4 the result is 584388 + 306 - 719468 =
        // -134774.
        const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }

    void CivilFromDays(int64_t days, int64_t& year, int& month, int& day)
    {
        days += 719468;
        // Division truncates toward zero, so negative days are shifted first to round down to
        // their era.
        const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const int64_t dayOfEra = days - era * 146097;
        // Takes out the leap days before dividing by 365. The last term matters on the final day
        // of an era: (146096 - 100 + 4 - 1) / 365 is 399, but would be 400 without it.
        const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // Reverses the month formula, with 0 for March. Day 306 gives index 10, which becomes
        // January 1, and the year then goes up by one.
        const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
        day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
        month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
        year = yearOfEra + era * 400 + (month <= 2);
    }

} // namespace

FileTime FileTime::FromTicks(uint64_t ticks)
{
    return FileTime { static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32) };
}

uint64_t FileTime::Ticks() const
{
    // Widening comes before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(highDateTime) << 32) | lowDateTime;
}

bool FileTimeToSystemTime(const FileTime& fileTime, SystemTime& systemTime)
{
    const uint64_t ticks = fileTime.Ticks();
    if (ticks > static_cast<uint64_t>(INT64_MAX))
        return false;
    const int64_t daysSince1601 = static_cast<int64_t>(ticks / TicksPerDay);
    const uint64_t millisecondsOfDay = (ticks % TicksPerDay) / TicksPerMillisecond;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(EpochDaysOf1601 + daysSince1601, year, month, day);
    systemTime.year = static_cast<uint16_t>(year);
    systemTime.month = static_cast<uint16_t>(month);
    systemTime.day = static_cast<uint16_t>(day);
    // 1601-01-01 was a Monday.
    systemTime.dayOfWeek = static_cast<uint16_t>((daysSince1601 + 1) % 7);
    // For 45296789 ms these lines give 12:34:56.789.
    systemTime.hour = static_cast<uint16_t>(millisecondsOfDay / 3600000);
    systemTime.minute = static_cast<uint16_t>(millisecondsOfDay / 60000 % 60);
    systemTime.second = static_cast<uint16_t>(millisecondsOfDay / 1000 % 60);
    systemTime.milliseconds = static_cast<uint16_t>(millisecondsOfDay % 1000);
    return true;
}

bool SystemTimeToFileTime(const SystemTime& systemTime, FileTime& fileTime)
{
    const SystemTime& t = systemTime;
    // The month is tested before DaysInMonth uses it as an index. Year 30827 is the last that fits
    // whole, because the signed 64-bit tick range ends during 30828. On failure fileTime keeps its
    // old value.
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)
        || t.hour > 23 || t.minute > 59 || t.second > 59 || t.milliseconds > 999)
        return false;
    const uint64_t days = static_cast<uint64_t>(DaysFromCivil(t.year, t.month, t.day) - EpochDaysOf1601);
    const uint64_t milliseconds = ((t.hour * 60ULL + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
    fileTime = FileTime::FromTicks(days * TicksPerDay + milliseconds * TicksPerMillisecond);
    return true;
}

SystemTime GetLocalTime()
{
    timespec now {};
    // One reading supplies both the seconds and the milliseconds, so they belong to the same
    // instant.
    clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    SystemTime result {};
    result.year = static_cast<uint16_t>(local.tm_year + 1900);
    result.month = static_cast<uint16_t>(local.tm_mon + 1);
    result.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    result.day = static_cast<uint16_t>(local.tm_mday);
    result.hour = static_cast<uint16_t>(local.tm_hour);
    result.minute = static_cast<uint16_t>(local.tm_min);
    // A leap second shows as the last second of its minute, as the record has no room for 60.
    result.second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    result.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return result;
}

uint32_t GetTickCount()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    // Keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction of two results
    // still gives the elapsed time across one wrap if it is shorter than that.
    return static_cast<uint32_t>(milliseconds);
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace Platform
