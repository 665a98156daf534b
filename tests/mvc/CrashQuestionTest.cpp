/*
 * Runs crash-test-program as a child process, with the crash helper's answers scripted on its
 * command line, and checks what was asked, written and logged and which signal ended the child.
 * Crash() builds the arguments, RunChild() forks and waits, and then the helper's record and the
 * program's log are read back into a CrashRun for the test to check. The record file and the dumps
 * folder lie in the fixture's temporary folder. Tests whose answers lead to writing a dump first
 * skip where tracing is not permitted.
 */
#include "mvc/crash/CrashHelperCommandLine.h"
#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/ModuleFolder.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace CommandLine = VKRNamespace::CrashHelperCommandLine;

using Dialog = QMap<QString, QString>;

// Long enough for gcore on a sanitized process on a slow machine; only a hang reaches it.
constexpr int kChildDeadlineMs = 180000;

std::vector<std::string> ChildEnvironment()
{
    // The sanitizers' handlers would take the fatal signals before the crash question.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The sanitizer lets a later option override an earlier one, so these go after whatever the
    // caller has set.
    std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "")
        + ":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0";
    std::vector<std::string> environment = { asanOptions };
    // The inherited ASAN_OPTIONS is left out, or the child would get the variable twice; 13 is the
    // length of the compared prefix.
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0)
            environment.push_back(*variable);
    return environment;
}

// The result points into the strings themselves, so texts must outlive it and stay unchanged until
// execve has read it. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct ChildEnd {
    pid_t processId = 0;
    // As waitpid gives it: read it with WIFSIGNALED and its like, not as an exit code.
    int status = 0;
};

// Runs the program in a process group of its own, without kernel core files, until it ends.
ChildEnd RunChild(std::vector<std::string> arguments)
{
    // Everything that allocates is made before the fork, so that the child needs no heap between
    // fork and execve.
    auto environment = ChildEnvironment();
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);
    const pid_t child = ::fork();
    // The group takes the child's id, which lets the kill of -child below reach processes the
    // child has started too. If execve fails, the child exits with 127, which DiedOf() accepts for
    // no signal.
    if (child == 0) {
        ::setpgid(0, 0);
        const rlimit noCore = { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    EXPECT_GT(child, 0);
    // A process descriptor becomes readable when the process ends. This gives the wait a deadline,
    // which a blocking waitpid lacks, and leaves the status to be collected below.
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended = { childFd, POLLIN, 0 };
    const int ready = ::poll(&ended, 1, kChildDeadlineMs);
    ::close(childFd);
    // Killing the group also makes the waitpid below return; the run then reports SIGKILL as its
    // end.
    if (ready != 1) {
        ADD_FAILURE() << "the crashed program did not end in time";
        ::kill(-child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return { child, status };
}

// Whether this machine lets a process trace another that has declared it its tracer.
bool TracingIsPermitted()
{
    // Tried once in a test process; later calls reuse the answer.
    static const bool permitted = [] {
        // The tracee writes a byte once it has named its tracer, and the read below waits for it,
        // so the attach cannot come before the declaration.
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        const pid_t tracee = ::fork();
        if (tracee == 0) {
            ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(::getppid()), 0, 0, 0);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        }
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        bool attached = ::ptrace(PTRACE_ATTACH, tracee, nullptr, nullptr) == 0;
        // Attaching stops the tracee, but not at once: the stop has to be waited for, as detaching
        // works only on a stopped process.
        if (attached) {
            int status = 0;
            ::waitpid(tracee, &status, 0);
            ::ptrace(PTRACE_DETACH, tracee, nullptr, nullptr);
        }
        ::kill(tracee, SIGKILL);
        ::waitpid(tracee, nullptr, 0);
        return attached;
    }();
    return permitted;
}

// GTEST_SKIP returns from the function it stands in, so this is a macro for use directly in a
// test's body.
#define SKIP_UNLESS_TRACING_PERMITTED()                                                                                          \
    if (!TracingIsPermitted())                                                                                                   \
    GTEST_SKIP() << "tracing another process is not permitted here"

struct CrashRun {
    int status = 0;
    pid_t processId = 0;
    // One map of field names to values for each line of the record, in the order of the lines.
    std::vector<Dialog> dialogs;
    std::vector<std::string> log;

    // False for a normal exit, such as the 3 the test program returns when its fault did not end
    // it.
    bool DiedOf(int signalNumber) const { return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber; }
    size_t Count(const QString& kind) const
    {
        // Indexing a const map gives an empty text for a missing field and adds nothing to the
        // map.
        return std::count_if(dialogs.begin(), dialogs.end(), [&](const Dialog& d) { return d["dialog"] == kind; });
    }
    size_t CountLog(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

class CrashQuestionTest : public ::testing::Test {
protected:
    // Dumps get a folder of their own, so that the record file does not show up in
    // DumpFolderEntries().
    void SetUp() override { ASSERT_TRUE(QDir(folder_.Path()).mkdir("dumps")); }

    std::string DumpPath(const QString& name) const { return folder_.FileUtf8("dumps/" + name); }
    QStringList DumpFolderEntries() const
    {
        // Hidden files and folders count as well, so a leftover under a hidden name fails the test
        // too.
        return QDir(folder_.File("dumps")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Runs the test program with the helper scripted by the answers.
    CrashRun Crash(const std::string& edition, const std::string& fault, std::vector<std::string> answers)
    {
        const std::string folder = Utilities::Common::GetModuleFolder();
        const std::string record = folder_.FileUtf8("record.txt");
        const std::string logName = UniqueName("CrashQuestion");
        std::vector<std::string> arguments
            = { Platform::JoinPath(folder, "crash-test-program"), edition, fault, logName, CommandLine::kRecordOption, record };
        // The test program hands everything after the log name, the record option included, to the
        // crash helper.
        arguments.insert(arguments.end(), answers.begin(), answers.end());

        CrashRun run;
        const ChildEnd end = RunChild(arguments);
        run.processId = end.processId;
        run.status = end.status;
        // Without a record file the dialogs stay empty, and the tests' counts fail.
        QFile recorded(QString::fromStdString(record));
        if (recorded.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts)) {
                Dialog dialog;
                // Only the first "=" divides a field: "title=a=b" gives "title" the value "a=b".
                for (const QString& field : line.split('\t'))
                    dialog.insert(field.section('=', 0, 0), field.section('=', 1));
                run.dialogs.push_back(dialog);
            }
        }
        // The child has ended by now, so the log is read whole before it is removed.
        const std::string logPath = Tracer::GetLogFilePath(logName + ".log");
        run.log = ReadLogMessages(logPath);
        std::remove(logPath.c_str());
        return run;
    }

    static std::vector<std::string> Yes(const std::string& path)
    {
        return { CommandLine::kAnswerQuestionOption, "yes", CommandLine::kAnswerSaveOption, path };
    }
    static std::vector<std::string> No() { return { CommandLine::kAnswerQuestionOption, "no" }; }

    TempFolder folder_;
};

// The mode must be exactly 0600, with no set-id or sticky bit either. The 18 bytes are the 16 of
// the ELF identification and the two of e_type; a shorter or unreadable file gives false. The
// magic is written as two literals because the E would otherwise be read as another hex digit of
// \x7f.
bool IsOwnerOnlyElfCore(const std::string& path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || (status.st_mode & 07777) != 0600)
        return false;
    unsigned char header[18] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    const bool read = file && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file)
        std::fclose(file);
    // ELF magic, then e_type ET_CORE (4) in little-endian order at offset 16.
    return read
        && std::memcmp(header,
               "\x7f"
               "ELF",
               4)
        == 0
        && header[16] == 4 && header[17] == 0;
}

struct EditionCaption {
    // Also the name of the test instance, so it may hold only letters, digits and underscores.
    const char* edition;
    const char* caption;
};

// GoogleTest finds this through the argument's namespace and prints the edition instead of the
// struct's bytes.
void PrintTo(const EditionCaption& caption, std::ostream* stream)
{
    *stream << caption.edition;
}

class CrashQuestionOfEditionTest : public CrashQuestionTest, public ::testing::WithParamInterface<EditionCaption> { };

TEST_P(CrashQuestionOfEditionTest, SegmentationFaultAnsweredNoAsksOnceAndDiesOfTheSignal)
{
    const CrashRun run = Crash(GetParam().edition, "segv", No());

    ASSERT_EQ(run.dialogs.size(), 1u);
    const Dialog& question = run.dialogs[0];
    EXPECT_EQ(question["dialog"], "question");
    EXPECT_EQ(question["title"], QString(GetParam().caption) + " unhandled exception");
    // The main thread's kernel thread id is the process id.
    EXPECT_EQ(question["text"], QString("There is unhandled exception in thread %1. Create minidump ?").arg(run.processId));
    EXPECT_EQ(question["icon"], "none");
    EXPECT_EQ(question["buttons"], "Yes,No");
    EXPECT_TRUE(DumpFolderEntries().isEmpty());
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

INSTANTIATE_TEST_SUITE_P(Editions, CrashQuestionOfEditionTest,
    ::testing::Values(EditionCaption { "VKR", "Velmora Korvath" }, EditionCaption { "QFP", "Quenfel Vazud" },
        EditionCaption { "KRBOX", "KR Box" }, EditionCaption { "TK", "Talvik" }),
    [](const auto& info) { return std::string(info.param.edition); });

// The chosen name lacks the suffix the filter names, so a folder holding just "dump" shows that no
// ".dmp" was added and nothing else was left behind.
TEST_F(CrashQuestionTest, SegmentationFaultAnsweredYesWritesAnOwnerOnlyCoreUnderExactlyTheChosenName)
{
    SKIP_UNLESS_TRACING_PERMITTED();
    const CrashRun run = Crash("VKR", "segv", Yes(DumpPath("dump")));

    ASSERT_EQ(run.dialogs.size(), 2u);
    EXPECT_EQ(run.dialogs[0]["dialog"], "question");
    const Dialog& save = run.dialogs[1];
    EXPECT_EQ(save["dialog"], "file");
    EXPECT_EQ(save["title"], "Crash Dump");
    EXPECT_EQ(save["filter"], "Dump Files (*.dmp)");
    EXPECT_EQ(save["mode"], "save");
    EXPECT_EQ(save["overwrite-prompt"], "yes");
    EXPECT_EQ(save["default-suffix"], "");
    EXPECT_EQ(DumpFolderEntries(), QStringList { "dump" });
    EXPECT_TRUE(IsOwnerOnlyElfCore(DumpPath("dump")));
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

// Needs no tracing permission, as the cancelled dialog leaves no path to write a dump to.
TEST_F(CrashQuestionTest, CancelledSaveDialogWritesNothing)
{
    const CrashRun run = Crash("VKR", "segv", { CommandLine::kAnswerQuestionOption, "yes", CommandLine::kCancelSaveOption });

    EXPECT_EQ(run.Count("question"), 1u);
    EXPECT_EQ(run.Count("file"), 1u);
    EXPECT_EQ(run.dialogs.size(), 2u);
    EXPECT_TRUE(DumpFolderEntries().isEmpty());
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

// "Slot failed" is the text of the exception the program throws from a timer's slot. One BEGIN and
// one END show that the filter ran once and to its end.
TEST_F(CrashQuestionTest, ExceptionFromASlotIsLoggedAndAskedOnceThroughTheSafetyNet)
{
    SKIP_UNLESS_TRACING_PERMITTED();
    const CrashRun run = Crash("VKR", "slot-exception", Yes(DumpPath("slot.dmp")));

    EXPECT_EQ(run.Count("question"), 1u);
    EXPECT_EQ(run.Count("message"), 0u);
    EXPECT_TRUE(IsOwnerOnlyElfCore(DumpPath("slot.dmp")));
    EXPECT_EQ(run.CountLog("Slot failed"), 1u);
    EXPECT_EQ(run.CountLog("VKRNamespace::ExceptionFilter [BEGIN]"), 1u);
    EXPECT_EQ(run.CountLog("VKRNamespace::ExceptionFilter [END]"), 1u);
    EXPECT_TRUE(run.DiedOf(SIGABRT)) << run.status;
}

TEST_F(CrashQuestionTest, TerminateAnsweredNoAsksOnceAndEnds)
{
    const CrashRun run = Crash("VKR", "terminate", No());

    EXPECT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.Count("question"), 1u);
    EXPECT_TRUE(DumpFolderEntries().isEmpty());
    EXPECT_EQ(run.CountLog("VKRNamespace::ExceptionFilter [BEGIN]"), 1u);
    EXPECT_EQ(run.CountLog("VKRNamespace::ExceptionFilter [END]"), 1u);
    EXPECT_TRUE(run.DiedOf(SIGABRT)) << run.status;
}

// The program holds both threads until each has arrived, then both write to a forbidden page. The
// second fault must neither ask again nor end the process before the question is recorded.
TEST_F(CrashQuestionTest, FaultsOnTwoThreadsAtOnceAskOneQuestion)
{
    const CrashRun run = Crash("VKR", "segv-two-threads", No());

    EXPECT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.Count("question"), 1u);
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

// The recursion has used up the main thread's stack, so a handler running on that stack would
// fault again before it could ask.
TEST_F(CrashQuestionTest, StackOverflowIsAskedFromTheAlternateStack)
{
    const CrashRun run = Crash("VKR", "stack-overflow", No());

    EXPECT_EQ(run.Count("question"), 1u);
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

TEST_F(CrashQuestionTest, DumpPathWhereNoFileCanBeMadeShowsTheSystemError)
{
    SKIP_UNLESS_TRACING_PERMITTED();
    const std::string path = "/sys/vkr-crash-dump";
    // Expects the error this process gets itself for the same path, since the reason for the
    // refusal can differ between machines and users.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_LT(descriptor, 0) << "a file could be made under /sys";
    const QString systemText = QString::fromUtf8(std::strerror(errno));

    const CrashRun run = Crash("VKR", "segv", Yes(path));

    // The question, the save dialog and then the error box; the failed dump does not change the
    // signal the program dies of.
    ASSERT_EQ(run.dialogs.size(), 3u);
    const Dialog& error = run.dialogs[2];
    EXPECT_EQ(error["dialog"], "message");
    EXPECT_EQ(error["title"], "Error");
    EXPECT_EQ(error["icon"], "warning");
    EXPECT_EQ(error["text"], systemText);
    EXPECT_EQ(error["buttons"], "Ok");
    EXPECT_TRUE(run.DiedOf(SIGSEGV)) << run.status;
}

} // namespace
