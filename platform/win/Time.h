#pragma once

#include <cstdint>

namespace Platform {

// A calendar time split into its fields, as the Windows SYSTEMTIME record lays them out.
struct SystemTime {
    uint16_t year;
    uint16_t month; // 1..12
    uint16_t dayOfWeek; // 0 = Sunday
    uint16_t day; // 1..31
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};
static_assert(sizeof(SystemTime) == 16, "SystemTime keeps the Windows record layout");

// 100-ns intervals since 1601-01-01 00:00 UTC, in the two 32-bit halves of the Windows FILETIME record.
struct FileTime {
    uint32_t lowDateTime;
    uint32_t highDateTime;

    static FileTime FromTicks(uint64_t ticks);
    uint64_t Ticks() const;
};
static_assert(sizeof(FileTime) == 8, "FileTime keeps the Windows record layout");

// False for a file time above the signed 64-bit range, which has no calendar date.
bool FileTimeToSystemTime(const FileTime& fileTime, SystemTime& systemTime);
// False for a field out of its range or a year outside 1601..30827; the day of week is not read.
bool SystemTimeToFileTime(const SystemTime& systemTime, FileTime& fileTime);

SystemTime GetLocalTime();
// Milliseconds of the monotonic clock, wrapping at 2^32 like the Windows tick count.
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

} // namespace Platform
