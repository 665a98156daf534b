/*
 * Runs tables of texts through a strict parser of unsigned numbers, a lenient reader of doubles
 * and a formatter of microdegrees. The strict parser reports bad text through its result, while
 * the other two throw a runtime_error with the same message.
 */
#include "platform/utils/NumberText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Utilities::Common;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(NumberTextTest, ParseUnsignedAcceptsOnlyWholeNumbersThatFitTheWidth)
{
    struct Case {
        const char* text;
        unsigned width;
        bool accepted;
        uint64_t value;
    };
    // The width counts bytes, so 1 admits up to 255 and 2 up to 65535, while 0 leaves room for the
    // number 0 alone. Signs, leading blanks and trailing characters are refused.
    const Case cases[] = {
        { "255", 1, true, 255 },
        { "256", 1, false, 0 },
        { "0xff", 1, true, 255 },
        { "0XFF", 1, true, 255 },
        { "0x100", 1, false, 0 },
        { "65535", 2, true, 65535 },
        { "65536", 2, false, 0 },
        { "4294967295", 4, true, 4294967295ULL },
        { "18446744073709551615", 8, true, UINT64_MAX },
        { "18446744073709551615", 12, true, UINT64_MAX }, // wider than 8 counts as 8
        { "18446744073709551616", 8, false, 0 },
        { "99999999999999999999999", 8, false, 0 },
        { "0xffffffffffffffff", 8, true, UINT64_MAX },
        { "0x10000000000000000", 8, false, 0 },
        { "0x00000000000000000000", 8, true, 0 }, // longer than 18 characters: only 0 passes
        { "0x000000000000000000ff", 8, false, 0 },
        { "12abc", 8, false, 0 },
        { "0x12g", 8, false, 0 },
        { "", 8, false, 0 },
        { "0x", 8, false, 0 },
        { "-1", 8, false, 0 },
        { "+1", 8, false, 0 },
        { " 1", 8, false, 0 },
        { "0", 0, true, 0 },
        { "1", 0, false, 0 },
    };
    for (const auto& c : cases) {
        // No row expects 77, so a rejected text must actively set the value to 0, not merely leave
        // it as it was.
        uint64_t value = 77;
        EXPECT_EQ(ParseUnsigned(c.text, c.width, value), c.accepted) << c.text << " width " << c.width;
        EXPECT_EQ(value, c.value) << c.text << " width " << c.width;
    }
}

TEST(NumberTextTest, TextToDoubleReadsTheLeadingNumber)
{
    // Blank text counts as 0 and whatever follows a leading number is ignored; only text that
    // starts with something else throws.
    const std::pair<const char*, double> cases[] = {
        { "", 0 },
        { "   ", 0 },
        { "12.5", 12.5 },
        { "12abc", 12 },
        { "-3e2", -300 },
        { "  7 8", 7 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextToDouble(text), value) << '"' << text << '"';
    for (const char* text : { "abc", " x1", "x 5" })
        EXPECT_THAT([text] { TextToDouble(text); }, ThrowsMessage<std::runtime_error>(StrEq("Failed convertion"))) << text;
}

TEST(NumberTextTest, MicrodegreesBecomeDegreesMinutesAndSeconds)
{
    // For 55118972 the degrees are 55.118972; the fraction times 60 is 7.13832 minutes, and
    // 0.13832 times 60 is 8.2992, shown as 8.3 seconds. The sign is dropped, and zero gives empty
    // text just as empty input does.
    const std::pair<const char*, std::u16string> cases[] = {
        { "55118972", u"55°07'8.3''" },
        { "-55118972", u"55°07'8.3''" },
        { "37500000", u"37°30'0.0''" },
        { "12034560", u"12°02'4.4''" },
        { "1000000", u"1°00'0.0''" },
        { "0", u"" },
        { "", u"" },
        // Far beyond any place, and beyond a 64-bit integer of degrees.
        { "1122334455667788990011223344", u"1122334455667789004800°00'0.0''" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(MicrodegreesToText(text), expected) << text;
    // The C library's number readers accept "inf" and "nan", so a successful conversion alone is
    // not proof of a usable coordinate.
    for (const char* text : { "north", "inf", "nan" })
        EXPECT_THAT([text] { MicrodegreesToText(text); }, ThrowsMessage<std::runtime_error>(StrEq("Failed convertion"))) << text;
}
