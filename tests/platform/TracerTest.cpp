/*
 * Drives the Tracer's entry points and reads the written files back to check scopes, levels,
 * cutting, rotation, dumps, the header, keys and the use of one folder by two users. The open log,
 * its level and its key provider are shared by the whole process, so the fixture opens a text log
 * under a name of its own before each test and closes and removes it afterwards. Tests without the
 * fixture open and close the log themselves or run with none open. Lines are mostly compared
 * without their elapsed time, which changes from run to run.
 */
#include "platform/tracing/Tracer.h"
#include "platform/tracing/ScramblerKeySetting.h"
#include "platform/tracing/Tracing.h"
#include "tests/support/LogReader.h"
#include "tests/support/PlainUser.h"
#include "tests/support/Privileges.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Opens the file for reading, so one that may not be read counts as missing.
bool FileExists(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

class TracerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(5); }

    void TearDown() override
    {
        // Closes both kinds of log, since a test may have opened the dump log on top of the text
        // log from SetUp.
        Tracer::Uninitialize(Tracer::TextLog | Tracer::DumpLog);
        Tracer::SetScramblerKeyProvider(nullptr);
        for (const auto& suffix : { ".log", "_part1.log", "_part2.log", ".dump" })
            std::remove(Tracer::GetLogFilePath(name_ + suffix).c_str());
    }

    // SetUp has already called this once; a further call from a test keeps the open text log and
    // can add another kind.
    void Start(int level, int flags = Tracer::TextLog) { Tracer::Initialize(name_.c_str(), level, flags); }

    std::string PathOf(const char* suffix) const { return Tracer::GetLogFilePath(name_ + suffix); }

    // Reads the file while the log is still open, so a line must have reached the file by the time
    // its print call returns. The blank after the elapsed time stays, which is why expected lines
    // begin with one.
    std::vector<std::string> Lines(const char* suffix = ".log") const
    {
        std::vector<std::string> lines;
        for (const auto& line : SplitLines(ReadDescrambledLog(PathOf(suffix))))
            lines.push_back(WithoutElapsedTime(line));
        return lines;
    }

    // Set while the fixture is constructed, before SetUp needs it to open the log.
    std::string name_ = UniqueName("TracerTest");
};

void InnerTraced()
{
    TRACE_METHOD("Outer::Inner");
    Tracer::PrintLevel3("inside %d", 7);
}

void OuterTraced()
{
    TRACE_METHOD("Outer::Run");
    InnerTraced();
}

void ThrowingTraced()
{
    TRACE_METHOD("Failing::Run");
    throw std::logic_error("boom");
}

void CatchingTraced()
{
    // The exception is caught before the scope closes, so the scope must end like one without any
    // exception.
    TRACE_METHOD("Catching::Run");
    try {
        throw std::runtime_error("handled");
    } catch (const std::runtime_error&) {
    }
}

} // namespace

TEST_F(TracerTest, NestedScopesIndentByTwoBlanksPerOpenScope)
{
    OuterTraced();
    // Every line has one leading blank and two more per open scope: 1 for the outer scope's own
    // lines, 3 for the inner one's, and 5 for the text inside both.
    const std::vector<std::string> expected = {
        " Outer::Run [BEGIN]",
        "   Outer::Inner [BEGIN]",
        "     inside 7",
        "   Outer::Inner [END]",
        " Outer::Run [END]",
    };
    EXPECT_EQ(Lines(), expected);
    // Back at the starting value, so closed scopes do not shift later lines.
    EXPECT_EQ(Tracer::GetIndentation(), 1);
}

TEST_F(TracerTest, ExceptionLeavingScopeIsReportedAndPassesOnUnchanged)
{
    EXPECT_THROW(
        {
            TRACE_METHOD("Caller::Run");
            ThrowingTraced();
        },
        std::logic_error);
    CatchingTraced();
    // One exception is reported by each scope it leaves, innermost first, between that scope's
    // BEGIN and END and at the same indentation. Catching::Run shows no error line.
    const std::vector<std::string> expected = {
        " Caller::Run [BEGIN]",
        "   Failing::Run [BEGIN]",
        "   [ERROR]: DETECT EXCEPTION IN [Failing::Run]",
        "   Failing::Run [END]",
        " [ERROR]: DETECT EXCEPTION IN [Caller::Run]",
        " Caller::Run [END]",
        " Catching::Run [BEGIN]",
        " Catching::Run [END]",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TracerTest, LevelFilterPassesLinesUpToTheLevelAndErrorsAlways)
{
    // A line passes when its level is not above the current one, so level 2 passes at 2 and level
    // 3 does not. Errors pass even at 0, and the Sync forms follow the same rule.
    Tracer::SetLevel(2);
    Tracer::PrintLevel3("dropped at two");
    Tracer::PrintLevel(2, "kept at two");
    Tracer::SetLevel(3);
    Tracer::PrintLevel3("kept at three");
    Tracer::PrintLevel3Sync("kept sync");
    Tracer::SetLevel(0);
    Tracer::PrintLevel1("dropped at zero");
    Tracer::PrintError("error at zero");
    Tracer::PrintErrorSync("sync error at zero");
    const std::vector<std::string> expected
        = { " kept at two", " kept at three", " kept sync", " error at zero", " sync error at zero" };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TracerTest, LongMessageIsCutTo511Bytes)
{
    const std::string message(600, 'x');
    Tracer::PrintLevel1("%s", message.c_str());
    Tracer::PrintLevel1("after");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // 89 of the 600 characters are dropped. The blank in front is not part of the 511 bytes.
    EXPECT_EQ(lines[0], " " + std::string(511, 'x'));
    // The cut message still gets its line end, so the next one begins on a line of its own.
    EXPECT_EQ(lines[1], " after");
}

TEST_F(TracerTest, ConcurrentLinesNeverMix)
{
    constexpr int threadCount = 8;
    constexpr int lineCount = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < lineCount; ++i) {
                // Mixes the plain and the Sync form within each thread, since the two must not
                // tear each other's lines or change places.
                if (i % 2)
                    Tracer::PrintLevel4("thread %d line %d with some payload to widen the window", t, i);
                else
                    Tracer::PrintLevel4Sync("thread %d line %d with some payload to widen the window", t, i);
            }
        });
    for (auto& thread : threads)
        thread.join();

    const std::regex pattern(R"(^\d+\.\d{5} thread (\d) line (\d+) with some payload to widen the window$)");
    // The number each thread's next line must have. Lines of different threads may interleave in
    // any way, but each thread's own have to come as 0, 1, 2 and so on.
    std::vector<int> nextLine(threadCount, 0);
    const auto lines = SplitLines(ReadDescrambledLog(PathOf(".log")));
    // 8 threads with 300 lines each make 2400, so a lost line shows up here even if the rest are
    // whole.
    ASSERT_EQ(lines.size(), static_cast<size_t>(threadCount * lineCount));
    for (const auto& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
        const int thread = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), nextLine[thread]++);
    }
}

TEST_F(TracerTest, LinesAndDumpBlocksRotatePastTheLimitAlternatingParts)
{
    constexpr int64_t limit = 300;
    // Takes effect on the log that is already open.
    Tracer::SetRotationLimit(limit);
    std::vector<std::string> written;
    for (int i = 0; i < 20; ++i) {
        Tracer::PrintLevel1("trace line %d", i);
        written.push_back(" trace line " + std::to_string(i));
    }
    // Trace lines alone rotate the log: the line that crossed the limit ends the first part, the next line
    // begins the second, and no line is lost between them.
    ASSERT_TRUE(FileExists(PathOf("_part1.log")));
    // The first rotation leaves no file under the plain name; its lines are found in the first
    // part.
    EXPECT_FALSE(FileExists(PathOf(".log")));
    const qint64 firstSize = QFileInfo(QString::fromStdString(PathOf("_part1.log"))).size();
    EXPECT_GT(firstSize, limit);
    // The log switches only after the line that crosses the limit. A line here takes some 22
    // bytes, so the excess stays under 32.
    EXPECT_LT(firstSize, limit + 32);
    std::vector<std::string> both = Lines("_part1.log");
    const auto second = Lines("_part2.log");
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(both, written);

    // A dump block that carries the second part past the limit switches back to the first, which starts afresh.
    const std::vector<uint8_t> bytes(200, 0x41);
    // 200 bytes make 13 rows of up to 16, which is well over the 300 byte limit. The whole block
    // still stays in the second part, and only the next line goes to the first.
    Tracer::DumpBlock(0, bytes.data(), bytes.size());
    Tracer::PrintLevel1("part one again");
    EXPECT_EQ(Lines("_part2.log").front(), second.front());
    // The index just past the old trace lines: the block was appended, and its head has no leading
    // blank because the indentation passed was 0.
    EXPECT_EQ(Lines("_part2.log")[second.size()], "DUMP[200]");
    const auto again = Lines("_part1.log");
    // A single line shows that the first part was emptied when it was taken up again, so its older
    // lines are gone.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front(), " part one again");
}

TEST_F(TracerTest, DumpBlockWritesHeadAndIndentedHexRows)
{
    const uint8_t bytes[] = { 0x41, 0x00, 0xFF };
    Tracer::DumpBlock(2, bytes, sizeof bytes);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  DUMP[3]");
    // The rows stand 10 blanks deeper than the head, so 2 becomes 12. Three bytes take three cells
    // of 3 characters, which makes the 9.
    EXPECT_EQ(lines[1].substr(0, 12 + 9), std::string(12, ' ') + "41 00 FF ");
    // Neither call may write: the first has no bytes, and the second asks for level 6 while the
    // log is at 5.
    Tracer::DumpBlockIfLevel(2, std::string(), 1);
    Tracer::DumpBlockIfLevel(2, std::string("x"), 6);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(TracerTest, SecondInitializeKeepsTheFileAndChangesTheLevel)
{
    Tracer::PrintLevel5("before");
    // The same name again while the log is open: the file is not emptied, so "before" survives,
    // but the level drops from 5 to 2.
    Tracer::Initialize(name_.c_str(), 2, Tracer::TextLog);
    EXPECT_EQ(Tracer::GetLevel(), 2);
    Tracer::PrintLevel5("dropped");
    Tracer::PrintLevel2("after");
    const std::vector<std::string> expected = { " before", " after" };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TracerTest, HeaderIsWrittenOnce)
{
    const int version[4] = { 1, 2, 3, 4 };
    Tracer::WriteHeader("caller", 5, 6, u"/opt/plugins/\u00e9", version);
    Tracer::WriteHeader("caller", 5, 6, u"/opt/plugins", version);
    const auto lines = Lines();
    // All seven lines come from the first call; the second adds none, even though its path
    // differs.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], " caller");
    EXPECT_EQ(lines[1], " Plugin version:\t5.6.0.0");
    EXPECT_EQ(lines[5], " Quenfel Pro GUI version: 1.2.3.4");
    // The UTF-16 path is written as UTF-8, so U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(lines[6], " Plugin path: /opt/plugins/\xc3\xa9");
}

TEST_F(TracerTest, DumpExchangesNeedTheDumpLogAndBytes)
{
    // Only the text log is open here, so the request is dropped and no dump file is created.
    Tracer::DumpRequest(std::vector<uint8_t> { 1, 2 });
    EXPECT_FALSE(FileExists(PathOf(".dump")));
    Start(5, Tracer::DumpLog);
    Tracer::DumpRequest(std::vector<uint8_t> {});
    Tracer::DumpAnswer(std::string("OK"));
    const auto lines = SplitLines(ReadDescrambledLog(PathOf(".dump")));
    // One exchange: the head, a blank line, one hex row and a closing blank line. The empty
    // request left nothing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Answer: ", 0), 0u) << lines[0];
    // Two filled cells, 14 blank cells of three characters, two blanks, and the character column
    // filled up to 16.
    EXPECT_EQ(lines[2], " 4F 4B " + std::string(14 * 3, ' ') + "  OK" + std::string(14, ' '));
}

namespace {

// The files of the folder that this process holds open.
std::vector<std::string> OpenFilesIn(const std::string& folder)
{
    std::vector<std::string> open;
    // Each entry is a link to what a descriptor refers to. QDir::System also lists links that lead
    // to no regular file, such as pipes and sockets.
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (descriptors.hasNext()) {
        const std::string target = QFile::encodeName(QFileInfo(descriptors.next()).symLinkTarget()).toStdString();
        // A prefix test: rfind from position 0 can only match at the start.
        if (target.rfind(folder, 0) == 0)
            open.push_back(target);
    }
    return open;
}

} // namespace

TEST(TracerWithoutLog, EntriesWriteNothingAndDoNotFail)
{
    // Other test processes write their own logs into the same folder meanwhile.
    const std::string folder = Tracer::GetLogFilePath("");
    // One second earlier, so that a coarse file time does not make a log written by this test look
    // older than it.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    // Unique to this run, so finding it in any log means that this test's calls wrote it.
    const std::string marker = UniqueName("NobodyListens");
    Tracer::PrintError("%s", marker.c_str());
    Tracer::DumpBlock(0, reinterpret_cast<const uint8_t*>(marker.data()), marker.size());
    {
        TRACE_METHOD(marker.c_str());
    }

    // Looks only at this process's descriptors, so logs held open by other processes do not count.
    EXPECT_TRUE(OpenFilesIn(folder).empty());
    // A log opened without a name would be named by its suffix alone.
    EXPECT_FALSE(FileExists(Tracer::GetLogFilePath(".log")));
    EXPECT_FALSE(FileExists(Tracer::GetLogFilePath(".dump")));
    QDirIterator logs(QString::fromStdString(folder), QDir::Files);
    while (logs.hasNext()) {
        const QFileInfo log(logs.next());
        // A file last changed before the test began cannot hold the marker, so it need not be
        // read.
        if (log.lastModified() < started)
            continue;
        EXPECT_EQ(ReadDescrambledLog(QFile::encodeName(log.filePath()).toStdString()).find(marker), std::string::npos)
            << log.filePath().toStdString();
    }
}

namespace {

QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A missing file gives a text that differs from both expected contents and from an empty file,
    // so a failure shows which of these happened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// A portable copy whose log folder both its users may write: the second user's log neither empties the first's nor
// removes its older part, and goes to the second user's own folders.
TEST(TracerTwoUsers, EachUserOfOneLogFolderKeepsTheirOwnLog)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "a second user needs root";
    const std::string name = UniqueName("TracerTwoUsers");
    const std::string firstLog = Tracer::GetLogFilePath(name + ".log");
    const std::string firstPart = Tracer::GetLogFilePath(name + "_part1.log");
    const std::string folder = firstLog.substr(0, firstLog.rfind('/'));
    // Keeps the folder's mode, which is put back once the child has ended.
    struct stat shared { };
    ASSERT_EQ(::stat(folder.c_str(), &shared), 0);
    const QByteArray lines("the first user's lines");
    const QByteArray olderLines("the first user's older lines");
    // Written as plain bytes and not through the Tracer: all that matters is that they stay the
    // same.
    for (const auto& [path, bytes] : { std::pair { firstLog, lines }, std::pair { firstPart, olderLines } }) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const PlainUser second;
    ASSERT_FALSE(second.Home().isEmpty());
    // Only the child, running as the second user, can work out where that user's log goes, so it
    // sends the path back through this pipe.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // Done before the fork, so the second user really could write here. The first user's files
    // must then survive by the Tracer's choice of folder, not by a refusal of the system.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const pid_t child = ::fork();
    // Each path through the child ends in _exit, so it never returns into the test framework or
    // runs the destructors of objects the parent still uses. Exit code 3 means the change of user
    // failed, 4 that the path was not sent whole.
    if (child == 0) {
        ::close(report[0]);
        // Has to come before the log is opened, because the folder chosen depends on the user.
        if (!second.BecomeInThisProcess())
            ::_exit(3);
        Tracer::Initialize(name.c_str(), 5, Tracer::TextLog);
        Tracer::PrintError("the second user's line");
        Tracer::Uninitialize(Tracer::TextLog);
        const std::string own = Tracer::GetLogFilePath(name + ".log");
        ::_exit(::write(report[1], own.data(), own.size()) == static_cast<ssize_t>(own.size()) ? 0 : 4);
    }
    ::close(report[1]);
    std::string own;
    char buffer[256];
    // Reads until every write end is closed. The parent therefore closes its own copy first, or
    // this loop would never see the end.
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        own.append(buffer, static_cast<size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.c_str(), shared.st_mode & 07777);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(FileBytes(firstLog), lines);
    EXPECT_EQ(FileBytes(firstPart), olderLines);
    // The slash keeps a folder whose name merely begins like the home folder from matching.
    EXPECT_EQ(own.rfind(second.Home().toStdString() + "/", 0), 0u) << own;
    const std::vector<std::string> messages = ReadLogMessages(own);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "the second user's line"), messages.end());
    std::remove(firstLog.c_str());
    std::remove(firstPart.c_str());
}

TEST(TracerKeySetting, KeyComesFromSettingsAndToolsNeedIt)
{
    const std::string name = UniqueName("TracerKey");
    QSettings().setValue(Tracer::ScramblerKeySettingName, "00112233445566778899");
    // In place before the log is opened, so its lines are written with this key. After closing,
    // the provider and the setting are both removed, as they would otherwise reach later logs of
    // the process.
    Tracer::SetScramblerKeyProvider(&Tracer::ScramblerKeyFromSettings);
    Tracer::Initialize(name.c_str(), 5, Tracer::TextLog);
    Tracer::PrintLevel1("keyed line");
    Tracer::Uninitialize(Tracer::TextLog);
    Tracer::SetScramblerKeyProvider(nullptr);
    QSettings().remove(Tracer::ScramblerKeySettingName);

    const std::string path = Tracer::GetLogFilePath(name + ".log");
    const auto key = Tracer::ParseScramblerKey("00112233445566778899");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(WithoutElapsedTime(SplitLines(ReadDescrambledLog(path, *key)).at(0)), " keyed line");
    // Read without the key, the line must not appear; otherwise the setting would have had no
    // effect.
    EXPECT_EQ(ReadDescrambledLog(path).find("keyed line"), std::string::npos);
    std::remove(path.c_str());
}

TEST(TracerKeySetting, MalformedKeysAreRefused)
{
    // A key is exactly 20 hexadecimal digits. These are empty, too short, of the right length but
    // starting with two other letters, and one digit too long.
    for (const char* text : { "", "0011", "zz112233445566778899", "001122334455667788990" })
        EXPECT_FALSE(Tracer::ParseScramblerKey(text).has_value()) << text;
}
