/*
 * Checks the texts made from calendar times, from file times in ticks and from plain second
 * counts. The cases show which fields are padded, which may grow wider, and which inputs give an
 * empty text.
 */
#include "platform/utils/TimeText.h"

#include <gtest/gtest.h>

using namespace Utilities::Common;

TEST(TimeTextTest, SystemTimesGiveDateAndTimeTexts)
{
    struct Case {
        Platform::SystemTime time;
        std::u16string full;
        std::u16string date;
    };
    // The third and the last field never show up in the text: 999 neither appears nor rounds the
    // second up. The year is not padded, so 987 stays three digits.
    const Case cases[] = {
        { { 2013, 5, 2, 7, 14, 3, 9, 999 }, u"2013-05-07 14:03:09", u"2013-05-07" },
        { { 987, 1, 0, 2, 3, 4, 5, 0 }, u"987-01-02 03:04:05", u"987-01-02" },
        { { 30000, 12, 0, 31, 23, 59, 59, 0 }, u"30000-12-31 23:59:59", u"30000-12-31" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemTimeToString(c.time), c.full);
        EXPECT_EQ(SystemTimeToDateString(c.time), c.date);
    }
}

TEST(TimeTextTest, FileTimesGiveTextsExceptForZeroAndOutOfRange)
{
    const auto at = [](uint64_t ticks) { return Platform::FileTime::FromTicks(ticks); };
    EXPECT_EQ(FileTimeToString(at(130124089890000000ULL)), u"2013-05-07 14:03:09");
    EXPECT_EQ(FileTimeToDateString(at(130124089890000000ULL)), u"2013-05-07");
    // Zero ticks count as no time in the full text, while the date text still gives the first day
    // of the count.
    EXPECT_EQ(FileTimeToString(at(0)), u"");
    EXPECT_EQ(FileTimeToDateString(at(0)), u"1601-01-01");
    EXPECT_EQ(FileTimeToString(at(0x8000000000000000ULL)), u"");
    EXPECT_EQ(FileTimeToDateString(at(0x8000000000000000ULL)), u"");
}

TEST(TimeTextTest, SecondCountsGiveClockAndMinuteTexts)
{
    // Hours are not wrapped into days: 3725 is 1 * 3600 + 2 * 60 + 5, and 360000 gives 100 hours.
    const std::pair<int64_t, std::u16string> clock[] = {
        { 0, u"00:00:00" },
        { 59, u"00:00:59" },
        { 3725, u"01:02:05" },
        { 86399, u"23:59:59" },
        { 360000, u"100:00:00" },
    };
    for (const auto& [seconds, text] : clock)
        EXPECT_EQ(SecondsToClockText(seconds), text) << seconds;
    // There is no hour field, so 6000 seconds are 100 minutes.
    const std::pair<uint32_t, std::u16string> minutes[] = {
        { 0, u"00:00" },
        { 65, u"01:05" },
        { 599, u"09:59" },
        { 6000, u"100:00" },
    };
    for (const auto& [seconds, text] : minutes)
        EXPECT_EQ(SecondsToMinutesText(seconds), text) << seconds;
}
