// Rows and binaries that a scenario generates from a count and a pattern: the values each row gets, and the
// patterns and counts that are refused.

#include "plugins/scenario/GeneratedRows.h"
#include "plugins/scenario/Media.h"
#include "plugins/scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Scenario;
using PluginManager::DateTime;
using PluginManager::Value;

// A scenario whose only step is the given one.
Scenario::Scenario WithStep(const std::string& step)
{
    // The step is the first entry of the connect list, which is why the messages expected further
    // down start with connect[0]. Parse throws FormatError for a step it refuses.
    return Parse(QByteArray::fromStdString(R"({ "pluginId": 1, "connect": [ )" + step + " ] }"));
}

// The result points into the scenario, so the scenario must outlive it. A step of another kind
// makes std::get throw.
const GridStep& GridOf(const Scenario::Scenario& scenario)
{
    return std::get<GridStep>(scenario.connect.at(0).action);
}

// A grid step of one column of the type whose generated row is the given cell pattern.
std::string OneColumnGrid(const std::string& type, const std::string& count, const std::string& cell)
{
    // Count and cell are pasted in as raw JSON, so a caller can pass a fraction, a quoted text or
    // an object where a number belongs.
    return R"({ "step": "grid", "name": "G", "columns": [ { "name": "c", "type": ")" + type + R"(" } ], "generate": { "count": )"
        + count + R"(, "row": [ )" + cell + " ] } }";
}

// The Value constructor for strings serves the plain text columns, so an expected cell of a text2
// column has to go through the setter.
Value Text2(const std::u16string& text)
{
    Value value;
    value.SetText2(text);
    return value;
}

Value Text3(const std::u16string& text)
{
    Value value;
    value.SetText3(text);
    return value;
}

// Bytes given to the Value constructor stand for a binary cell; a picture needs its own setter.
Value Picture(const std::vector<uint8_t>& bytes)
{
    Value value;
    value.SetPicture(bytes);
    return value;
}

TEST(GeneratedRowsTest, EachColumnsPatternGivesEveryRowItsValue)
{
    // A counting pattern gives row n the value from + (n - 1) * step, so Index runs 10, 6, 2.
    // Steps of dates are seconds: 45 leads from 23:59:30 to 00:00:15, and -86400 goes back one
    // day. A pattern without a step repeats its value in every row. The int64 start is 2^53 + 1,
    // which a double cannot hold, so it is written as a text to keep its last digit.
    const Scenario::Scenario scenario = WithStep(R"({ "step": "grid", "name": "Messages",
        "columns": [ { "name": "Text", "type": "text" }, { "name": "Note", "type": "text2" }, { "name": "Other", "type": "text3" },
                     { "name": "Index", "type": "int" }, { "name": "Big", "type": "int64" }, { "name": "Ratio", "type": "double" },
                     { "name": "Sent", "type": "dateTime" }, { "name": "Back", "type": "dateTime" }, { "name": "Fixed", "type": "int" },
                     { "name": "Raw", "type": "binary" }, { "name": "Photo", "type": "picture" }, { "name": "Day", "type": "dateTime" } ],
        "rows": [ [ "given", "g", "g", 0, 0, 0, "2024-01-01 00:00:00", "2024-01-01 00:00:00", 0, "", "", "2024-01-01 00:00:00" ] ],
        "generate": { "count": 3, "row": [ "Message {n} of {n}", "fixed", "{n}",
            { "from": 10, "step": -4 }, { "from": "9007199254740993", "step": 1000 }, { "from": 0.5, "step": 0.25 },
            { "from": "1900-02-28 23:59:30.250+02", "step": 45 }, { "from": "2000-01-01 00:00:00", "step": -86400 }, 7,
            "AAEC", { "media": "png" }, "2024-02-29 12:00:00" ] } })");
    const GridStep& grid = GridOf(scenario);
    // The given row stays apart from the generated ones, which exist only as a count and a pattern
    // until RowsOf makes them.
    ASSERT_EQ(grid.rows.size(), 1u);
    ASSERT_EQ(grid.generated.count, 3);

    const std::vector<uint8_t>& png = *Media::Find("png");
    // The bytes that the Base64 text "AAEC" stands for.
    const std::vector<uint8_t> raw { 0, 1, 2 };
    const DateTime leapDay(2024, 2, 29, 12, 0, 0);
    // The types matter as much as the numbers: an int column must give int32_t and an int64 column
    // int64_t. Milliseconds and the time zone offset of Sent stay as they were while the seconds
    // advance.
    const std::vector<Row> expected {
        { Value(std::u16string(u"Message 1 of 1")), Text2(u"fixed"), Text3(u"1"), Value(int32_t(10)),
            Value(int64_t(9007199254740993)), Value(0.5), Value(DateTime(1900, 2, 28, 23, 59, 30, 250, 2)),
            Value(DateTime(2000, 1, 1)), Value(int32_t(7)), Value(raw), Picture(png), Value(leapDay) },
        // 1900 is no leap year: the minute after 28 February is on 1 March.
        { Value(std::u16string(u"Message 2 of 2")), Text2(u"fixed"), Text3(u"2"), Value(int32_t(6)),
            Value(int64_t(9007199254741993)), Value(0.75), Value(DateTime(1900, 3, 1, 0, 0, 15, 250, 2)),
            Value(DateTime(1999, 12, 31)), Value(int32_t(7)), Value(raw), Picture(png), Value(leapDay) },
        { Value(std::u16string(u"Message 3 of 3")), Text2(u"fixed"), Text3(u"3"), Value(int32_t(2)),
            Value(int64_t(9007199254742993)), Value(1.0), Value(DateTime(1900, 3, 1, 0, 1, 0, 250, 2)),
            Value(DateTime(1999, 12, 30)), Value(int32_t(7)), Value(raw), Picture(png), Value(leapDay) },
    };
    // Made in any batches, the rows are the same; a batch never runs past the count.
    for (int64_t batch : { int64_t(1), int64_t(2), int64_t(5) }) {
        std::vector<Row> made;
        // Row numbers start at 1. With batches of 2 the calls ask for rows 1 and 2, then for 3 and
        // 4, of which only row 3 exists; a batch of 5 returns all three at once.
        for (int64_t first = 1; first <= grid.generated.count; first += batch)
            for (Row& row : RowsOf(grid.generated, first, batch))
                made.push_back(std::move(row));
        // Stops here on a wrong count, because the loops below index both lists by the same row.
        ASSERT_EQ(made.size(), expected.size()) << "batches of " << batch;
        for (size_t row = 0; row < expected.size(); ++row)
            for (size_t column = 0; column < expected[row].size(); ++column)
                EXPECT_EQ(made[row][column], expected[row][column])
                    << "row " << row + 1 << ", column " << column << ", batches of " << batch;
    }
}

TEST(GeneratedRowsTest, TheRowNumberReplacesEveryCounterInAText)
{
    // Only the exact text {n} is a counter: a capital letter or a missing brace leaves the text as
    // it is. Two counters side by side give "4242", and characters beyond ASCII around a counter
    // must survive.
    const std::pair<std::u16string, std::u16string> cases[] = {
        { u"Contact {n}", u"Contact 42" },
        { u"{n}{n}", u"4242" },
        { u"{n}-{n}-x", u"42-42-x" },
        { u"no counter", u"no counter" },
        { u"{N} {n", u"{N} {n" },
        { u"", u"" },
        { u"Ü{n}✓", u"Ü42✓" },
    };
    // GoogleTest gets the pattern as a std::string, since a UTF-16 string would not print as
    // readable text.
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(Numbered(pattern, 42), expected) << QString::fromStdU16String(pattern).toStdString();
}

TEST(GeneratedRowsTest, BadCountsAndPatternsAreRefusedAtTheirPlace)
{
    // A step that the parser must refuse, and the text its error has to contain.
    struct Case {
        std::string step;
        // Compared as a part of the error text, so it may stop early: the case with the huge date
        // step ends at "the value of row " and leaves the row number open.
        const char* message;
    };
    const std::string count = std::to_string(MaxGeneratedCount);
    // The smallest count that is too large.
    const std::string beyondCount = std::to_string(MaxGeneratedCount + 1);
    // The range cases turn on the last value, from + (count - 1) * step. Starting at 2147483646
    // with step 1, row 2 still fits an int32 but row 3 would be 2147483648. For int64 and double
    // the product alone can be too large, as in 2 * 1e308. Binaries count their seeds up in the
    // same way: 4294967290 with a count of 7 ends at 4294967296, one more than 32 bits hold.
    const Case cases[] = {
        { OneColumnGrid("int", "-1", "1"), "connect[0].generate.count: number out of range" },
        { OneColumnGrid("int", "2.5", "1"), "connect[0].generate.count: expected a whole number" },
        { OneColumnGrid("int", beyondCount, "1"), "connect[0].generate.count: number out of range" },
        { OneColumnGrid("int", "\"many\"", "1"), "connect[0].generate.count: expected a whole number" },
        { R"({ "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "generate": { "row": [ 1 ] } })",
            "connect[0].generate.count: expected a whole number" },
        { R"({ "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "generate": { "count": 1, "row": [ 1, 2 ] } })",
            "connect[0].generate.row: expected 1 cells" },
        { R"({ "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "generate": { "count": 1 } })",
            "connect[0].generate.row: expected 1 cells" },
        { R"({ "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "generate": 5 })",
            "connect[0].generate: expected an object" },
        { OneColumnGrid("text", "1", R"({ "from": 1 })"), "connect[0].generate.row[0]: expected a text" },
        { OneColumnGrid("int", "1", R"({ "step": 1 })"), "connect[0].generate.row[0].from: expected a whole number" },
        { OneColumnGrid("int", "1", R"({ "from": 3000000000 })"), "connect[0].generate.row[0].from: number out of range" },
        { OneColumnGrid("int", "1", R"({ "from": 1, "step": 0.5 })"),
            "connect[0].generate.row[0].step: expected a whole number" },
        { OneColumnGrid("double", "1", R"({ "from": "x" })"), "connect[0].generate.row[0].from: expected a number" },
        { OneColumnGrid("dateTime", "1", R"({ "from": "yesterday" })"),
            "connect[0].generate.row[0].from: expected a date and time" },
        { OneColumnGrid("dateTime", "1", R"({ "from": "2024-01-01 00:00:00", "step": "soon" })"),
            "connect[0].generate.row[0].step: expected a whole number" },
        { OneColumnGrid("binary", "1", R"({ "from": 1 })"), "connect[0].generate.row[0]: expected a text" },
        // The last row's value must be in range too.
        { OneColumnGrid("int", "3", R"({ "from": 2147483646, "step": 1 })"),
            "connect[0].generate.row[0]: the value of row 3 is out of range" },
        { OneColumnGrid("int", "2", R"({ "from": -2147483648, "step": -1 })"),
            "connect[0].generate.row[0]: the value of row 2 is out of range" },
        { OneColumnGrid("int64", "2", R"({ "from": "9223372036854775807", "step": 1 })"),
            "connect[0].generate.row[0]: the value of row 2 is out of range" },
        { OneColumnGrid("int64", "3", R"({ "from": 0, "step": "9223372036854775807" })"),
            "connect[0].generate.row[0]: the value of row 3 is out of range" },
        { OneColumnGrid("double", "3", R"({ "from": 0, "step": 1e308 })"),
            "connect[0].generate.row[0]: the value of row 3 is out of range" },
        { OneColumnGrid("dateTime", "2", R"({ "from": "9999-12-31 23:59:59", "step": 1 })"),
            "connect[0].generate.row[0]: the value of row 2 is out of range" },
        { OneColumnGrid("dateTime", "2", R"({ "from": "0001-01-01 00:00:00", "step": -1 })"),
            "connect[0].generate.row[0]: the value of row 2 is out of range" },
        { OneColumnGrid("dateTime", count, R"({ "from": "2024-01-01 00:00:00", "step": "9223372036854775807" })"),
            "connect[0].generate.row[0]: the value of row " },
        // Counted binaries.
        { R"({ "step": "binary", "name": "b", "size": 1, "count": -1 })", "connect[0].count: number out of range" },
        { R"({ "step": "binary", "name": "b", "size": 1, "count": )" + beyondCount + " }",
            "connect[0].count: number out of range" },
        { R"({ "step": "binary", "name": "b", "size": 1, "count": "x" })", "connect[0].count: expected a whole number" },
        { R"({ "step": "binary", "name": "b", "size": 1, "seed": 4294967295, "count": 2 })",
            "connect[0].count: the last binary's seed is beyond 4294967295" },
        { R"({ "step": "binary", "name": "b", "picture": { "width": 2, "height": 2 }, "seed": 4294967290, "count": 7 })",
            "connect[0].count: the last binary's seed is beyond 4294967295" },
        // Drawn pictures.
        { R"({ "step": "binary", "name": "b", "picture": { "width": 0, "height": 2 } })",
            "connect[0].picture.width: number out of range" },
        { R"({ "step": "binary", "name": "b", "picture": { "width": 2, "height": 8193 } })",
            "connect[0].picture.height: number out of range" },
        { R"({ "step": "binary", "name": "b", "picture": { "width": 2 } })",
            "connect[0].picture.height: expected a whole number" },
        { R"({ "step": "binary", "name": "b", "picture": "jpeg" })", "connect[0].picture: expected an object" },
    };
    for (const Case& c : cases) {
        try {
            // The result is dropped, since parsing alone must throw; the range errors too are
            // raised here, before any row is made.
            WithStep(c.step);
            // Reached only when the step was accepted. It records the failure and goes on, so one
            // run shows all the wrong cases.
            ADD_FAILURE() << "accepted: " << c.step;
        } catch (const FormatError& error) {
            // An exception of another type is not caught here and fails the test, so a refusal has
            // to be a FormatError.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\nexpected: " << c.message;
        }
    }
}

// The counterpart of the refusals above: values exactly on a limit must pass, which catches a
// check that is off by one.
TEST(GeneratedRowsTest, TheBoundsThemselvesAreAccepted)
{
    const std::string count = std::to_string(MaxGeneratedCount);
    // Zero is a valid count and means that no rows are generated.
    EXPECT_EQ(GridOf(WithStep(OneColumnGrid("int", "0", R"({ "from": 1 })"))).generated.count, 0);
    // Only parsed, never expanded: the largest count costs nothing here because no rows are made.
    EXPECT_EQ(GridOf(WithStep(OneColumnGrid("text", count, R"("{n}")"))).generated.count, MaxGeneratedCount);

    // The generated part is copied out because the scenario is a temporary that ends with this
    // statement; a reference would dangle. The last value is 2147483645 + 2 = 2147483647, the
    // largest int32.
    const GeneratedRows toLastInt = GridOf(WithStep(OneColumnGrid("int", "3", R"({ "from": 2147483645, "step": 1 })"))).generated;
    // Asks for row 3 alone; a row can be made without those before it.
    EXPECT_EQ(RowsOf(toLastInt, 3, 1).at(0).at(0), Value(int32_t(2147483647)));
    const GeneratedRows toFirstInt
        = GridOf(WithStep(OneColumnGrid("int", "2", R"({ "from": -2147483647, "step": -1 })"))).generated;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal is read.
    EXPECT_EQ(RowsOf(toFirstInt, 2, 1).at(0).at(0), Value(int32_t(-2147483647 - 1)));
    // One second more gives 23:59:59.999, the last moment of the year 9999. With the offset of -12
    // hours this is already the year 10000 in UTC, so the limit applies to the time as written.
    const GeneratedRows toLastDay
        = GridOf(WithStep(OneColumnGrid("dateTime", "2", R"({ "from": "9999-12-31 23:59:58.999-12", "step": 1 })"))).generated;
    EXPECT_EQ(RowsOf(toLastDay, 2, 1).at(0).at(0), Value(DateTime(9999, 12, 31, 23, 59, 59, 999, -12)));
    // One day back from 2 January of the year 1 is the first day allowed.
    const GeneratedRows toFirstDay
        = GridOf(WithStep(OneColumnGrid("dateTime", "2", R"({ "from": "0001-01-02 00:00:00", "step": -86400 })"))).generated;
    EXPECT_EQ(RowsOf(toFirstDay, 2, 1).at(0).at(0), Value(DateTime(1, 1, 1)));

    // The second binary gets the seed 4294967295, the largest that fits 32 bits.
    const Scenario::Scenario binaries
        = WithStep(R"({ "step": "binary", "name": "b", "size": 1, "seed": 4294967294, "count": 2 })");
    EXPECT_EQ(std::get<BinaryStep>(binaries.connect.at(0).action).count, 2);
    // A media file has the same bytes whatever the seed, and here the seed limit does not apply:
    // the highest seed goes together with the largest count, which the sized and drawn binaries
    // above are refused for.
    const Scenario::Scenario files
        = WithStep(R"({ "step": "binary", "name": "b", "media": "png", "seed": 4294967295, "count": )" + count + " }");
    EXPECT_EQ(std::get<BinaryStep>(files.connect.at(0).action).count, MaxGeneratedCount);
}

} // namespace
