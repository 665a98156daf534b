/*
 * Formats calendar times, file times and durations as UTF-16 text. File times are first turned
 * into a system time and then take the same path as system times; every text ends in one
 * printf-style helper, which formats narrow characters and widens them.
 */
#include "platform/utils/TimeText.h"

#include "platform/utils/TextConversion.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace Utilities {
namespace Common {

    namespace {

        // The attribute lets the compiler check the arguments of each call against its format
        // string.
        std::u16string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

        std::u16string Format(const char* format, ...)
        {
            char text[64];
            va_list arguments;
            va_start(arguments, format);
            // Text that does not fit is cut to 63 characters and still gets its terminator.
            std::vsnprintf(text, sizeof text, format, arguments);
            va_end(arguments);
            return WidenString(text);
        }

    } // namespace

    std::u16string SystemTimeToString(const Platform::SystemTime& time)
    {
        return Format("%d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour, time.minute, time.second);
    }

    std::u16string FileTimeToString(const Platform::FileTime& time)
    {
        Platform::SystemTime systemTime {};
        // Only this function takes 0 ticks as "no time"; the date version converts them like any
        // other value.
        if (time.Ticks() == 0 || !Platform::FileTimeToSystemTime(time, systemTime))
            return std::u16string();
        return SystemTimeToString(systemTime);
    }

    std::u16string SystemTimeToDateString(const Platform::SystemTime& time)
    {
        return Format("%d-%02d-%02d", time.year, time.month, time.day);
    }

    std::u16string FileTimeToDateString(const Platform::FileTime& time)
    {
        Platform::SystemTime systemTime {};
        if (!Platform::FileTimeToSystemTime(time, systemTime))
            return std::u16string();
        return SystemTimeToDateString(systemTime);
    }

    std::u16string SecondsToClockText(int64_t seconds)
    {
        // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
        return Format("%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, seconds / 60 % 60, seconds % 60);
    }

    std::u16string SecondsToMinutesText(uint32_t seconds)
    {
        return Format("%02" PRIu32 ":%02" PRIu32, seconds / 60, seconds % 60);
    }

} // namespace Common
} // namespace Utilities
