/*
 * Checks the conversions between 100-nanosecond file times and calendar fields, then the local
 * clock and the tick counter. A table of known pairs is converted in both directions, and values
 * just outside the accepted ranges must be refused.
 */
#include "platform/win/Time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Ticks count from the start of 1601. The fields run year, month, day of week with Sunday as 0,
// day, then the time.
struct CalendarCase {
    uint64_t ticks;
    Platform::SystemTime time;
};

bool SameFields(const Platform::SystemTime& a, const Platform::SystemTime& b)
{
    return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day && a.hour == b.hour
        && a.minute == b.minute && a.second == b.second && a.milliseconds == b.milliseconds;
}

} // namespace

TEST(WinTimeTest, FileTimesAndCalendarFieldsConvertBothWays)
{
    // The second row is 134774 days of 864000000000 ticks. That is 19253 weeks and 3 days after a
    // Monday, hence Thursday, 4.
    const CalendarCase cases[] = {
        { 0, { 1601, 1, 1, 1, 0, 0, 0, 0 } }, // a Monday
        { 116444736000000000ULL, { 1970, 1, 4, 1, 0, 0, 0, 0 } }, // a Thursday
        { 125963012967890000ULL, { 2000, 2, 2, 29, 12, 34, 56, 789 } }, // leap day of a century leap year
        { 130124089890000000ULL, { 2013, 5, 2, 7, 14, 3, 9, 0 } },
        { 0x7FFFFFFFFFFFFFFFULL, { 30828, 9, 4, 14, 2, 48, 5, 477 } },
    };
    for (const auto& c : cases) {
        Platform::SystemTime converted {};
        ASSERT_TRUE(Platform::FileTimeToSystemTime(Platform::FileTime::FromTicks(c.ticks), converted)) << c.ticks;
        EXPECT_TRUE(SameFields(converted, c.time)) << c.ticks << " gave " << converted.year << "-" << converted.month << "-"
                                                   << converted.day << " dow " << converted.dayOfWeek;
        // The largest signed tick count reads as a date in 30828, a year the way back refuses. Its
        // last 5807 ticks are also less than a millisecond, so the fields could not return the
        // same count.
        if (c.time.year > 30827)
            continue;
        Platform::FileTime back {};
        ASSERT_TRUE(Platform::SystemTimeToFileTime(c.time, back));
        EXPECT_EQ(back.Ticks(), c.ticks);
    }
}

TEST(WinTimeTest, FileTimeKeepsTheTwoHalvesOfTheRecord)
{
    // All digits differ, so swapped or mixed halves would show.
    const Platform::FileTime time = Platform::FileTime::FromTicks(0x0123456789ABCDEFULL);
    EXPECT_EQ(time.lowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(time.highDateTime, 0x01234567u);
    EXPECT_EQ(time.Ticks(), 0x0123456789ABCDEFULL);
}

TEST(WinTimeTest, RefusesFileTimesBeyondTheSignedRangeAndFieldsOutOfRange)
{
    Platform::SystemTime time {};
    // This is one tick past the largest value converted in the first test.
    EXPECT_FALSE(Platform::FileTimeToSystemTime(Platform::FileTime::FromTicks(0x8000000000000000ULL), time));

    // The day of week is deliberately wrong: 7 May 2013 was a Tuesday, 2.
    const Platform::SystemTime valid { 2013, 5, 0, 7, 14, 3, 9, 0 };
    Platform::FileTime fileTime {};
    EXPECT_TRUE(Platform::SystemTimeToFileTime(valid, fileTime)) << "the day of week is not read";
    struct Broken {
        const char* what;
        Platform::SystemTime time;
    };
    // Each row breaks one field and keeps the others valid, so a refusal points to that field.
    // February 1900 has 28 days because 1900 divides by 100 but not by 400.
    const Broken broken[] = {
        { "year 1600", { 1600, 12, 0, 31, 0, 0, 0, 0 } },
        { "year 30828", { 30828, 1, 0, 1, 0, 0, 0, 0 } },
        { "month 0", { 2013, 0, 0, 7, 0, 0, 0, 0 } },
        { "month 13", { 2013, 13, 0, 7, 0, 0, 0, 0 } },
        { "day 0", { 2013, 5, 0, 0, 0, 0, 0, 0 } },
        { "30 February", { 2000, 2, 0, 30, 0, 0, 0, 0 } },
        { "29 February 1900", { 1900, 2, 0, 29, 0, 0, 0, 0 } },
        { "31 April", { 2013, 4, 0, 31, 0, 0, 0, 0 } },
        { "hour 24", { 2013, 5, 0, 7, 24, 0, 0, 0 } },
        { "minute 60", { 2013, 5, 0, 7, 0, 60, 0, 0 } },
        { "second 60", { 2013, 5, 0, 7, 0, 0, 60, 0 } },
        { "millisecond 1000", { 2013, 5, 0, 7, 0, 0, 0, 1000 } },
    };
    for (const auto& b : broken)
        EXPECT_FALSE(Platform::SystemTimeToFileTime(b.time, fileTime)) << b.what;
}

TEST(WinTimeTest, LocalTimeMatchesTheLocalCalendar)
{
    const std::time_t before = std::time(nullptr);
    const Platform::SystemTime now = Platform::GetLocalTime();
    std::tm local {};
    localtime_r(&before, &local);
    // A minute boundary between the two readings is allowed for by comparing the day only.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    // The C library counts months from 0, so May is 4 there and 5 here. Weekdays start with Sunday
    // as 0 on both sides and need no shift.
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_EQ(now.day, local.tm_mday);
    EXPECT_EQ(now.dayOfWeek, local.tm_wday);
    EXPECT_LT(now.milliseconds, 1000);
}

TEST(WinTimeTest, TickCountAdvancesWithSleep)
{
    const uint32_t before = Platform::GetTickCount();
    Platform::Sleep(30);
    // Unsigned subtraction stays right when the counter wraps between the readings: 0x00000010
    // minus 0xFFFFFFF0 gives 32.
    const uint32_t elapsed = Platform::GetTickCount() - before;
    EXPECT_GE(elapsed, 30u);
    // Leaves room for a busy machine, yet a count in microseconds would already exceed it.
    EXPECT_LT(elapsed, 10000u);
}
