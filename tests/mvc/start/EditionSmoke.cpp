// One edition executable started as the examiner starts it, with a case on its command line, in a private home,
// settings, runtime and cases folder:
//   edition-smoke <executable> <edition code> [no-regular-case]
// It must write its start lines to its scrambled log, build its window with its view and controller, hold the
// single-instance lock and open the case; a second start meanwhile must end at once with status 0 and leave it
// running with its lock and its log; it is then ended with SIGTERM, after which the lock is free for a fresh start. Exit status 0
// when all of that held, 1 otherwise (each failure on stderr). Run on an X server (xvfb-run); the test environment's
// sanitizer settings pass on to the executable.
// With "no-regular-case" it is started instead, in turn, with a case path that leads to no regular file: it must say
// in its log within seconds that it refuses the path, run on with the cannot-open box up, and end on SIGTERM.
#include "mainwindow/VelmoraKR.h"
#include "mvc/start/EditionParameters.h"
#include "platform/tracing/Tracer.h"
#include "tests/mvc/start/EditionSettings.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/LogReader.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Generous: a sanitised executable that loads Marble and its web engine may start slowly on a busy machine.
constexpr int StartTimeoutMs = 120000;
// The refusal is a look at the path, once the open has begun; the end on SIGTERM needs no engine to close.
constexpr int RefusalTimeoutMs = 5000;
constexpr int TerminateTimeoutMs = 10000;

bool LockHeldElsewhere(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool HasLine(const std::vector<std::string>& log, const std::string& start)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return StartsWith(line, start); });
}

bool Mentions(const std::vector<std::string>& log, const std::string& text)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// One start of the executable.
class Instance {
public:
    Instance(const char* executable, const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv { const_cast<char*>(executable) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, executable, nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
    }

    ~Instance()
    {
        if (Running()) {
            ::kill(pid_, SIGKILL);
            WaitForEnd(StartTimeoutMs);
        }
    }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running()
    {
        if (!Started() || status_)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        status_ = status;
        return false;
    }
    // The wait status once it has ended, or nothing when it still runs at the end of the time.
    std::optional<int> WaitForEnd(int timeoutMs)
    {
        SleepUntil([this] { return !Running(); }, timeoutMs);
        return status_;
    }
    std::optional<int> Terminate(int timeoutMs = StartTimeoutMs)
    {
        if (Running())
            ::kill(pid_, SIGTERM);
        return WaitForEnd(timeoutMs);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class Failures {
public:
    void Check(bool holds, const std::string& what)
    {
        if (!holds) {
            std::fprintf(stderr, "not so: %s\n", what.c_str());
            ++count_;
        }
    }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

bool EndedBySigterm(const std::optional<int>& status)
{
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM;
}

void PrintLog(const std::vector<std::string>& log)
{
    for (const std::string& line : log)
        std::fprintf(stderr, "  log: %s\n", line.c_str());
}

// A FIFO once held the start for good in the open's file check, and a loop of links sent the engine's client round
// it until the stack overflowed.
struct NoRegularCase {
    const char* name;
    const char* why; // as the log names what the path leads to
    bool (*make)(const QString& path);
};
const NoRegularCase NoRegularCases[] = {
    { "fifo.kr", "a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
    { "loop.kr", "a loop of symbolic links", [](const QString& path) { return QFile::link(path, path); } },
};

void CheckNoRegularCasesRefused(const char* executable, const TempFolder& cases, const std::string& logPath, Failures& failures)
{
    for (const NoRegularCase& row : NoRegularCases) {
        const QString path = cases.File(QString::fromUtf8(row.name));
        const std::string named = path.toStdString() + ": ";
        if (!row.make(path)) {
            failures.Check(false, named + "made");
            continue;
        }
        std::remove(logPath.c_str());
        Instance started(executable, { path.toStdString() });
        if (!started.Started()) {
            failures.Check(false, named + "started");
            continue;
        }
        const std::string refusal = "The case path " + path.toStdString() + " is refused: it is " + row.why + ".";
        std::vector<std::string> log;
        const auto logs = [&](const std::string& line) {
            return [&, line] {
                log = ReadLogMessages(logPath);
                return !started.Running() || HasLine(log, line);
            };
        };
        SleepUntil(logs("Model::DatabaseModel::Open [BEGIN]"), StartTimeoutMs);
        SleepUntil(logs(refusal), RefusalTimeoutMs);
        const int failedBefore = failures.Count();
        failures.Check(HasLine(log, refusal), named + "the log says within seconds of the open that it is refused");
        failures.Check(started.Running(), named + "it runs on after the refusal");
        failures.Check(EndedBySigterm(started.Terminate(TerminateTimeoutMs)), named + "SIGTERM ends it within 10 s");
        if (failures.Count() != failedBefore)
            PrintLog(log);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const bool noRegularCase = argc == 4 && std::string(argv[3]) == "no-regular-case";
    if (argc != 3 && !noRegularCase) {
        std::fprintf(stderr, "usage: edition-smoke <executable> <edition code> [no-regular-case]\n");
        return 2;
    }
    const char* executable = argv[1];
    const VKRNamespace::EditionParameters& edition = VKRNamespace::EditionParametersOf(std::atoi(argv[2]));
    const TempFolder home;
    const TempFolder config;
    const TempFolder runtime;
    const TempFolder cases;
    setenv("HOME", home.Path().toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", config.Path().toUtf8().constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.Path().toUtf8().constData(), 1);
    // Qt reads XDG_CONFIG_HOME with its first settings store, which this is.
    PrepareEditionSettings(edition, cases.Path());
    const QString settingsFile = config.File(QStringLiteral("Halvorn Corporation/%1.conf").arg(edition.applicationName));
    if (QSettings().fileName() != settingsFile || !QFile::exists(settingsFile)) {
        std::fprintf(stderr, "the settings went to %s\n", QSettings().fileName().toUtf8().constData());
        return 1;
    }
    // Opening the log "GUI" truncates it; removed first, so that nothing of an earlier run counts.
    const std::string logPath = Tracer::GetLogFilePath("GUI.log");
    std::remove(logPath.c_str());
    Failures failures;
    if (noRegularCase) {
        CheckNoRegularCasesRefused(executable, cases, logPath, failures);
        return failures.Count() ? 1 : 0;
    }

    const QString casePath = cases.File(QStringLiteral("Case 1.kr"));
    if (!CopyEmptyCase(casePath)) {
        std::fprintf(stderr, "the empty case could not be copied\n");
        return 1;
    }
    const QString lockPath = runtime.File(QStringLiteral("velmorakr-instance/")
        + QString::fromStdWString(VelmoraKR::GetInstanceMutexName()) + QStringLiteral(".lock"));
    Instance first(executable, { casePath.toStdString() });
    if (!first.Started()) {
        std::fprintf(stderr, "%s could not be started\n", executable);
        return 1;
    }
    std::vector<std::string> log;
    const auto started = [&] {
        log = ReadLogMessages(logPath);
        return !first.Running()
            || (HasLine(log, "GUI Version: 1.0.0.1") && HasLine(log, "Date: ") && HasLine(log, "Time: ")
                && HasLine(log, "ModelViewController::MVC_Model::OpenCase [END]") && LockHeldElsewhere(lockPath));
    };
    SleepUntil(started, StartTimeoutMs);
    failures.Check(first.Running(), "the first start runs");
    failures.Check(HasLine(log, "GUI Version: 1.0.0.1") && HasLine(log, "Date: ") && HasLine(log, "Time: "),
        "the log holds the start lines");
    failures.Check(HasLine(log, "ModelViewController::MVC_Model::OpenCase [END]"), "the case was opened");
    failures.Check(!Mentions(log, "OpenCase failed."), "no \"OpenCase failed.\" in the log");
    failures.Check(
        !Mentions(log, "Error initializing ModelViewController::MVC_Controller"), "the window made its view and controller");
    failures.Check(LockHeldElsewhere(lockPath), "the first start holds the single-instance lock");
    const std::vector<std::string> firstLog = log;

    if (first.Running()) {
        QElapsedTimer secondTook;
        secondTook.start();
        Instance second(executable, {});
        const std::optional<int> ended = second.WaitForEnd(StartTimeoutMs);
        std::fprintf(stderr, "the second start ended after %lld ms\n", static_cast<long long>(secondTook.elapsed()));
        failures.Check(ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0, "a second start ends with status 0");
        failures.Check(first.Running() && LockHeldElsewhere(lockPath), "the first start runs on with its lock");
        const std::vector<std::string> afterSecond = ReadLogMessages(logPath);
        failures.Check(afterSecond.size() >= firstLog.size() && std::equal(firstLog.begin(), firstLog.end(), afterSecond.begin()),
            "the first start's log keeps its lines after the second start");
    }

    failures.Check(EndedBySigterm(first.Terminate()), "SIGTERM ends it");
    failures.Check(!LockHeldElsewhere(lockPath), "the lock is free once it has ended");
    Instance fresh(executable, {});
    failures.Check(SleepUntil([&] { return !fresh.Running() || LockHeldElsewhere(lockPath); }, StartTimeoutMs) && fresh.Running(),
        "a fresh start takes the lock");
    fresh.Terminate();

    if (failures.Count())
        PrintLog(firstLog);
    return failures.Count() ? 1 : 0;
}
