/*
 * Starts real programs with Platform::StartDetached and Platform::RunAndWait and checks what a
 * child gets from this process: descriptors, session, folder, program lookup and signal state, and
 * also how a failed start is reported. The children write what they see into files of a temporary
 * folder, through ChildProbe or a short shell command, and the tests read those files. Some tests
 * change the current folder, PATH or the signal state of this process to set up a start, and put
 * it back afterwards.
 */
#include "platform/launch/ChildProcess.h"
#include "tests/support/ChildProbe.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <pthread.h>
#include <unistd.h>

namespace {

const QStringList StandardDescriptors { "0", "1", "2" };
// Generous: a sanitised test on a busy machine; every wait ends as soon as its condition holds.
constexpr int WaitMs = 30000;

// Descriptors that a child would inherit: a file opened for writing and a pipe, neither close-on-exec.
class InheritableDescriptors {
public:
    explicit InheritableDescriptors(const TempFolder& folder)
    {
        file_ = ::open(folder.FileUtf8(QStringLiteral("held")).c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_GE(file_, 0);
        EXPECT_EQ(::pipe(pipe_), 0);
    }
    ~InheritableDescriptors()
    {
        ::close(file_);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    // A copy would close the same three numbers a second time, when they may already belong to
    // other files.
    InheritableDescriptors(const InheritableDescriptors&) = delete;
    InheritableDescriptors& operator=(const InheritableDescriptors&) = delete;

private:
    // -1 marks a descriptor that was not obtained; closing it fails with EBADF and touches no
    // other one.
    int file_ = -1;
    int pipe_[2] = { -1, -1 };
};

TEST(ChildProcessTest, EveryStartLeavesTheChildNothingButTheStandardDescriptors)
{
    const struct {
        const char* name;
        bool staysRunning;
        // Brings both calls to one result: StartDetached gives a process id, so success is above
        // 0, while RunAndWait gives the exit status, so success is 0.
        std::function<bool(const std::string& program)> start;
    } starts[] = {
        { "detached", true,
            [](const std::string& program) {
                return Platform::StartDetached({ program, {}, {} }) > 0;
            } },
        { "waited", false,
            [](const std::string& program) {
                return Platform::RunAndWait({ program, {}, {} }) == 0;
            } },
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        const TempFolder folder;
        // Must be open before the start, or there would be nothing extra for the child to inherit.
        const InheritableDescriptors held(folder);
        ChildProbe probe(folder.Path(), start.staysRunning);
        ASSERT_TRUE(start.start(probe.Program().toStdString()));
        ASSERT_TRUE(probe.WaitForRecord());
        EXPECT_EQ(probe.Descriptors(), StandardDescriptors);
    }
}

// The session (the sixth field of /proc/<pid>/stat, after the name in parentheses) of a process.
QString SessionOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray fields = stat.readAll();
    // The name can contain spaces and parentheses, so only the last ')' ends it. Two characters
    // further the third field begins, and section 3, counted from 0, is then the sixth. For "42 (a
    // b) S 1 40 39" the rest is "S 1 40 39" and the session 39.
    return QString::fromLatin1(fields.mid(fields.lastIndexOf(')') + 2)).section(QLatin1Char(' '), 3, 3);
}

TEST(ChildProcessTest, ADetachedChildRunsInASessionOfItsOwnInItsFolderAndLeavesNoZombie)
{
    const TempFolder folder;
    const std::string record = folder.FileUtf8(QStringLiteral("record"));
    // The shell writes to a ".part" file and renames it, so the record appears under its final
    // name only when complete, and waiting for it to exist is enough. The record's path is the
    // first argument after the script, which sh takes as $0. Plain cut finds the sixth field
    // because the name "sh" holds no space.
    const pid_t child = Platform::StartDetached(
        { "sh", { "-c", "echo $(cut -d' ' -f6 /proc/$$/stat) $(pwd) > \"$0.part\" && mv \"$0.part\" \"$0\"", record },
            folder.FileUtf8(".") });
    ASSERT_GT(child, 0);
    QFile file(QString::fromStdString(record));
    ASSERT_TRUE(SleepUntil([&file] { return file.exists(); }, WaitMs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString fields = QString::fromUtf8(file.readAll()).trimmed();
    EXPECT_NE(fields.section(QLatin1Char(' '), 0, 0), SessionOf(QString::number(::getpid())));
    // Takes everything after the first space, so a folder path with a space in it is compared
    // whole.
    EXPECT_EQ(fields.section(QLatin1Char(' '), 1), folder.Path());
    // Ended, it is reaped: its entry goes.
    EXPECT_TRUE(SleepUntil([child] { return !QFile::exists(QStringLiteral("/proc/%1").arg(child)); }, WaitMs));
}

// A relative path names the program from this process's folder, not from the folder the child starts in.
TEST(ChildProcessTest, ARelativeProgramPathIsTakenFromThisProcesssFolder)
{
    const TempFolder folder;
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("sub")));
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.Path()));
    // getenv can return null, from which a std::string must not be built. The copy also keeps the
    // value when setenv replaces it below.
    const std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const struct {
        const char* name;
        std::string program;
        std::string workingFolder;
        std::string path; // PATH while it starts; this process's when empty
    } cases[] = {
        { "a path below this folder, started in the program's folder", "sub/probe", "sub", {} },
        { "a path from this folder, started elsewhere", "./sub/probe", folder.FileUtf8(QStringLiteral("sub")), {} },
        { "a name in a relative element of PATH", "probe", "sub", "sub:" + previousPath },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.path.empty())
            ::setenv("PATH", c.path.c_str(), 1);
        ChildProbe probe(folder.File(QStringLiteral("sub")), false);
        // If the path were looked up after the change to the working folder, "sub/probe" would
        // mean sub/sub/probe and the start would fail. The relative element "sub" in PATH would go
        // wrong in the same way.
        const int status = Platform::RunAndWait({ c.program, { "argument" }, c.workingFolder });
        ::setenv("PATH", previousPath.c_str(), 1);
        EXPECT_EQ(status, 0) << std::strerror(errno);
        EXPECT_TRUE(probe.WaitForRecord());
        EXPECT_EQ(probe.FirstArgument(), QStringLiteral("argument"));
    }
    QDir::setCurrent(previousFolder);
}

// The signal lines (SigBlk, SigIgn, ...) of a started program's own /proc status, by name, as hexadecimal masks.
std::map<QString, unsigned long long> SignalMasksOfAChild(const TempFolder& folder)
{
    const std::string record = folder.FileUtf8(QStringLiteral("signals"));
    // With exec, grep takes the shell's place and /proc/self is grep itself. Blocked and ignored
    // signals pass through exec, so these lines show the state the child was started with.
    EXPECT_EQ(Platform::RunAndWait({ "sh", { "-c", "exec grep ^Sig /proc/self/status > \"$0\"", record }, {} }), 0);
    QFile file(QString::fromStdString(record));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, unsigned long long> masks;
    // A line "SigBlk: 0000000000004003" gives the key SigBlk and the value 0x4003, which is SIGHUP
    // (1), SIGINT (2) and SIGTERM (15), as signal n has bit n - 1.
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        masks[line.section(QLatin1Char(':'), 0, 0)] = line.section(QLatin1Char(':'), 1).trimmed().toULongLong(nullptr, 16);
    return masks;
}

// Every thread of the program blocks the termination signals; a child that kept them blocked, or kept one ignored,
// would outlive a logout.
TEST(ChildProcessTest, AChildStartsWithNoSignalBlockedAndNoneIgnored)
{
    const TempFolder folder;
    sigset_t terminations;
    sigset_t previousMask;
    sigemptyset(&terminations);
    for (const int number : { SIGINT, SIGTERM, SIGHUP })
        sigaddset(&terminations, number);
    // A new process takes over the signal mask of the thread that creates it, and ignored signals
    // as well. Blocking three signals here and ignoring SIGHUP below sets up what the start has to
    // undo.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &terminations, &previousMask), 0);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction = {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previousAction), 0);
    // The masks are collected first and judged only after the old action and mask are back, so a
    // failed assertion on them cannot leave later tests with changed signals.
    const std::map<QString, unsigned long long> masks = SignalMasksOfAChild(folder);
    ::sigaction(SIGHUP, &previousAction, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ASSERT_EQ(masks.count(QStringLiteral("SigBlk")), 1u);
    ASSERT_EQ(masks.count(QStringLiteral("SigIgn")), 1u);
    EXPECT_EQ(masks.at(QStringLiteral("SigBlk")), 0u);
    // The C library keeps two real-time signals of its own; the standard signals are what a program is asked to end by.
    constexpr unsigned long long StandardSignals = (1ull << 31) - 1;
    // The constant has bits 0 to 30 set, which are signals 1 to 31; the real-time signals from 32
    // up fall outside it.
    EXPECT_EQ(masks.at(QStringLiteral("SigIgn")) & StandardSignals, 0u);
}

TEST(ChildProcessTest, AProgramThatCannotRunIsReportedWithItsError)
{
    const TempFolder folder;
    // QFile creates the file without execute permission for anyone, so exec refuses it with
    // EACCES, even for root.
    const std::string notExecutable = folder.FileUtf8(QStringLiteral("text"));
    QFile text(QString::fromStdString(notExecutable));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    const struct {
        Platform::ChildCommand command;
        int error;
    } cases[] = {
        { { "/nonexistent/program", {}, {} }, ENOENT },
        { { "no-such-program-of-this-system", {}, {} }, ENOENT },
        { { notExecutable, {}, {} }, EACCES },
        { { "sh", {}, "/nonexistent/folder" }, ENOENT },
    };
    // In the last case the program exists, and ENOENT stands for the missing working folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.program + " in " + c.command.workingFolder);
        // Cleared before each call, so that a code found afterwards comes from that call and not
        // from the one before.
        errno = 0;
        EXPECT_EQ(Platform::StartDetached(c.command), -1);
        EXPECT_EQ(errno, c.error);
        errno = 0;
        EXPECT_EQ(Platform::RunAndWait(c.command), -1);
        EXPECT_EQ(errno, c.error);
    }
    // A program that ran hands its own exit status through, which -1 keeps apart from a failed
    // start.
    EXPECT_EQ(Platform::RunAndWait({ "sh", { "-c", "exit 7" }, {} }), 7);
}

} // namespace
