/*
 * Checks conversion between code pages and UTF-16 on two levels: Platform functions that take
 * flags, counts and target buffers, and Utilities helpers that return whole strings. A table of
 * matching bytes and texts drives the round trips; the other tests cover terminators, small
 * targets, input that cannot be converted and conversion under a named C locale. The locale
 * belongs to the whole process, so the tests that touch it compare it with the value they found or
 * put that value back.
 */
#include "platform/win/CodePages.h"
#include "platform/utils/CodePageText.h"
#include "platform/win/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

using namespace Utilities::Common;

namespace {

struct CodePageCase {
    uint32_t codePage;
    std::string bytes;
    std::u16string text;
};

// Some literals are split because a \x escape takes all hexadecimal digits that follow: "\x9F"
// directly before "e" would be read as one number. The CodePageAnsi entry holds UTF-8 bytes, so
// that page is expected to behave as UTF-8.
const CodePageCase RoundTrips[] = {
    { Platform::CodePageUtf8,
        "Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x98\x80",
        u"Grüße \U0001F600" },
    { Platform::CodePageAnsi, "\xC3\xA9t\xC3\xA9", u"été" },
    { 1251, "\xCF\xF0\xE8\xE2\xE5\xF2 \x88", u"Привет €" },
    { 1252, "caf\xE9 \x80", u"café €" },
    { 932, "\x93\xFA\x96\x7B", u"日本" },
    { 936, "\xD6\xD0\xCE\xC4", u"中文" },
    { 437, "\x82\xE1", u"éß" },
    { 20866, "\xF0\xD2\xC9", u"При" },
    { 28595, "\xBF\xE0\xD8", u"При" },
    { Platform::CodePageUtf7, "A+ImIDkQ.", u"A\u2262\u0391." },
};

} // namespace

TEST(CodePagesTest, ConvertsEachCodePageBothWays)
{
    for (const auto& c : RoundTrips) {
        EXPECT_EQ(MultiByteToWide(c.bytes, c.codePage), c.text) << "code page " << c.codePage;
        EXPECT_EQ(MultiByteToWide(WideToMultiByte(c.text, c.codePage), c.codePage), c.text) << "code page " << c.codePage;
        if (c.codePage != Platform::CodePageUtf7) { // UTF-7 allows more than one spelling
            EXPECT_EQ(WideToMultiByte(c.text, c.codePage), c.bytes) << "code page " << c.codePage;
        }
    }
    EXPECT_EQ(Utf8ToWide("\xD0\x96"), u"Ж");
    EXPECT_EQ(WideToUtf8(u"Ж"), "\xD0\x96");
    EXPECT_EQ(Utf7ToWide(WideToUtf7(u"Hi Mom -\u263A-!")), u"Hi Mom -\u263A-!");
}

TEST(CodePagesTest, UtilitiesStopAtTheFirstZeroAndGiveEmptyTextsForWhatCannotBeConverted)
{
    // The explicit length keeps the zero and "cd" in the source; without it the constructor itself
    // would stop at the zero and the helper would never meet one.
    EXPECT_EQ(MultiByteToWide(std::string("ab\0cd", 5), Platform::CodePageUtf8), u"ab");
    EXPECT_EQ(WideToMultiByte(std::u16string(u"ab\0cd", 5), 1252), "ab");
    EXPECT_EQ(MultiByteToWide("", 1252), u"");
    EXPECT_EQ(WideToMultiByte(u"", 1252), "");
    EXPECT_EQ(MultiByteToWide("abc", 12345), u"");
    EXPECT_EQ(WideToMultiByte(u"abc", 12345), "");
}

TEST(CodePagesTest, WrapperCountsSizesAndRefusesSmallTargets)
{
    EXPECT_EQ(Platform::MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4) << "-1 takes the terminator along";
    EXPECT_EQ(Platform::MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0), 3);
    EXPECT_EQ(Platform::MultiByteToWideChar(1252, 0, "abc", 0, nullptr, 0), 0) << "an empty source fails";
    char16_t small[2] = {};
    // Three units do not fit into two, and the call gives 0 rather than a shortened text.
    EXPECT_EQ(Platform::MultiByteToWideChar(1252, 0, "abc", 3, small, 2), 0);
    char16_t wide[4] = {};
    EXPECT_EQ(Platform::MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");

    // Ж takes two bytes in UTF-8, x one and the terminator one, which makes 4. Without the
    // terminator it is still 3, so the target of 2 below is refused.
    EXPECT_EQ(Platform::WideCharToMultiByte(Platform::CodePageUtf8, 0, u"Жx", -1, nullptr, 0, nullptr, nullptr), 4);
    char narrow[2] = {};
    EXPECT_EQ(Platform::WideCharToMultiByte(Platform::CodePageUtf8, 0, u"Жx", 2, narrow, 2, nullptr, nullptr), 0);
}

TEST(CodePagesTest, InvalidInputIsReplacedUnlessTheCallerAsksForFailure)
{
    char16_t wide[8] = {};
    const char broken[] = "a\xFF"
                          "b";
    // FF cannot occur in UTF-8, so that byte alone becomes U+FFFD and its neighbours stay: three
    // bytes give three units.
    ASSERT_EQ(Platform::MultiByteToWideChar(Platform::CodePageUtf8, 0, broken, 3, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, 3), u"a\uFFFDb");
    EXPECT_EQ(
        Platform::MultiByteToWideChar(Platform::CodePageUtf8, Platform::MultiByteErrorOnInvalidChars, broken, 3, wide, 8), 0);
    // A sequence cut off at the end of the input.
    EXPECT_EQ(Platform::MultiByteToWideChar(Platform::CodePageUtf8, 0, "a\xE2\x98", 3, wide, 8), 2);
    // E2 98 begins a three-byte sequence; the two bytes become one replacement together, hence 2
    // units and not 3.
    EXPECT_EQ(std::u16string(wide, 2), u"a\uFFFD");

    char narrow[16] = {};
    bool usedDefault = false;
    // Page 1251 has no 日, and without a default character from the caller '?' takes its place.
    int length = Platform::WideCharToMultiByte(1251, 0, u"Ж日x", 3, narrow, 16, nullptr, &usedDefault);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(length)), "\xC6?x");
    EXPECT_TRUE(usedDefault);
    length = Platform::WideCharToMultiByte(1251, 0, u"\U0001F600x", 3, narrow, 16, "*", &usedDefault);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(length)), "*x") << "a surrogate pair is one character";
    length = Platform::WideCharToMultiByte(1251, 0, u"Жx", 2, narrow, 16, nullptr, &usedDefault);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(length)), "\xC6x");
    // The flag was still true from the calls before, so this shows that a call without
    // replacements clears it.
    EXPECT_FALSE(usedDefault);

    const char16_t loneSurrogate[] = { u'a', 0xD800, u'b' };
    length = Platform::WideCharToMultiByte(Platform::CodePageUtf8, 0, loneSurrogate, 3, narrow, 16, nullptr, nullptr);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(length)),
        "a\xEF\xBF\xBD"
        "b");
    EXPECT_EQ(Platform::WideCharToMultiByte(
                  Platform::CodePageUtf8, Platform::WideCharErrorOnInvalidChars, loneSurrogate, 3, narrow, 16, nullptr, nullptr),
        0);
}

TEST(CodePagesTest, ConversionInALocaleRestoresTheProcessLocale)
{
    // A null name asks for the current locale without changing it.
    const std::string before = Platform::SetLocale(LC_ALL, nullptr);
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xF0\x9F\x98\x80";
    EXPECT_EQ(MultiByteToWideInLocale(text.data(), text.data() + text.size(), "C.UTF-8"), u"Grüße \U0001F600");
    EXPECT_EQ(Platform::SetLocale(LC_ALL, nullptr), before);

    // The range ends where it says, and a 0 inside it ends the text.
    EXPECT_EQ(MultiByteToWideInLocale(text.data(), text.data() + 2, "C.UTF-8"), u"Gr");
    const char withZero[] = { 'a', 0, 'b' };
    EXPECT_EQ(MultiByteToWideInLocale(withZero, withZero + 3, "C.UTF-8"), u"a");
    EXPECT_EQ(MultiByteToWideInLocale(text.data(), text.data(), "C.UTF-8"), u"");
    const std::string broken = "a\xFF";
    // Broken input empties the whole result here, whereas MultiByteToWideChar without flags
    // replaces the bad byte. The locale has to come back after this failure too.
    EXPECT_EQ(MultiByteToWideInLocale(broken.data(), broken.data() + broken.size(), "C.UTF-8"), u"");
    EXPECT_EQ(Platform::SetLocale(LC_ALL, nullptr), before);
}

TEST(CodePagesTest, MbsToWcsCountsAndStopsAtTheMaximum)
{
    const std::string before = Platform::SetLocale(LC_ALL, nullptr);
    ASSERT_EQ(Platform::SetLocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    // A null target only asks for the length, so the maximum of 0 does not limit the count.
    EXPECT_EQ(Platform::MbsToWcs(nullptr, "\xC3\xA9\xF0\x9F\x98\x80", 0), 3u) << "one unit and a surrogate pair";
    // The filling of '#' tells written units from untouched ones. The count 2 for "ab" leaves out
    // the terminator, though it is written when there is room.
    std::vector<char16_t> buffer(8, u'#');
    EXPECT_EQ(Platform::MbsToWcs(buffer.data(), "ab", 8), 2u);
    EXPECT_EQ(buffer[2], u'\0');
    buffer.assign(8, u'#');
    EXPECT_EQ(Platform::MbsToWcs(buffer.data(), "abcd", 2), 2u);
    EXPECT_EQ(buffer[2], u'#') << "no room for the terminator";
    EXPECT_EQ(Platform::MbsToWcs(buffer.data(), "a\xFF", 8), static_cast<size_t>(-1));
    Platform::SetLocale(LC_ALL, before.c_str());
}

TEST(CodePagesTest, EveryKnownCodePageHasAWorkingConverter)
{
    int known = 0;
    for (uint32_t codePage = 0; codePage <= 65535; ++codePage) {
        // An empty name marks a page without a converter. The check below needs the bytes of "Az"
        // to mean the same letters as in ASCII, so an EBCDIC or UTF-16 page added to the known
        // names would fail it.
        if (Platform::CodePageToIconvName(codePage).empty())
            continue;
        ++known;
        EXPECT_EQ(MultiByteToWide("Az", codePage), u"Az") << "code page " << codePage;
    }
    // If the lookup knew no page at all, the loop would skip everything and pass without one
    // conversion; this lower bound prevents that.
    EXPECT_GT(known, 40);
}
