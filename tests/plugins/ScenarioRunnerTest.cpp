/*
 * Plays short step lists through the scenario runner against a recording host and compares the
 * calls that arrive. StepsOf and Play turn a JSON array into steps and run them, so a test
 * consists of little more than the array and the expected lines. Covered are the order of nested
 * steps, the node types given to grids and binaries, the content of binaries, and the ways a run
 * ends early. In those cases the open folders have to be closed and the later steps left out.
 */
#include "plugins/scenario/ScenarioRunner.h"
#include "model/ContentFeatures.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "pluginmanager/contract/Exception.h"
#include "plugins/scenario/ContentReader.h"
#include "plugins/scenario/ScenarioParser.h"
#include "tests/plugins/RecordingHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using Calls = std::vector<std::string>;

// The connect steps of a scenario around the given step list.
Scenario::Steps StepsOf(const std::string& steps)
{
    // The steps are put into the "connect" list of a minimal scenario, so the text has to be a
    // complete JSON array. A mistake in it shows as the parser's FormatError, before anything is
    // played.
    return Scenario::Parse(QByteArray::fromStdString(R"({ "pluginId": 1, "connect": )" + steps + "}")).connect;
}

void Play(RecordingHost& host, const std::string& steps)
{
    // No content type is given here, so nodes get a type only from their own "nodeType". Tests
    // about categories build the runner themselves.
    Scenario::ScenarioRunner(host).Run(StepsOf(steps));
}

TEST(ScenarioRunnerTest, PlaysTheTreeAndTheDisplayStepsInOrder)
{
    RecordingHost host;
    Play(host, R"([
        { "step": "enableCancel", "enabled": false },
        { "step": "folder", "name": "Root", "properties": [ { "name": "k", "value": "v" } ], "steps": [
            { "step": "folder", "name": "Inner", "steps": [
                { "step": "binary", "name": "a.bin", "size": 1000, "seed": 7 } ] },
            { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "rows": [ [1], [2] ] } ] },
        { "step": "progress", "value": 40, "text": "x", "topic": "y", "details": "z" },
        { "step": "totalProgress", "value": 90 },
        { "step": "message", "caption": "C", "text": "T", "wait": true },
        { "step": "freeSpace", "bytes": 123 } ])");
    // A folder is closed after the last of its steps, so the first "close" belongs to Inner and
    // the second, after the grid, to Root. The hash pins the generated bytes for size 1000 and
    // seed 7; changing the generator breaks it here and in the tests below.
    EXPECT_EQ(host.calls,
        (Calls { "cancel off", "open Root k=v", "open Inner",
            "binary a.bin 1000 1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070", "close", "grid G 1x2", "close",
            "progress 40 x/y/z", "total 90", "message C/T wait", "space 123" }));
}

// A node type reaches the host with the node it belongs to; a node without one leaves the host's type.
TEST(ScenarioRunnerTest, NodeTypesGoWithTheirNodes)
{
    RecordingHost host;
    Play(host, R"([
        { "step": "folder", "name": "F", "nodeType": 10, "steps": [
            { "step": "grid", "name": "G", "nodeType": 20, "columns": [ { "name": "c", "type": "int" } ], "rows": [] },
            { "step": "binary", "name": "b", "nodeType": 26, "size": 1000, "seed": 7 },
            { "step": "binary", "name": "p", "media": "gif" } ] } ])");
    // One open, one grid, two binaries and one close. Being an ASSERT, it protects the indexing
    // below.
    ASSERT_EQ(host.calls.size(), 5u);
    EXPECT_EQ(host.calls[0], "open F type 10");
    EXPECT_EQ(host.calls[1], "grid G 1x0 type 20");
    EXPECT_EQ(host.calls[2], "binary b type 26 1000 1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070");
    // The size and hash of the built-in GIF are left open, so only the start of the line is
    // compared. A search for "type" is enough afterwards, because digits and a hexadecimal hash
    // cannot contain that word.
    EXPECT_EQ(host.calls[3].rfind("binary p ", 0), 0u);
    EXPECT_EQ(host.calls[3].find("type"), std::string::npos) << host.calls[3];
}

// The node type a call to the host carries, none when it carries none.
std::optional<uint32_t> TypeOfCall(const Calls& calls, const std::string& prefix)
{
    for (const std::string& call : calls) {
        // rfind with position 0 can match only at the start, so this skips the calls that do not
        // begin with the prefix.
        if (call.rfind(prefix, 0) != 0)
            continue;
        const size_t type = call.find(" type ");
        if (type == std::string::npos)
            return std::nullopt;
        // Skips the six characters of " type "; stoul then stops at the first character that is
        // not a digit. "binary b type 26 1000 ..." gives 26.
        return static_cast<uint32_t>(std::stoul(call.substr(type + 6)));
    }
    // A call that was never made fails the test here. Otherwise it would look the same as a call
    // without a type.
    ADD_FAILURE() << "no call " << prefix;
    return std::nullopt;
}

// A grid or a binary without a node type takes one that the host shows under its feature's category, the host's own
// reading of node types being the judge; content types that name no one category leave the host's types. A recovered
// file lies in a folder of its own name, by which the program captions it. A node type of the step's own wins.
TEST(ScenarioRunnerTest, NodesWithoutATypeLandInTheirFeaturesCategory)
{
    // The first two nodes leave their type to the runner, while Own names type 4 itself. It is
    // also the last node in the folder, which the check at the end of the loop relies on.
    const std::string steps = R"([ { "step": "folder", "name": "F", "steps": [
        { "step": "grid", "name": "G", "columns": [ { "name": "c", "type": "int" } ], "rows": [] },
        { "step": "binary", "name": "b.bin", "size": 1000, "seed": 7 },
        { "step": "grid", "name": "Own", "nodeType": 4, "columns": [ { "name": "c", "type": "int" } ], "rows": [] } ] } ])";
    // Pictures and multimedia are typed by the host's detection; several bits, none or -1 name no one category.
    std::vector<int32_t> contentTypes { 16, 32, 3, 0, -1 };
    // Adds the contract's own table, so a category added there is tested without a change here.
    for (const PluginManager::ContentCategory& category : PluginManager::ContentCategories)
        contentTypes.push_back(category.contentType);
    for (const int32_t contentType : contentTypes) {
        SCOPED_TRACE("content type " + std::to_string(contentType));
        RecordingHost host;
        Scenario::ScenarioRunner(host, contentType).Run(StepsOf(steps));
        // Null when the content type names no single category, which is why the two expectations
        // below test the pointer before they look into it.
        const PluginManager::ContentCategory* category = PluginManager::ContentCategoryOf(contentType);
        const std::optional<uint32_t> grid = TypeOfCall(host.calls, "grid G ");
        const std::optional<uint32_t> binary = TypeOfCall(host.calls, "binary b.bin");
        // A category may have types for grids, for files, for both or for neither, so the two
        // nodes are judged separately.
        EXPECT_EQ(grid.has_value(), category && category->gridTypeCount > 0);
        EXPECT_EQ(binary.has_value(), category && category->fileType != PluginManager::NodeTypeNone);
        if (grid) {
            // Translates the chosen node type back into a category flag by the program's own rule,
            // so the test does not repeat the table the runner chose from.
            EXPECT_EQ(Model::ContentFeatures::FlagOfIcon(*grid), static_cast<uint32_t>(contentType));
        }
        if (binary) {
            EXPECT_EQ(Model::ContentFeatures::FlagOfIcon(*binary), static_cast<uint32_t>(contentType));
        }
        // An empty optional compares unequal to a value, so a binary without a type counts as
        // having no folder of its own.
        const bool ownFolder = binary == static_cast<uint32_t>(PluginManager::NodeTypeRecoveredFile);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "open b.bin"), ownFolder ? 1 : 0);
        ASSERT_GE(host.calls.size(), 2u);
        // The last call is the "close" of folder F, so the grid that ends the folder is the one
        // before it. Its type stays 4 whatever the content type of the run.
        EXPECT_EQ(host.calls[host.calls.size() - 2], "grid Own 1x0 type 4");
    }

    const auto binaryLine = [](const std::string& type) {
        return "binary b.bin" + type + " 1000 1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070";
    };
    // A binary that names the recovered type itself is held by its own folder too.
    RecordingHost host;
    // Here type 20 comes from the step and not from the category, and the folder named after the
    // binary has to be opened and closed all the same.
    Scenario::ScenarioRunner(host, 8).Run(
        StepsOf(R"([ { "step": "binary", "name": "b.bin", "nodeType": 20, "size": 1000, "seed": 7 } ])"));
    EXPECT_EQ(host.calls, (Calls { "open b.bin", binaryLine(" type 20"), "close" }));
}

// A counted binary step writes that many binaries, each numbered in its name and with the next seed; a recovered
// one each in its own folder. Without a count the name stays as written.
TEST(ScenarioRunnerTest, ACountedBinaryStepWritesNumberedBinariesWithTheNextSeeds)
{
    // Builds the expected line with the same ContentReader that generates the content. Such a line
    // proves which size and seed were used, not that the bytes are right; the written-out hashes
    // below do that.
    const auto patternLine = [](const std::string& name, uint64_t size, uint32_t seed) {
        Scenario::Content content;
        content.size = size;
        content.seed = seed;
        Scenario::ContentReader reader(content);
        return "binary " + name + " " + std::to_string(size) + " " + Sha256Of(reader, 4096);
    };
    RecordingHost host;
    // Numbers start at 1 and seeds at the written one: three binaries from seed 6 use 6, 7 and 8,
    // so the second has the known hash of seed 7. A count of 0 writes nothing. The last step has
    // no count and keeps the characters {n} in its name.
    Play(host, R"([
        { "step": "binary", "name": "IMG_{n}.bin", "size": 1000, "seed": 6, "count": 3 },
        { "step": "binary", "name": "none{n}", "size": 1, "count": 0 },
        { "step": "binary", "name": "rec{n}", "nodeType": 20, "size": 13, "seed": 1, "count": 2 },
        { "step": "binary", "name": "plain{n}", "size": 13, "seed": 1 } ])");
    // "rec2 type 20" is passed as a name only because the type follows the name in the host's
    // line. The first recovered binary and the plain one share a hash, as both have 13 bytes and
    // seed 1.
    EXPECT_EQ(host.calls,
        (Calls { patternLine("IMG_1.bin", 1000, 6),
            "binary IMG_2.bin 1000 1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070",
            patternLine("IMG_3.bin", 1000, 8), "open rec1",
            "binary rec1 type 20 13 a52f6e92483377afb447678f29cecf3d85980cb3af28d5311ceb9014bff18199", "close", "open rec2",
            patternLine("rec2 type 20", 13, 2), "close",
            "binary plain{n} 13 a52f6e92483377afb447678f29cecf3d85980cb3af28d5311ceb9014bff18199" }));
}

// File content is the file's bytes as they are when the step is played, also beyond one write piece; a file
// that cannot be read fails the step and closes the open folders.
TEST(ScenarioRunnerTest, FileContentIsTheBytesOfTheFile)
{
    TempFolder folder;
    // 204803 bytes are 50 pieces of the 4096 the host reads at a time, plus 3, so the last read is
    // a short one.
    QByteArray bytes(200 * 1024 + 3, 'x');
    // A zero byte in the middle would cut the content short if it were handled as a C string on
    // the way.
    bytes[70000] = '\0';
    QFile file(folder.File("data.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Put into the JSON text as it is, without escaping, so the path must not contain quotes or
    // backslashes.
    const std::string path = folder.FileUtf8("data.bin");

    RecordingHost host;
    Play(host, R"([ { "step": "binary", "name": "d", "file": ")" + path + R"(" } ])");
    // Computed from the bytes in memory and not from the file, so it does not depend on the
    // reading that is being tested.
    const std::string sha = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    EXPECT_EQ(host.calls, (Calls { "binary d " + std::to_string(bytes.size()) + " " + sha }));

    RecordingHost failing;
    EXPECT_THROW(Play(failing,
                     R"([ { "step": "folder", "name": "A", "steps": [
        { "step": "binary", "name": "m", "file": ")"
                         + folder.FileUtf8("missing.bin") + R"(" } ] } ])"),
        std::runtime_error);
    // No line for the binary: the recording host adds it only after reading the content to its
    // end, and the missing file fails before that. The folder is closed on the way out.
    EXPECT_EQ(failing.calls, (Calls { "open A", "close" }));
}

TEST(ScenarioRunnerTest, AFailureClosesTheOpenFoldersAndStopsTheList)
{
    RecordingHost host;
    EXPECT_THROW(Play(host, R"([ { "step": "folder", "name": "A", "steps": [ { "step": "folder", "name": "B", "steps": [
        { "step": "fail", "failure": { "kind": "brokenConnection" } } ] } ] }, { "step": "totalProgress", "value": 1 } ])"),
        PluginManager::BrokenConnect);
    // Both folders are closed while the exception passes through them, the inner one first, and
    // the totalProgress after them is never played.
    EXPECT_EQ(host.calls, (Calls { "open A", "open B", "close", "close" }));
}

// Each failure kind reaches the host as the exception its handlers tell apart.
TEST(ScenarioRunnerTest, EveryFailureKindThrowsItsException)
{
    // Plays one fail step and puts the type and the content of the exception into a text, so the
    // expectations below fit on one line each.
    auto failureOf = [](const std::string& failure) -> std::string {
        RecordingHost host;
        try {
            Play(host, R"([ { "step": "fail", "failure": )" + failure + " } ]");
        } catch (const PluginManager::BrokenConnect& e) {
            return "broken " + std::to_string(e.GetStatus().code) + " " + Narrow(e.GetError());
        } catch (const PluginManager::AbortException& e) {
            return "abort " + std::to_string(e.GetStatus().code);
        } catch (const PluginManager::IOException& e) {
            return "io " + e.GetMessage() + " " + std::to_string(e.GetStatus().code);
        } catch (const PluginManager::Exception& e) {
            return "exception " + std::to_string(e.GetStatus().code) + " " + Narrow(e.GetError()) + "/" + Narrow(e.GetAction())
                + "/" + Narrow(e.GetAdvice());
        } catch (const std::runtime_error& e) {
            return std::string("runtime ") + e.what();
        } catch (...) {
            // Reached by what none of the handlers above takes, which is the point of the kind
            // "foreign".
            return "foreign";
        }
        // Returned when the step does not throw at all, so a failure that is ignored shows up as a
        // wrong text.
        return "nothing";
    };
    // The scenario gives only the kind; the code 3 and the error name come from the exception
    // itself.
    EXPECT_EQ(failureOf(R"({ "kind": "brokenConnection" })"), "broken 3 Plugin.Error.ConnectionBroken");
    EXPECT_EQ(failureOf(R"({ "kind": "abort" })"), "abort 1");
    EXPECT_EQ(failureOf(R"({ "kind": "io", "message": "full" })"), "io full 3");
    EXPECT_EQ(failureOf(R"({ "kind": "runtimeError", "message": "bad" })"), "runtime bad");
    EXPECT_EQ(failureOf(R"({ "kind": "foreign" })"), "foreign");
    // The codes 0 to 3 have to arrive unchanged, together with the three texts. That includes 0
    // and 1, although 1 is also the code of an abort.
    for (int code : { 0, 1, 2, 3 })
        EXPECT_EQ(failureOf(R"({ "kind": "exception", "code": )" + std::to_string(code)
                      + R"(, "error": "E", "action": "A", "advice": "V" })"),
            "exception " + std::to_string(code) + " E/A/V");
}

TEST(ScenarioRunnerTest, QuestionsCountTriesDownAndFailAfterTheLastWrongAnswer)
{
    {
        RecordingHost host;
        // The number given to the host counts the current try too: the wrong answer is asked for
        // with 3, the right one with 2, and then the step ends.
        host.pins = { u"1111", u"1234" };
        Play(host, R"([ { "step": "pin", "tries": 3, "expect": "1234" } ])");
        EXPECT_EQ(host.calls, (Calls { "pin 3", "pin 2" }));
    }
    {
        RecordingHost host;
        host.pins = { u"1", u"2" };
        // Caught by hand because the code and the error name matter as well. Both are the defaults
        // for a step without "onWrong".
        try {
            Play(host, R"([ { "step": "pin", "tries": 2, "expect": "1234" } ])");
            ADD_FAILURE() << "a wrong PIN was accepted";
        } catch (const PluginManager::Exception& e) {
            EXPECT_EQ(e.GetStatus().code, 3);
            EXPECT_EQ(e.GetError(), u"Plugin.Error.UnexpectedAnswer");
        }
        EXPECT_EQ(host.calls, (Calls { "pin 2", "pin 1" }));
    }
    {
        RecordingHost host;
        // An answer is written as PIN, then PUK. The first has the wrong PUK and the second the
        // wrong PIN, so both have to be right; the third is accepted on the last of the three
        // default tries.
        host.puks = { { u"0000", u"1" }, { u"9999", u"87654321" }, { u"0000", u"87654321" } };
        Play(host, R"([ { "step": "puk", "expectPuk": "87654321", "expectPin": "0000" } ])");
        EXPECT_EQ(host.calls, (Calls { "puk 3", "puk 2", "puk 1" }));
    }
    {
        RecordingHost host;
        host.passwords = { u"guess" };
        // A password is asked for once, without a count of tries, so a single wrong answer already
        // raises the failure given in "onWrong".
        EXPECT_THROW(Play(host, R"([ { "step": "password", "info": "I", "length": 8, "expect": "secret",
            "onWrong": { "kind": "brokenConnection" } } ])"),
            PluginManager::BrokenConnect);
        EXPECT_EQ(host.calls, (Calls { "password I 8" }));
    }
    {
        // Without an expectation any answer does.
        RecordingHost host;
        host.passwords = { u"anything" };
        Play(host, R"([ { "step": "password" } ])");
        // Two spaces, because the info text between them is empty by default; 32 is the default
        // length.
        EXPECT_EQ(host.calls, (Calls { "password  32" }));
    }
}

TEST(ScenarioRunnerTest, ACancelledQuestionAbortsAtOnce)
{
    // The host's queues are empty, so it answers each question with false, which the runner has to
    // treat as a cancel and not as a wrong answer.
    for (const char* step : { R"({ "step": "pin" })", R"({ "step": "puk" })", R"({ "step": "password" })" }) {
        RecordingHost host;
        EXPECT_THROW(
            Play(host, std::string("[") + step + R"(, { "step": "totalProgress", "value": 1 } ])"), PluginManager::AbortException)
            << step;
        // Just the question itself: neither another try, though pin and puk allow several, nor the
        // step after it.
        EXPECT_EQ(host.calls.size(), 1u) << step;
    }
}

TEST(ScenarioRunnerTest, AbortPointsAndDelaysStopWhenTheExaminerAsks)
{
    RecordingHost host;
    // With abortAfterChecks still at -1 no check throws, so the abort point is passed and the
    // short delay runs to its end. These checks are not counted either.
    Play(host, R"([ { "step": "abortPoint" }, { "step": "delay", "ms": 15 } ])");

    // With 0 the very first check throws.
    host.abortAfterChecks = 0;
    EXPECT_THROW(Play(host, R"([ { "step": "abortPoint" } ])"), PluginManager::AbortException);

    // The check that threw above was counted, so the counter has to go back to 0 before the next
    // limit is set.
    host.checks = 0;
    // Lets two checks pass and throws at the third. The delay therefore has to check repeatedly
    // while it waits, not just once at its start.
    host.abortAfterChecks = 2;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(Play(host, R"([ { "step": "delay", "ms": 60000 } ])"), PluginManager::AbortException);
    // Far below the 60 seconds asked for, so the wait was really cut short, yet wide enough for a
    // slow machine.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(ScenarioRunnerTest, TheHostsOwnFailureEndsTheList)
{
    RecordingHost host;
    // Makes CheckFreeSpace throw after it has logged its call. The exception comes from the host
    // and not from a fail step, and the runner has to let it through unchanged and skip the
    // remaining step.
    host.enoughSpace = false;
    EXPECT_THROW(Play(host, R"([ { "step": "freeSpace", "bytes": 5 }, { "step": "totalProgress", "value": 1 } ])"),
        PluginManager::IOException);
    EXPECT_EQ(host.calls, (Calls { "space 5" }));
}

} // namespace
