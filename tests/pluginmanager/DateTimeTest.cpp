/*
 * Exercises the plug-in side date value: building it from calendar parts, time_t, system and file
 * times, range checks, text output and parsing, byte form, ordering and the helpers that format it
 * or unpack it. Two values that look alike matter throughout: the default one, which is not set
 * and equals Empty(), and a valid 1 January of year 1. Bad parts given to a setter raise the
 * contract's exception, whereas unreadable text or an impossible file time quietly gives Empty().
 * Table-driven tests name the current row with SCOPED_TRACE where a failure would not show it.
 */
#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/pluginside/DateTimeText.h"
#include "pluginmanager/pluginside/PackedDateTime.h"
#include "pluginmanager/pluginside/Serialize.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using PluginManager::DateTime;

namespace {

// Runs the call, which must throw the contract's parse failure with the given error text.
void ExpectRangeError(const std::function<void()>& call, const std::u16string& error)
{
    // Only the contract's exception is caught, so one of another type leaves the helper and fails
    // the test.
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const PluginManager::Exception& exception) {
        EXPECT_EQ(exception.GetStatus().code, 0);
        EXPECT_EQ(exception.GetError(), error);
        EXPECT_EQ(exception.GetAction(), u"Plugin.Action.Parsing");
        EXPECT_EQ(exception.GetAdvice(), u"Plugin.Advice.SendLogs");
    }
}

// Each UTF-16 unit becomes one char, which is exact for ASCII only; the results serve as trace
// labels and are not compared.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Digits and a minus sign are ASCII, so widening them one by one gives the same text in UTF-16.
std::u16string Decimal(int32_t value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

} // namespace

TEST(DateTimeTest, DefaultIsNotSetAndEqualsEmpty)
{
    const DateTime value;
    EXPECT_EQ(value.GetYear(), 1);
    EXPECT_EQ(value.GetMonth(), 1);
    EXPECT_EQ(value.GetDay(), 1);
    EXPECT_EQ(value.GetHour(), 0);
    EXPECT_EQ(value.GetTimezone(), 0);
    // Equality takes the state into account: without it this value could not be told from a real 1
    // January of year 1.
    EXPECT_EQ(value.GetState(), DateTime::StateNotSet);
    EXPECT_EQ(value, DateTime::Empty());
    // The same date, but valid, is a real date.
    EXPECT_NE(DateTime(1, 1, 1), DateTime::Empty());
    EXPECT_EQ(DateTime(1, 1, 1).GetState(), DateTime::StateValid);
}

TEST(DateTimeTest, DateValidationAndLeapYears)
{
    // Rows sit on both sides of each limit. 2000 is a leap year because 400 divides it, 1900 is
    // not because only 100 does, 2004 is an ordinary leap year, and years run from 1 to 9999.
    const struct {
        int32_t year, month, day;
        bool valid;
    } cases[] = {
        { 2000, 2, 29, true },
        { 1900, 2, 29, false },
        { 2004, 2, 29, true },
        { 2014, 2, 29, false },
        { 2014, 2, 28, true },
        { 2014, 4, 31, false },
        { 2014, 12, 31, true },
        { 2014, 13, 1, false },
        { 2014, 0, 1, false },
        { 2014, 1, 0, false },
        { 0, 1, 1, false },
        { 9999, 12, 31, true },
        { 10000, 1, 1, false },
        { 1, 1, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(DateTime::Validate(c.year, c.month, c.day, 0, 0, 0, 0, 0), c.valid);
        // A fresh value for each row, so that after a refusal the comparison with Empty() shows
        // that no part of the bad date was stored.
        DateTime value;
        if (c.valid) {
            value.SetDate(c.year, c.month, c.day);
            EXPECT_EQ(value.GetDay(), c.day);
            EXPECT_EQ(value.GetState(), DateTime::StateValid);
        } else {
            // A refused date is reported with all eight parts. The time and zone come from the
            // untouched default value, hence the zeros.
            ExpectRangeError([&] { value.SetDate(c.year, c.month, c.day); },
                u"Wrong DateTime: Year " + Decimal(c.year) + u", Month " + Decimal(c.month) + u", Day " + Decimal(c.day)
                    + u", Hour 0, Minute 0, Second 0, Millisecond 0, Timezone 0");
            EXPECT_EQ(value, DateTime::Empty());
        }
    }
}

TEST(DateTimeTest, SingleSettersRefuseOutOfRangeAndKeepTheValue)
{
    // A single setter names only the part it refused, unlike SetDate and SetTime, which report the
    // whole date.
    const struct {
        std::function<void(DateTime&)> set;
        std::u16string error;
    } cases[] = {
        { [](DateTime& v) { v.SetYear(0); }, u"Wrong Year 0" },
        { [](DateTime& v) { v.SetYear(10000); }, u"Wrong Year 10000" },
        { [](DateTime& v) { v.SetMonth(13); }, u"Wrong Month 13" },
        { [](DateTime& v) { v.SetDay(31); }, u"Wrong Day 31" }, // April of the fixture
        { [](DateTime& v) { v.SetHour(25); }, u"Wrong Hour 25" },
        { [](DateTime& v) { v.SetHour(-1); }, u"Wrong Hour -1" },
        { [](DateTime& v) { v.SetMinute(60); }, u"Wrong Minute 60" },
        { [](DateTime& v) { v.SetSecond(60); }, u"Wrong Second 60" },
        { [](DateTime& v) { v.SetMillisecond(1000); }, u"Wrong Millisecond 1000" },
        { [](DateTime& v) { v.SetTimezone(14); }, u"Wrong Timezone 14" },
        { [](DateTime& v) { v.SetTimezone(-13); }, u"Wrong Timezone -13" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.error));
        // The parts all differ from those of a default value, so a setter that resets something
        // before it refuses shows up in the comparison. The day is the last of April, which makes
        // 31 wrong although it is a day in other months.
        DateTime value(2014, 4, 30, 10, 20, 30, 400, 2);
        const DateTime before = value;
        ExpectRangeError([&] { c.set(value); }, c.error);
        EXPECT_EQ(value, before);
    }
}

TEST(DateTimeTest, TimezoneLimits)
{
    DateTime value(2014, 1, 1);
    // Both ends of the zone range are inclusive: 13 and -12 are taken here, while 14 and -13 are
    // refused in the setter table.
    value.SetTimezone(13);
    EXPECT_EQ(value.GetTimezone(), 13);
    value.SetTimezone(-12);
    EXPECT_EQ(value.GetTimezone(), -12);
    EXPECT_EQ(value.GetState(), DateTime::StateValid);
}

TEST(DateTimeTest, TimeSetterMakesADefaultValueValid)
{
    DateTime value;
    // The default date parts are 1, not 0, so setting only the time leaves a complete date that
    // passes validation and becomes valid.
    value.SetTime(7, 5, 9, 250, -3);
    EXPECT_EQ(value.GetState(), DateTime::StateValid);
    EXPECT_EQ(value.GetYear(), 1);
    EXPECT_EQ(value.GetMonth(), 1);
    EXPECT_EQ(value.GetDay(), 1);
    EXPECT_EQ(value.GetHour(), 7);
    EXPECT_EQ(value.GetMillisecond(), 250);
    EXPECT_EQ(value.GetTimezone(), -3);

    // The message shows the refused time together with the stored date. Hours end at 23, so 24 is
    // not read as midnight of the next day.
    ExpectRangeError([&] { value.SetTime(24, 0, 0, 0, 0); },
        u"Wrong DateTime: Year 1, Month 1, Day 1, Hour 24, Minute 0, Second 0, Millisecond 0, Timezone 0");
}

TEST(DateTimeTest, ConstructionFromTimeT)
{
    // -1 is what time() returns on failure, so it gives a value that is not set instead of the
    // last second of 1969.
    EXPECT_EQ(DateTime(std::time_t(-1)), DateTime::Empty());
    const DateTime epoch(std::time_t(0));
    EXPECT_EQ(epoch, DateTime(1970, 1, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(epoch.GetState(), DateTime::StateValid);
    // 1392285619 is 16114 full days of 86400 seconds plus 36019 seconds: 13 February 2014 and 10
    // hours and 19 seconds. The result is UTC and does not depend on the zone of the machine.
    EXPECT_EQ(DateTime(std::time_t(1392285619)), DateTime(2014, 2, 13, 10, 0, 19));
}

TEST(DateTimeTest, ConstructionFromSystemAndFileTimes)
{
    // The 4 after the month has no counterpart in the expected date; 13 February 2014 was a
    // Thursday, which is 4 when Sunday is 0.
    const Platform::SystemTime systemTime { 2014, 2, 4, 13, 10, 0, 19, 250 };
    EXPECT_EQ(DateTime(systemTime), DateTime(2014, 2, 13, 10, 0, 19, 250, 0));

    // The middle row is 13036759219.5 seconds after 1601. Less the 11644473600 seconds from 1601
    // to 1970, that is 1392285619.5, half a second after the time_t used in the test above. Zero
    // ticks are a real date here, not a mark for "not set".
    const struct {
        uint64_t ticks;
        DateTime expected;
    } fileTimes[] = {
        { 0, DateTime(1601, 1, 1) },
        // 2014-02-13 10:00:19.5 UTC in 100-ns intervals since 1601.
        { 130367592195000000ULL, DateTime(2014, 2, 13, 10, 0, 19, 500) },
        // No calendar date: the value stays not set.
        { UINT64_MAX, DateTime::Empty() },
    };
    for (const auto& c : fileTimes) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(DateTime(Platform::FileTime::FromTicks(c.ticks)), c.expected);
    }
}

TEST(DateTimeTest, NowIsAValidDate)
{
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.GetState(), DateTime::StateValid);
    // A loose lower bound: it catches a clock value converted from the wrong epoch without tying
    // the test to the day it runs.
    EXPECT_GE(now.GetYear(), 2020);
}

TEST(DateTimeTest, TextForm)
{
    // Month comes first and, like the day, has no leading zero, while the time parts have two
    // digits. Milliseconds are dropped, not rounded: 9.999 seconds stay 09. The zone is not shown.
    EXPECT_EQ(DateTime(2014, 1, 1).ToString(), u"1/1/2014 00:00:00");
    EXPECT_EQ(DateTime(2014, 5, 3, 7, 5, 9, 999, 4).ToString(), u"5/3/2014 07:05:09");
    EXPECT_EQ(DateTime(2014, 12, 31, 23, 59, 58).ToString(), u"12/31/2014 23:59:58");
}

TEST(DateTimeTest, DayAndMonthNames)
{
    // Days are taken from 0 to 7, with Sunday at both ends, so callers may count the week from
    // either Sunday or Monday. Months are taken from 1 to 12.
    EXPECT_EQ(DateTime::GetDayShortName(0), u"Sun");
    EXPECT_EQ(DateTime::GetDayShortName(3), u"Wed");
    EXPECT_EQ(DateTime::GetDayShortName(7), u"Sun");
    EXPECT_EQ(DateTime::GetDayName(6), u"Saturday");
    EXPECT_EQ(DateTime::GetDayName(7), u"Sunday");
    EXPECT_EQ(DateTime::GetMonthShortName(1), u"Jan");
    EXPECT_EQ(DateTime::GetMonthName(12), u"December");
    // A bad index raises a plain std::runtime_error with a narrow text, so ExpectRangeError does
    // not fit here.
    const auto expectOutOfBounds = [](const std::function<void()>& call, const char* text) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), text);
        }
    };
    expectOutOfBounds([] { DateTime::GetDayShortName(8); }, "Day value is out of bounds");
    expectOutOfBounds([] { DateTime::GetDayName(-1); }, "Day value is out of bounds");
    expectOutOfBounds([] { DateTime::GetMonthName(0); }, "Month value is out of bounds");
    expectOutOfBounds([] { DateTime::GetMonthShortName(13); }, "Month value is out of bounds");
}

TEST(DateTimeTest, SerialisedBytesOfAKnownDate)
{
    // The form is nine 32-bit numbers, lowest byte first, 36 bytes in all. The year 2014 is 0x07DE
    // and so starts with DE 07; month, day, hour, minute and second follow, and the last twelve
    // bytes are zero for this value.
    const DateTime value(2014, 2, 13, 10, 0, 19, 0, 0);
    const std::vector<uint8_t> expected = {
        0xDE,
        0x07,
        0,
        0,
        2,
        0,
        0,
        0,
        13,
        0,
        0,
        0,
        10,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        19,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
    };
    const std::vector<uint8_t> bytes = PluginManager::Serialize(value);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(PluginManager::DeSerialize<DateTime>(bytes), value);

    // Bytes after the first 36 are ignored; fewer than 36 are refused.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0xFF);
    EXPECT_EQ(PluginManager::DeSerialize<DateTime>(longer), value);
    // 35 bytes: the last number lacks one byte.
    const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(PluginManager::DeSerialize<DateTime>(shorter), std::runtime_error);
}

TEST(DateTimeTest, OrderingFollowsTheCalendar)
{
    // Each value is later than the one before it.
    const DateTime ascending[] = {
        DateTime(2013, 12, 31, 23, 59, 59, 999),
        DateTime(2014, 1, 1),
        DateTime(2014, 1, 1, 0, 0, 0, 1),
        DateTime(2014, 1, 1, 0, 0, 1),
        DateTime(2014, 1, 1, 0, 1, 0),
        DateTime(2014, 1, 1, 1, 0, 0),
        DateTime(2014, 1, 2),
        DateTime(2014, 2, 1),
        DateTime(2015, 1, 1),
    };
    // Neighbours are compared in both directions. Where a larger part grows, the smaller ones fall
    // back, as from 01:00 on 1 January to 00:00 on 2 January, so a comparison that weighs the
    // parts in the wrong order fails.
    for (size_t i = 1; i < std::size(ascending); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ascending[i - 1] < ascending[i]);
        EXPECT_TRUE(ascending[i] > ascending[i - 1]);
        EXPECT_TRUE(ascending[i - 1] <= ascending[i]);
        EXPECT_FALSE(ascending[i] <= ascending[i - 1]);
        EXPECT_FALSE(ascending[i - 1] >= ascending[i]);
    }
    EXPECT_TRUE(DateTime(2014, 1, 1) <= DateTime(2014, 1, 1));
    EXPECT_TRUE(DateTime(2014, 1, 1) >= DateTime(2014, 1, 1));
}

TEST(DateTimeTest, OrderingOfHourPlusZone)
{
    // The key orders by hour plus zone; a negative sum falls between the previous day and this day's
    // first hour instead of disturbing the year, month and day.
    const DateTime previousDayLate(2014, 3, 9, 23, 0, 0, 0, 0);
    // Hour 0 plus zone -5 gives -5: below midnight's 0, yet still above 23:00 of 9 March, because
    // the day is compared before the hour.
    const DateTime negativeSum(2014, 3, 10, 0, 0, 0, 0, -5);
    const DateTime midnight(2014, 3, 10, 0, 0, 0, 0, 0);
    EXPECT_TRUE(previousDayLate < negativeSum);
    EXPECT_TRUE(negativeSum < midnight);
    // Hour 2 plus zone 3 is 5, which is more than hour 4 with zone 0.
    EXPECT_TRUE(DateTime(2014, 3, 10, 2, 0, 0, 0, 3) > DateTime(2014, 3, 10, 4, 0, 0, 0, 0));
    // Both sums are 5, so neither value is before the other, although their hours and zones
    // differ. Code that sorts dates must expect such ties.
    EXPECT_FALSE(DateTime(2014, 3, 10, 2, 0, 0, 0, 3) < DateTime(2014, 3, 10, 5, 0, 0, 0, 0));
    EXPECT_FALSE(DateTime(2014, 3, 10, 5, 0, 0, 0, 0) < DateTime(2014, 3, 10, 2, 0, 0, 0, 3));
}

TEST(DateTimeTest, FromString)
{
    // The zone offset is subtracted to reach UTC: 22:00:19 at -05 becomes 03:00:19 of the next
    // day, and 10:00:19 at +03 becomes 07:00:19. With summer-time rules the offset in July is -4,
    // giving 14:00:19, and in January -5, giving 15:00:19.
    const struct {
        std::u16string text;
        std::u16string format;
        DateTime expected;
    } cases[] = {
        { u"2014-02-13 10:00:19", u"%Y-%m-%d %H:%M:%S", DateTime(2014, 2, 13, 10, 0, 19) },
        { u"13/02/2014 23:30", u"%d/%m/%Y %H:%M", DateTime(2014, 2, 13, 23, 30, 0) },
        // A zone in the text gives the UTC time.
        { u"2014-02-13 22:00:19 EST-05", u"%Y-%m-%d %H:%M:%S %ZP", DateTime(2014, 2, 14, 3, 0, 19) },
        { u"2014-02-13 10:00:19 UTC+03", u"%Y-%m-%d %H:%M:%S %ZP", DateTime(2014, 2, 13, 7, 0, 19) },
        { u"garbage", u"%Y-%m-%d %H:%M:%S", DateTime::Empty() },
        { u"", u"%Y-%m-%d %H:%M:%S", DateTime::Empty() },
        { u"2014-13-13 10:00:19", u"%Y-%m-%d %H:%M:%S", DateTime::Empty() },
        { u"2014-02-30 10:00:19", u"%Y-%m-%d %H:%M:%S", DateTime::Empty() },
        { u"2014-02-13 10:00:19 Ö", u"%Y-%m-%d %H:%M:%S %ZP", DateTime::Empty() },
        // A zone with summer-time rules; July is summer time.
        { u"2014-07-13 10:00:19 EST-05EDT,M3.2.0/2,M11.1.0/2", u"%Y-%m-%d %H:%M:%S %ZP", DateTime(2014, 7, 13, 14, 0, 19) },
        { u"2014-01-13 10:00:19 EST-05EDT,M3.2.0,M11.1.0", u"%Y-%m-%d %H:%M:%S %ZP", DateTime(2014, 1, 13, 15, 0, 19) },
        // Zones not of the POSIX form, one of them with a number boost would compute with an overflow.
        { u"2014-02-13 10:00:19 UTC+05:/00000", u"%Y-%m-%d %H:%M:%S %ZP", DateTime::Empty() },
        { u"2014-02-13 10:00:19 EST-05EDT,M3.2", u"%Y-%m-%d %H:%M:%S %ZP", DateTime::Empty() },
        { u"2014-02-13 10:00:19 EST-05EDT,M3.2.0,M11.1.0,J7", u"%Y-%m-%d %H:%M:%S %ZP", DateTime::Empty() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        DateTime parsed;
        // A parsing failure must come back as Empty(), not as an exception. Since parsed starts
        // out equal to Empty(), the comparison below would not notice a throw in those rows; this
        // check does.
        EXPECT_NO_THROW(parsed = DateTime::FromString(c.text, c.format));
        EXPECT_EQ(parsed, c.expected);
    }
    // The overload for narrow strings must give the same date as the first row.
    EXPECT_EQ(DateTime::FromString(std::string("2014-02-13 10:00:19"), std::string("%Y-%m-%d %H:%M:%S")),
        DateTime(2014, 2, 13, 10, 0, 19));
}

TEST(DateTimeTextTest, ZoneAndYearRules)
{
    // This text differs from ToString(): the year comes first without padding, month and day have
    // two digits, and the zone is added with its sign only when it is not 0.
    const struct {
        DateTime value;
        std::u16string expected;
    } cases[] = {
        { DateTime(2013, 5, 7, 14, 3, 9, 0, 4), u"2013-05-07 14:03:09 GMT +4" },
        { DateTime(2013, 5, 7, 14, 3, 9, 0, -5), u"2013-05-07 14:03:09 GMT -5" },
        { DateTime(2013, 5, 7, 14, 3, 9, 0, 0), u"2013-05-07 14:03:09" },
        { DateTime(1, 1, 1), u"1-01-01 00:00:00" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::Common::DateTimeToString(c.value), c.expected);
    }
    // A year of 0 only comes from stored bytes; the text then begins with the month.
    std::vector<uint8_t> bytes = PluginManager::Serialize(DateTime(2013, 5, 7, 14, 3, 9));
    // The year is the first number, lowest byte first, and 2013 fits in two bytes, so clearing
    // these two makes it 0. The setters refuse that year, but reading stored bytes does not.
    bytes[0] = bytes[1] = 0;
    EXPECT_EQ(Utilities::Common::DateTimeToString(PluginManager::DeSerialize<DateTime>(bytes)), u"05-07 14:03:09");
}

TEST(DateTimeTest, PackedDateAndTimeOfAGpsUnitBecomeADateTime)
{
    // 13 February 2014, 10:00:19: year in the high half, day in the middle byte, month in the low one;
    // hour in the low half, minute in the third byte, second in the top byte.
    const PluginManager::DateTime value
        = Utils::PackedDateTimeToDateTime((2014u << 16) | (13u << 8) | 2u, (19u << 24) | (0u << 16) | 10u);
    EXPECT_EQ(value, PluginManager::DateTime(2014, 2, 13, 10, 0, 19, 0, 0));
    EXPECT_EQ(value.GetState(), PluginManager::DateTime::StateValid);
    // Here the minute is not 0 and the five small parts all differ, so a swap of two fields that
    // the first value might hide shows up.
    EXPECT_EQ(Utils::PackedDateTimeToDateTime((1999u << 16) | (31u << 8) | 12u, (59u << 24) | (58u << 16) | 23u),
        PluginManager::DateTime(1999, 12, 31, 23, 58, 59, 0, 0));

    // The hour is a signed 16-bit number, so 0xFFFF is hour -1 and refused like 30 February.
    EXPECT_THROW(Utils::PackedDateTimeToDateTime((2014u << 16) | (13u << 8) | 2u, 0xFFFFu), PluginManager::Exception);
    // Day 30 in the middle byte with month 2 in the low one: unpacking checks the date as a whole,
    // not just the range of each field.
    EXPECT_THROW(Utils::PackedDateTimeToDateTime((2014u << 16) | (30u << 8) | 2u, 0), PluginManager::Exception);
}
