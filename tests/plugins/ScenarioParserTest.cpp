/*
 * Feeds JSON texts to the scenario parser and compares the resulting structures, or the error
 * message, with what is expected. One large scenario covers the step kinds, cell types and options
 * together, and a minimal one shows what may be left out. A table of malformed texts pins the
 * wording of the errors, which begin with the path to the faulty element where there is one. The
 * last test goes through a real file, where the file's path is put before that message.
 */
#include "plugins/scenario/ScenarioParser.h"
#include "plugins/scenario/Media.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace Scenario;

// The test below reads this text by index, so inserting or moving a step, column or option means
// adjusting the indexes there. Some members are left out on purpose, such as "tries" in the puk
// step and "optional" in the second option, to show their defaults.
const char* const CompleteScenario = R"({
  "pluginId": 3,
  "deviceName": "SIM ✓",
  "properties": [ { "name": "IMSI", "value": "262011234567890" }, { "name": "ICCID", "value": "8949" } ],
  "preAcquisition": {
    "title": "Options", "shortDescription": "Choose",
    "options": [
      { "key": "Plugin.Option.Deleted", "optional": false, "feature": { "name": "Deleted", "contentType": 128, "steps": [] } },
      { "key": "Plugin.Option.Nothing" }
    ]
  },
  "connect": [ { "step": "pin", "tries": 2, "expect": "1234" }, { "step": "puk", "expectPuk": "87654321", "expectPin": "0000" } ],
  "disconnect": [ { "step": "message", "caption": "Bye", "text": "Remove the card", "wait": true } ],
  "features": [
    { "name": "Phonebook", "contentType": 1, "steps": [
      { "step": "folder", "name": "Phonebook", "properties": [ { "name": "Count", "value": "1" } ], "steps": [
        { "step": "grid", "name": "Entries",
          "columns": [ { "name": "Name", "type": "text" }, { "name": "Note", "type": "text2" }, { "name": "Other", "type": "text3" },
                       { "name": "Raw", "type": "binary" }, { "name": "Photo", "type": "picture" }, { "name": "Icon", "type": "picture" },
                       { "name": "Index", "type": "int" }, { "name": "Big", "type": "int64" }, { "name": "Ratio", "type": "double" },
                       { "name": "When", "type": "dateTime" }, { "name": "Zoned", "type": "dateTime" } ],
          "rows": [ [ "Ann", "n", "o", "AAEC", { "media": "png" }, "R0lG", -5, "9007199254740993", 0.5,
                      "2024-01-31 12:34:56", "2024-02-29T23:59:58.250-3" ] ] }
      ] }
    ] },
    { "name": "Media", "contentType": 16, "steps": [
      { "step": "binary", "name": "a.bin", "size": 1000, "seed": 7 },
      { "step": "binary", "name": "clip.mp4", "media": "mp4" },
      { "step": "progress", "value": 50, "text": "half", "topic": "t", "details": "d" },
      { "step": "totalProgress", "value": 10 },
      { "step": "enableCancel", "enabled": false },
      { "step": "password", "info": "Backup", "length": 16, "expect": "secret",
        "onWrong": { "kind": "exception", "code": 2, "error": "E", "action": "A", "advice": "V" } },
      { "step": "freeSpace", "bytes": "5000000000" },
      { "step": "delay", "ms": 20 },
      { "step": "abortPoint" },
      { "step": "fail", "failure": { "kind": "runtimeError", "message": "device said no" } }
    ] }
  ]
})";

// Gives the step's action as the type the test expects. std::get throws std::bad_variant_access
// when the parser chose another type, so a wrong step kind fails the test instead of being read as
// something else.
template <typename T> const T& As(const Step& step)
{
    return std::get<T>(step.action);
}

TEST(ScenarioParserTest, ReadsEveryPartOfAScenario)
{
    const Scenario::Scenario scenario = Parse(CompleteScenario);
    EXPECT_EQ(scenario.pluginId, 3);
    EXPECT_EQ(scenario.deviceName, u"SIM ✓");
    // The ASSERT checks on sizes and presence end the test before an index or a dereference below
    // could go past what was parsed.
    ASSERT_EQ(scenario.properties.size(), 2u);
    EXPECT_EQ(scenario.properties[0].name, u"IMSI");
    EXPECT_EQ(scenario.properties[1].value, u"8949");

    ASSERT_TRUE(scenario.preAcquisition);
    EXPECT_EQ(scenario.preAcquisition->title, u"Options");
    ASSERT_EQ(scenario.preAcquisition->options.size(), 2u);
    EXPECT_FALSE(scenario.preAcquisition->options[0].optional);
    ASSERT_TRUE(scenario.preAcquisition->options[0].feature);
    EXPECT_EQ(scenario.preAcquisition->options[0].feature->contentType, 128);
    // An option that does not say "optional" counts as optional, and one without a "feature" has
    // none. The first option writes both, and its feature is present although its step list is
    // empty.
    EXPECT_TRUE(scenario.preAcquisition->options[1].optional);
    EXPECT_FALSE(scenario.preAcquisition->options[1].feature);

    ASSERT_EQ(scenario.connect.size(), 2u);
    EXPECT_EQ(As<PinStep>(scenario.connect[0]).tries, 2);
    EXPECT_EQ(As<PinStep>(scenario.connect[0]).expectedPin, u"1234");
    // The pin step has no "onWrong", so this is the code of the default failure. The password step
    // further down writes its own with code 2.
    EXPECT_EQ(As<PinStep>(scenario.connect[0]).onWrong.code, 3);
    // Three tries is the default, as the puk step names no number; the pin step above asks for
    // two.
    EXPECT_EQ(As<PukStep>(scenario.connect[1]).tries, 3);
    EXPECT_EQ(As<PukStep>(scenario.connect[1]).expectedPin, u"0000");
    EXPECT_TRUE(As<MessageStep>(scenario.disconnect[0]).wait);

    ASSERT_EQ(scenario.features.size(), 2u);
    // Steps nest: the folder is the feature's only step, and the grid is found in the folder's own
    // step list.
    const FolderStep& folder = As<FolderStep>(scenario.features[0].steps[0]);
    EXPECT_EQ(folder.properties[0].name, u"Count");
    const GridStep& grid = As<GridStep>(folder.steps[0]);
    ASSERT_EQ(grid.columns.size(), 11u);
    ASSERT_EQ(grid.rows.size(), 1u);
    const std::vector<PluginManager::Value>& row = grid.rows[0];
    // A cell is read by the type of its column, not by the look of its JSON value. Strings
    // therefore end up as three kinds of text, as bytes, as a picture, as a 64-bit number or as a
    // date, depending on their position.
    EXPECT_EQ(row[0], PluginManager::Value(std::u16string(u"Ann")));
    EXPECT_EQ(row[1].GetText2(), u"n");
    EXPECT_EQ(row[2].GetText3(), u"o");
    // Binary cells are base64: "AAEC" stands for the three bytes 0, 1 and 2.
    EXPECT_EQ(row[3].GetBinary(), (std::vector<uint8_t> { 0, 1, 2 }));
    // A picture cell comes in two forms. An object with "media" takes the built-in content of that
    // name, while a plain string, as in the next cell, is base64: "R0lG" gives the letters GIF.
    EXPECT_EQ(row[4].GetPicture(), *Media::Find("png"));
    EXPECT_EQ(row[5].GetPicture(), (std::vector<uint8_t> { 'G', 'I', 'F' }));
    EXPECT_EQ(row[6].GetInt(), -5);
    // The value is 2 to the power of 53 plus 1, which a double cannot hold. The scenario writes it
    // as a string so that no digit is lost on the way through a JSON number.
    EXPECT_EQ(row[7].GetInt64(), 9007199254740993);
    EXPECT_EQ(row[8].GetDouble(), 0.5);
    // Without an offset in the text the result equals a DateTime built without one. The next cell
    // uses the "T" separator, milliseconds and the offset -3, and 29 February checks a leap day.
    EXPECT_EQ(row[9].GetDateTime(), PluginManager::DateTime(2024, 1, 31, 12, 34, 56));
    EXPECT_EQ(row[10].GetDateTime(), PluginManager::DateTime(2024, 2, 29, 23, 59, 58, 250, -3));

    const Steps& media = scenario.features[1].steps;
    ASSERT_EQ(media.size(), 10u);
    // A binary step with "size" and "seed" describes generated content. One with "media" takes its
    // kind and its size from the built-in content, so the scenario need not state a size.
    EXPECT_EQ(As<BinaryStep>(media[0]).content.size, 1000u);
    EXPECT_EQ(As<BinaryStep>(media[0]).content.seed, 7u);
    EXPECT_EQ(As<BinaryStep>(media[1]).content.kind, Content::Kind::Media);
    EXPECT_EQ(As<BinaryStep>(media[1]).content.size, Media::Find("mp4")->size());
    EXPECT_EQ(As<ProgressStep>(media[2]).details, u"d");
    EXPECT_EQ(As<TotalProgressStep>(media[3]).value, 10);
    EXPECT_FALSE(As<EnableCancelStep>(media[4]).enabled);
    EXPECT_EQ(As<PasswordStep>(media[5]).length, 16u);
    EXPECT_EQ(As<PasswordStep>(media[5]).onWrong.code, 2);
    EXPECT_EQ(As<PasswordStep>(media[5]).onWrong.advice, u"V");
    // The number is larger than 32 bits can hold and is written as a string in the scenario, so
    // both the reading and the field have to be 64 bits wide.
    EXPECT_EQ(As<FreeSpaceStep>(media[6]).bytes, 5000000000);
    EXPECT_EQ(As<DelayStep>(media[7]).milliseconds, 20);
    // An abort point has no fields to compare. That std::get does not throw is the whole check of
    // its type.
    EXPECT_NO_THROW(As<AbortPointStep>(media[8]));
    EXPECT_EQ(As<FailStep>(media[9]).failure.kind, Failure::Kind::RuntimeError);
    // The JSON member is called "message", but it arrives in the failure's text.
    EXPECT_EQ(As<FailStep>(media[9]).failure.text, "device said no");
}

TEST(ScenarioParserTest, AMinimalScenarioNeedsOnlyThePluginId)
{
    // Everything but the plug-in id may be missing. Left-out parts come back empty, or unset in
    // the case of preAcquisition, and are no error.
    const Scenario::Scenario scenario = Parse(R"({ "pluginId": 37 })");
    EXPECT_EQ(scenario.pluginId, 37);
    EXPECT_TRUE(scenario.deviceName.empty());
    EXPECT_FALSE(scenario.preAcquisition);
    EXPECT_TRUE(scenario.features.empty());
}

TEST(ScenarioParserTest, FailureKinds)
{
    const Scenario::Scenario scenario = Parse(R"({ "pluginId": 1, "connect": [
        { "step": "fail", "failure": { "kind": "brokenConnection" } },
        { "step": "fail", "failure": { "kind": "abort" } },
        { "step": "fail", "failure": { "kind": "io", "message": "disk" } },
        { "step": "fail", "failure": { "kind": "foreign" } },
        { "step": "fail", "failure": { "kind": "exception", "code": 0 } } ] })");
    // In the same order as the fail steps above, since the loop compares the two lists by index.
    const Failure::Kind expected[] = { Failure::Kind::BrokenConnection, Failure::Kind::Abort, Failure::Kind::IoError,
        Failure::Kind::Foreign, Failure::Kind::ContractException };
    // Has to be an ASSERT: with fewer steps than expected kinds, the loop below would read past
    // the end of connect.
    ASSERT_EQ(scenario.connect.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(As<FailStep>(scenario.connect[i]).failure.kind, expected[i]) << i;
    EXPECT_EQ(As<FailStep>(scenario.connect[2]).failure.text, "disk");
}

TEST(ScenarioParserTest, MalformedScenariosNameTheirFault)
{
    // One malformed scenario and the part of the error text it has to produce. The message starts
    // with the path to the fault, such as connect[0].rows[0][0], with indexes counted from 0.
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text is meant to hold a single fault, so that the message does not depend on which
    // check runs first. Limits are tried with values outside them: 101 for a progress value, -1
    // for a size, and 3000000000 for an int cell, which ends at 2147483647. A row of two cells
    // under one column reports the expected number of cells.
    const Case cases[] = {
        { "{ not json", "not JSON at offset" },
        { "[1]", "a scenario is a JSON object" },
        { "{}", "pluginId: expected a whole number" },
        { R"({ "pluginId": 0 })", "pluginId: number out of range" },
        { R"({ "pluginId": 2.5 })", "pluginId: expected a whole number" },
        { R"({ "pluginId": 1, "deviceName": 7 })", "deviceName: expected a text" },
        { R"({ "pluginId": 1, "features": {} })", "features: expected an array" },
        { R"({ "pluginId": 1, "features": [ { "name": "F", "steps": [ { "step": "jump" } ] } ] })",
            "features[0].steps[0].step: unknown step 'jump'" },
        { R"({ "pluginId": 1, "connect": [ { "step": "folder", "name": "A", "steps": [ { "name": "x" } ] } ] })",
            "connect[0].steps[0].step: expected a text" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [] } ] })",
            "connect[0].columns: a grid needs at least one column" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "money" } ] } ] })",
            "connect[0].columns[0].type: unknown value type 'money'" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "rows": [ [1, 2] ] } ] })",
            "connect[0].rows[0]: expected 1 cells" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "rows": [ [ 3000000000 ] ] } ] })",
            "connect[0].rows[0][0]: number out of range" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "dateTime" } ], "rows": [ [ "31.01.2024" ] ] } ] })",
            "connect[0].rows[0][0]: expected a date and time" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "dateTime" } ], "rows": [ [ "2024-13-01 00:00:00" ] ] } ] })",
            "connect[0].rows[0][0]: date or time out of range" },
        { R"({ "pluginId": 1, "connect": [ { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "binary" } ], "rows": [ [ "***" ] ] } ] })",
            "connect[0].rows[0][0]: expected base64 text" },
        { R"({ "pluginId": 1, "connect": [ { "step": "binary", "name": "b", "media": "bmp" } ] })",
            "connect[0].media: unknown media 'bmp'" },
        { R"({ "pluginId": 1, "connect": [ { "step": "binary", "name": "b", "size": -1 } ] })",
            "connect[0].size: number out of range" },
        { R"({ "pluginId": 1, "connect": [ { "step": "binary", "name": "b", "file": "" } ] })",
            "connect[0].file: expected a file's path" },
        { R"({ "pluginId": 1, "connect": [ { "step": "binary", "name": "b", "file": 5 } ] })",
            "connect[0].file: expected a text" },
        { R"({ "pluginId": 1, "connect": [ { "step": "binary", "name": "b", "size": 1, "nodeType": -1 } ] })",
            "connect[0].nodeType: number out of range" },
        { R"({ "pluginId": 1, "connect": [ { "step": "folder", "name": "A", "nodeType": "ten" } ] })",
            "connect[0].nodeType: expected a whole number" },
        { R"({ "pluginId": 1, "connect": [ { "step": "progress", "value": 101 } ] })", "connect[0].value: number out of range" },
        { R"({ "pluginId": 1, "connect": [ { "step": "fail", "failure": { "kind": "meteor" } } ] })",
            "connect[0].failure.kind: unknown failure kind 'meteor'" },
        { R"({ "pluginId": 1, "preAcquisition": { "options": [ { "optional": true } ] } })",
            "preAcquisition.options[0].key: expected a text" },
        { R"({ "pluginId": 1, "preAcquisition": { "options": [ { "key": "k", "checked": true } ] } })",
            "preAcquisition.options[0].checked: replaced by \"optional\"" },
    };
    for (const Case& c : cases) {
        // Only FormatError is caught. Another kind of exception leaves the loop and fails the
        // test, so the parser has to report faults of the text as FormatError.
        try {
            Parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const FormatError& error) {
            // Looks for the message anywhere in the error text, because some errors carry more
            // after it, such as the offset behind "not JSON at offset".
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\nexpected: " << c.message;
        }
    }
}

TEST(ScenarioParserTest, LoadFileNamesTheFileInItsErrors)
{
    TempFolder folder;
    const QString path = folder.File("bad.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({ "pluginId": "x" })");
    // Closed before loading, so that the buffered text is on disk when LoadFile opens the same
    // path.
    file.close();
    try {
        LoadFile(path);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& error) {
        // Compared as a whole, unlike in the table above: the path, a colon and a space, then the
        // same message that Parse gives for this fault.
        EXPECT_EQ(std::string(error.what()), path.toStdString() + ": pluginId: expected a whole number");
    }
    // A file that does not exist is reported with the same exception type as a malformed one, so
    // callers need one handler for both.
    EXPECT_THROW(LoadFile(folder.File("missing.json")), FormatError);
}

} // namespace
