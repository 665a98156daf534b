/*
 * Checks the scrambled log: its key position, hex rows, cuts, elapsed time, renaming and failing
 * writes. Each LogTest opens a fresh log in its own folder and compares the text that
 * ReadDescrambledLog restores, while ReadRaw gives the bytes as stored. Text is often read while
 * the log is open, so the tests rely on each write reaching the file at once.
 */
#include "platform/tracing/Log.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace {

std::string ReadRaw(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Global, because FakeTick takes no argument through which a test could hand it a value.
uint32_t fakeTick = 0;
uint32_t FakeTick()
{
    return fakeTick;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(log_.Open(path_)); }
    std::string Text() { return ReadDescrambledLog(path_); }

    // The order of these members matters: path_ is built from folder_, and log_ is destroyed
    // first, before its folder.
    TempFolder folder_;
    std::string path_ = folder_.FileUtf8("test.log");
    Tracer::Log log_;
};

} // namespace

TEST(CryptorTest, ScramblingTwiceFromTheSamePositionRestoresTheBytes)
{
    std::vector<uint8_t> bytes = { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!' };
    const auto original = bytes;
    Tracer::Cryptor first;
    // Scrambled in two pieces but restored in one below, which works only if the key position
    // carries over between calls.
    first.Crypt(bytes.data(), bytes.data(), 3);
    first.Crypt(bytes.data() + 3, bytes.data() + 3, bytes.size() - 3);
    EXPECT_NE(bytes, original);
    EXPECT_EQ(first.Position(), 3u); // 13 bytes wrap once past the 10-byte key
    Tracer::Cryptor second;
    second.Crypt(bytes.data(), bytes.data(), bytes.size());
    EXPECT_EQ(bytes, original);
}

TEST_F(LogTest, HexRowShowsDigitsAndPrintableBytes)
{
    const uint8_t bytes[] = { 0x41, 0x00, 0xFF };
    log_.HexDump(1, bytes, sizeof bytes);
    // One blank of indent, then three characters a byte. The 13 missing bytes take 39 blanks in
    // the digits and 13 in the text, so columns line up; zero shows as a dot, 0xFF as itself.
    const std::string expected = std::string(" 41 00 FF ") + std::string(39, ' ') + "  A.\xFF" + std::string(13, ' ') + "\n";
    EXPECT_EQ(Text(), expected);
}

TEST_F(LogTest, RowsOfSixteenAndTooDeepIndentWritesNothing)
{
    std::vector<uint8_t> bytes(17, 0x20);
    log_.HexDump(381, bytes.data(), bytes.size());
    EXPECT_EQ(Text(), "");
    log_.HexDump(0, bytes.data(), bytes.size());
    // 17 bytes make one full row of 16 and a second row with the last byte.
    EXPECT_EQ(SplitLines(Text()).size(), 2u);
}

TEST_F(LogTest, EmptyPrintfWritesNothingAndPiecesAreCut)
{
    log_.Printf("%s", "");
    EXPECT_EQ(Text(), "");
    log_.Printf("%s", std::string(700, 'y').c_str());
    // One call writes at most 511 characters; the other 189 of the 700 are dropped.
    EXPECT_EQ(Text(), std::string(511, 'y'));
}

TEST_F(LogTest, ElapsedTimeIsTheDifferenceBetweenQueries)
{
    Tracer::SetTickSource(&FakeTick);
    fakeTick = 10000;
    EXPECT_EQ(log_.GetElapsedTime(), "10.00000"); // the first query counts from system start
    // Ticks are milliseconds: 11500 - 10000 = 1500, written as 1.50000.
    fakeTick = 11500;
    EXPECT_EQ(log_.GetElapsedTime(), "1.50000");
    Tracer::SetTickSource(nullptr);
}

TEST_F(LogTest, RenameRestartsScramblingAtTheFirstKeyByte)
{
    log_.Printf("abc");
    log_.Close();
    const std::string renamed = folder_.FileUtf8("renamed.log");
    ASSERT_TRUE(log_.Rename(renamed));
    ASSERT_TRUE(log_.Open(path_));
    // If the key went on after the three bytes of "abc", this text would not descramble from the
    // start of the new file.
    log_.Printf("next part");
    EXPECT_EQ(ReadDescrambledLog(renamed), "abc");
    EXPECT_EQ(Text(), "next part");
}

TEST_F(LogTest, ShortWriteDoesNotShiftTheKeyForTheRestOfTheFile)
{
    // The default action of this signal ends the process; ignored, the write past the limit comes
    // back short or fails instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // Only the soft limit is lowered, so the process may raise it again below.
    limited.rlim_cur = 15;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    log_.Printf("0123456789");
    log_.Printf("ABCDEFGHIJ"); // only five bytes reach the file
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
    // The file ends at 15 bytes, so the key must go on from there, at position 5 of 10. Counting
    // the 20 bytes requested would give position 0 and garble this text.
    log_.Printf("tail");
    log_.Close();
    EXPECT_EQ(ReadRaw(path_).size(), 19u);
    EXPECT_EQ(Text(), "0123456789ABCDEtail");
}

TEST(LogOpenTest, FileThatCannotBeOpenedLeavesTheLogClosedAndSilent)
{
    Tracer::Log log;
    EXPECT_FALSE(log.Open("/nonexistent-folder/x/test.log"));
    EXPECT_FALSE(log.IsOpen());
    // Writing to a closed log must do nothing, so callers needn't check whether opening worked.
    log.Printf("dropped");
    log.WriteLine(1, "dropped");
    EXPECT_EQ(log.Tell(), 0u);
}

TEST(TracerToString, WritesTheNumber)
{
    EXPECT_EQ(Tracer::ToString(-42), "-42");
}
