/*
 * Checks the conversions between narrow, UTF-16 and byte strings, the byte swaps, Base64 decoding,
 * and the readers that take strings out of a raw buffer. The expected values pin the edge cases:
 * units cut to one byte, odd lengths, zeros inside a string and buffers that end early.
 */
#include "platform/utils/TextConversion.h"
#include "platform/utils/ByteStrings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Utilities::Common;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(TextConversionTest, NarrowWideAndByteFormsKeepTheirUnits)
{
    EXPECT_EQ(NarrowString(u"AЖé"), "A\x16\xE9") << "each unit cut to its low byte";
    EXPECT_EQ(WidenString("A\xE9\xFF"), u"Aéÿ");
    // Low byte first: Ж is U+0416 and gives 16 04.
    EXPECT_EQ(WStringToBytes(u"AЖ"), (Bytes { 0x41, 0x00, 0x16, 0x04 }));
    EXPECT_EQ(WStringToBytes(u""), Bytes {});
    // Each byte becomes one unit, so this does not reverse WStringToBytes. The explicit length
    // keeps the final zero in the expected string.
    EXPECT_EQ(BytesToWString({ 0xE9, 0x41, 0x00 }), std::u16string(u"éA\0", 3));
    EXPECT_EQ(BytesToString({ 0x61, 0x00, 0xFF }), std::string("a\0\xFF", 3));
}

TEST(TextConversionTest, ByteOrderSwaps)
{
    EXPECT_EQ(SwapBytePairs(Bytes { 1, 2, 3, 4, 5 }), (Bytes { 2, 1, 4, 3 })) << "an odd last byte is dropped";
    const uint8_t range[] = { 0xAA, 0xBB, 0xCC };
    EXPECT_EQ(SwapBytePairs(range, range + 3), (Bytes { 0xBB, 0xAA }));
    // A single byte makes no pair, so nothing is left.
    EXPECT_EQ(SwapBytePairs(range, range + 1), Bytes {});
    const char16_t text[] = { 0x0041, 0x1234, 0x0000, 0x5678 };
    EXPECT_EQ(SwapByteOrder(std::u16string(text, 4)), (std::u16string { 0x4100, 0x3412 })) << "ends before the first 0 unit";
}

TEST(TextConversionTest, Base64DecodesTheStandardAlphabet)
{
    // A line break inside the text is skipped. "+/8=" covers the last two digits of the alphabet:
    // 62, 63 and 60 give the bits of FB FF.
    const std::pair<std::string, std::string> cases[] = {
        { "aGVsbG8=", "hello" },
        { "aGVs\nbG8=", "hello" },
        { "", "" },
        { "+/8=", "\xFB\xFF" },
        { "AAE=", std::string("\0\1", 2) },
    };
    for (const auto& [text, decoded] : cases) {
        const Bytes bytes = Base64Decode(text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), decoded) << text;
    }
}

TEST(ByteStringsTest, DeSerializeWStringReadsEvenCountsAndRefusesShortBuffers)
{
    const uint8_t four[] = { 'a', 0, 0, 0 };
    struct Case {
        size_t available;
        size_t count;
        std::u16string text;
    };
    // Both numbers are bytes. With 0 or 1 byte available the result is empty, although 2 were
    // asked for.
    const Case cases[] = {
        { 4, 0, u"" },
        { 1, 2, u"" },
        { 0, 2, u"" },
        { 4, 2, u"a" },
        { 4, 3, std::u16string(u"a\0", 2) }, // 3 rounds up to 4; the zero unit is kept
        { 4, 4, std::u16string(u"a\0", 2) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeSerializeWString(four, four + c.available, c.count), c.text) << c.available << "/" << c.count;
    // Odd counts are rounded up before the check: 3 needs 4 bytes of 3, and 5 needs 6 of 4.
    for (const auto& sizes : { std::pair<size_t, size_t> { 3, 3 }, { 2, 4 }, { 4, 5 } }) {
        const auto read = [&four, sizes] { DeSerializeWString(four, four + sizes.first, sizes.second); };
        EXPECT_THAT(
            read, ThrowsMessage<std::runtime_error>(StrEq("[DeSerializeWString]: The buffer is too small for the string")))
            << sizes.first << "/" << sizes.second;
    }
}

TEST(ByteStringsTest, ZeroTerminatedStringsStopAtTheirTerminatorOrTheEnd)
{
    const uint8_t narrow[] = { 'a', 'b', 'c', 0, 'd' };
    const uint8_t* position = nullptr;
    EXPECT_EQ(ReadZeroTerminatedString(narrow, narrow + 5, position), "abc");
    // The position is left on the terminator, not past it; without a terminator it is the end of
    // the range.
    EXPECT_EQ(position, narrow + 3);
    EXPECT_EQ(ReadZeroTerminatedString(narrow + 4, narrow + 5, position), "d");
    EXPECT_EQ(position, narrow + 5);
    EXPECT_EQ(ReadZeroTerminatedString(narrow, narrow + 2), "ab");

    // Only a whole zero unit terminates, here bytes 4 and 5; the zero high byte of 'a' does not.
    const uint8_t wide[] = { 'a', 0, 0x16, 0x04, 0, 0, 'c', 0 };
    EXPECT_EQ(ReadZeroTerminatedWString(wide, wide + 8, position), u"aЖ");
    EXPECT_EQ(position, wide + 4);
    EXPECT_EQ(ReadZeroTerminatedWString(wide, wide + 4, position), u"aЖ");
    EXPECT_EQ(position, wide + 4);
    EXPECT_EQ(ReadZeroTerminatedWString(wide + 4, wide + 8), u"");
}
