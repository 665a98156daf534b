/*
 * Checks Value as a numeric tag plus a byte vector, first by the exact bytes that constructors and
 * setters store, then by the typed getters, which refuse a wrong tag or too few bytes. Serialize
 * and DeSerialize are tested for the little-endian bytes underneath, and the properties grid as an
 * ordered list of name and value rows. Refusals are compared by their whole message through
 * ExpectError.
 */
#include "pluginmanager/pluginside/Value.h"
#include "pluginmanager/pluginside/PropertiesGrid.h"
#include "pluginmanager/pluginside/Serialize.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using PluginManager::DateTime;
using PluginManager::PropertiesGrid;
using PluginManager::Value;

namespace {

using Bytes = std::vector<uint8_t>;

// Passes only if the call throws std::runtime_error, or a class derived from it, with exactly this
// text. Another exception type is not caught here and ends the test as a failure.
void ExpectError(const std::function<void()>& call, const char* text)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << text;
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), text);
    }
}

} // namespace

TEST(ValueTest, TagAndBytesOfEachKind)
{
    Value text2;
    text2.SetText2(u"ab");
    Value text3;
    text3.SetText3(u"");
    Value picture;
    picture.SetPicture({ 0x89, 0x50 });
    const Bytes raw = { 1, 2, 3, 4 };

    // Text is stored as UTF-16 code units, low byte first, closed by a two-byte zero, so "ab"
    // takes six bytes and an empty text two. The embedded nul case passes all five units, yet the
    // stored text stops at the first zero. Narrow text widens byte by byte: 0xE9 becomes E9 00.
    // Binary data and pictures get no terminator.
    const struct {
        const char* name;
        Value value;
        int32_t type;
        Bytes bytes;
    } cases[] = {
        { "default", Value(), 1, { 0, 0 } },
        { "text", Value(std::u16string(u"ab")), 1, { 0x61, 0, 0x62, 0, 0, 0 } },
        { "embedded nul", Value(std::u16string(u"ab\0cd", 5)), 1, { 0x61, 0, 0x62, 0, 0, 0 } },
        { "non-Latin text", Value(std::u16string(u"\u0416")), 1, { 0x16, 0x04, 0, 0 } },
        { "narrow Latin-1", Value(std::string("a\xE9")), 1, { 0x61, 0, 0xE9, 0, 0, 0 } },
        { "text2", text2, 2, { 0x61, 0, 0x62, 0, 0, 0 } },
        { "text3 empty", text3, 3, { 0, 0 } },
        { "binary", Value(raw), 4, raw },
        { "binary range", Value(raw.begin() + 1, raw.end()), 4, { 2, 3, 4 } },
        { "picture", picture, 5, { 0x89, 0x50 } },
        { "int", Value(int32_t(-2)), 6, { 0xFE, 0xFF, 0xFF, 0xFF } },
        { "double", Value(1.0), 7, { 0, 0, 0, 0, 0, 0, 0xF0, 0x3F } },
        { "int64", Value(int64_t(0x0102030405060708)), 11, { 8, 7, 6, 5, 4, 3, 2, 1 } },
        { "date-time", Value(DateTime(2014, 2, 13, 10, 0, 19)), 8, PluginManager::Serialize(DateTime(2014, 2, 13, 10, 0, 19)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.GetType(), c.type);
        EXPECT_EQ(c.value.GetData(), c.bytes);
    }
}

TEST(ValueTest, TypedGettersReadBackWhatWasStored)
{
    Value text2;
    text2.SetText2(u"second");
    EXPECT_EQ(text2.GetText2(), u"second");
    Value text3;
    text3.SetText3(u"third");
    EXPECT_EQ(text3.GetText3(), u"third");
    EXPECT_EQ(Value(Bytes { 1, 2 }).GetBinary(), (Bytes { 1, 2 }));
    EXPECT_EQ(Value(int32_t(std::numeric_limits<int32_t>::min())).GetInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Value(int64_t(-1234567890123)).GetInt64(), -1234567890123);
    EXPECT_EQ(Value(2.5).GetDouble(), 2.5);
    EXPECT_EQ(Value(DateTime(2014, 2, 13)).GetDateTime(), DateTime(2014, 2, 13));

    // Assignment replaces the tag together with the bytes: the same object turns from tag 6 into
    // text and reads as such.
    Value assigned;
    assigned = int32_t(42);
    EXPECT_EQ(assigned.GetType(), 6);
    assigned = std::u16string(u"back to text");
    EXPECT_EQ(assigned.ToString(), u"back to text");
}

TEST(ValueTest, TextForms)
{
    EXPECT_EQ(Value().ToString(), u"");
    EXPECT_EQ(Value(std::u16string(u"Grid")).ToString(), u"Grid");
    EXPECT_EQ(Value(int32_t(-2)).ToString(), u"-2");
    EXPECT_EQ(Value(int32_t(1234567)).ToString(), u"1234567");
    // Month and day are written without padding, hours, minutes and seconds with two digits.
    EXPECT_EQ(Value(DateTime(2014, 5, 3, 7, 5, 9)).ToString(), u"5/3/2014 07:05:09");
    // A text of one byte or none reads as empty.
    Value oneByte;
    oneByte.Set({ 0x41 }, 1);
    EXPECT_EQ(oneByte.ToString(), u"");
    Value unterminated;
    unterminated.Set({ 0x41, 0, 0x42, 0 }, 1);
    EXPECT_EQ(unterminated.ToString(), u"AB");
}

TEST(ValueTest, WrongTagsAndShortBytesAreRefused)
{
    // Each value is valid in itself, but not of the kind the getter asks for. ToString also
    // refuses doubles and 64-bit integers, while it accepts a 32-bit integer.
    ExpectError([] { Value(int32_t(1)).GetDouble(); }, "Type error");
    ExpectError([] { Value(1.5).ToString(); }, "Type error");
    ExpectError([] { Value(int64_t(1)).ToString(); }, "Type error");
    ExpectError([] { Value(Bytes { 1 }).GetPicture(); }, "Type error");
    ExpectError([] { Value().GetText2(); }, "Type error");
    ExpectError([] { Value(int32_t(1)).GetInt64(); }, "Type error");

    // The tag is right in each case, so the getter gets past the tag check and fails on the
    // length: three bytes for a four-byte integer, seven for an eight-byte double, none for a
    // 64-bit integer.
    const struct {
        int32_t type;
        size_t size;
        std::function<void(const Value&)> get;
    } shortCases[] = {
        { 6, 3, [](const Value& v) { v.GetInt(); } },
        { 7, 7, [](const Value& v) { v.GetDouble(); } },
        { 8, 35, [](const Value& v) { v.GetDateTime(); } },
        { 11, 0, [](const Value& v) { v.GetInt64(); } },
    };
    for (const auto& c : shortCases) {
        SCOPED_TRACE(c.type);
        Value value;
        value.Set(Bytes(c.size, 0), c.type);
        ExpectError([&] { c.get(value); }, "[DeSerialize]: Buffer size is too small");
    }
}

TEST(ValueTest, EqualityNeedsSameTagAndBytes)
{
    Value second;
    second.SetText2(u"x");
    Value third;
    third.SetText3(u"x");
    EXPECT_NE(second, third);
    // Both constructors end in the same tag and the same UTF-16 bytes, so the origin of a text
    // does not count.
    EXPECT_EQ(Value(std::u16string(u"x")), Value(std::string("x")));
    EXPECT_NE(Value(Bytes { 1, 2 }), Value(Bytes { 1, 2, 0 }));
    EXPECT_EQ(Value(int32_t(5)), Value(int32_t(5)));

    Value a(int32_t(5));
    Value b(std::u16string(u"five"));
    swap(a, b);
    EXPECT_EQ(a.ToString(), u"five");
    EXPECT_EQ(b.GetInt(), 5);
}

TEST(SerializeTest, RoundTripsAndLimits)
{
    const Bytes intBytes = PluginManager::Serialize(int32_t(0x11223344));
    EXPECT_EQ(intBytes, (Bytes { 0x44, 0x33, 0x22, 0x11 }));
    EXPECT_EQ(PluginManager::DeSerialize<int32_t>(intBytes), 0x11223344);
    EXPECT_EQ(PluginManager::DeSerialize<int64_t>(PluginManager::Serialize(int64_t(-7))), -7);
    EXPECT_EQ(PluginManager::DeSerialize<double>(PluginManager::Serialize(-0.125)), -0.125);
    // Trailing bytes are ignored.
    EXPECT_EQ(PluginManager::DeSerialize<int32_t>(Bytes { 1, 0, 0, 0, 9, 9 }), 1);
    ExpectError([] { PluginManager::DeSerialize<int64_t>(Bytes(7, 0)); }, "[DeSerialize]: Buffer size is too small");
}

TEST(PropertiesGridTest, FirstRowWithANameWins)
{
    PropertiesGrid grid;
    grid.AddProperty({ u"IMEI", u"1" });
    grid.AddProperty({ u"Model", u"X" });
    // A second row with a name already present is kept, not merged; lookup and change both stop at
    // the first match.
    grid.AddProperty({ u"IMEI", u"2" });
    EXPECT_EQ(grid.GetRows().size(), 3u);
    EXPECT_EQ(grid.GetProperty(u"IMEI"), u"1");

    grid.SetProperty(u"IMEI", u"3");
    EXPECT_EQ(grid.GetRows()[0].value, u"3");
    EXPECT_EQ(grid.GetRows()[2].value, u"2");

    // A name not found is appended as a new row, while reading a missing name gives an empty text
    // and adds nothing.
    grid.SetProperty(u"Serial", u"S");
    ASSERT_EQ(grid.GetRows().size(), 4u);
    EXPECT_EQ(grid.GetRows()[3].name, u"Serial");
    EXPECT_EQ(grid.GetProperty(u"Missing"), u"");

    const PropertiesGrid copy(grid);
    grid.Clear();
    EXPECT_TRUE(grid.GetRows().empty());
    EXPECT_EQ(copy.GetRows().size(), 4u);
}

TEST(PropertiesGridTest, SharedCaptions)
{
    EXPECT_EQ(PropertiesGrid::GetCaptions().name, u"Name");
    EXPECT_EQ(PropertiesGrid::GetCaptions().value, u"Value");
    // Addresses are compared: callers get one shared object, not a copy per call.
    EXPECT_EQ(&PropertiesGrid::GetCaptions(), &PropertiesGrid::GetCaptions());
}
