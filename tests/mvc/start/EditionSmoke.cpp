// One edition executable started as the examiner starts it, with a case on its command line, in a private home and
// runtime folder:
//   edition-smoke <executable>
// It must write its start lines to its scrambled log, hold the single-instance lock and go on running without an
// error opening the case; then it is ended with SIGTERM. Exit status 0 when all of that held, 1 otherwise (each failure
// on stderr). Run on an X server (xvfb-run); the test environment's sanitizer settings pass on to the executable.
#include "mainwindow/VelmoraKR.h"
#include "platform/tracing/Tracer.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Generous: a sanitised executable that loads Marble and its web engine may start slowly on a busy machine.
constexpr int StartTimeoutMs = 120000;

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

struct Check {
    const char* what;
    std::function<bool(const std::vector<std::string>& log)> holds;
};

bool HasLine(const std::vector<std::string>& log, const std::string& start)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return StartsWith(line, start); });
}

bool Mentions(const std::vector<std::string>& log, const std::string& text)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: edition-smoke <executable>\n");
        return 2;
    }
    const TempFolder home;
    const TempFolder runtime;
    const TempFolder cases;
    const QString casePath = cases.File(QStringLiteral("Case 1.kr"));
    if (!CopyEmptyCase(casePath)) {
        std::fprintf(stderr, "the empty case could not be copied\n");
        return 1;
    }
    setenv("HOME", home.Path().toUtf8().constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.Path().toUtf8().constData(), 1);
    const QString lockPath =
        runtime.File(QString::fromStdWString(VelmoraKR::GetInstanceMutexName()) + QStringLiteral(".lock"));
    // Opening the log "GUI" truncates it; removed first, so that nothing of an earlier run counts.
    const std::string logPath = Tracer::GetLogFilePath("GUI.log");
    std::remove(logPath.c_str());

    const std::string caseArgument = casePath.toStdString();
    std::vector<char*> arguments{argv[1], const_cast<char*>(caseArgument.c_str()), nullptr};
    pid_t program = -1;
    if (::posix_spawn(&program, argv[1], nullptr, nullptr, arguments.data(), environ) != 0) {
        std::fprintf(stderr, "%s could not be started\n", argv[1]);
        return 1;
    }

    const std::vector<Check> checks{
        {"the start lines", [](const auto& log) {
             return HasLine(log, "GUI Version: 1.0.0.1") && HasLine(log, "Date: ") && HasLine(log, "Time: ");
         }},
        {"the single-instance lock", [&](const auto&) { return LockHeldElsewhere(lockPath); }},
    };
    std::vector<bool> held(checks.size(), false);
    std::vector<std::string> log;
    bool running = true;
    QElapsedTimer waited;
    waited.start();
    while (running && waited.elapsed() < StartTimeoutMs && !std::all_of(held.begin(), held.end(), [](bool b) { return b; })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log = ReadLogMessages(logPath);
        for (size_t index = 0; index < checks.size(); ++index)
            held[index] = held[index] || checks[index].holds(log);
        int status = 0;
        running = ::waitpid(program, &status, WNOHANG) == 0;
    }

    int failures = 0;
    for (size_t index = 0; index < checks.size(); ++index)
        if (!held[index]) {
            std::fprintf(stderr, "not seen: %s\n", checks[index].what);
            ++failures;
        }
    if (Mentions(log, "OpenCase failed.")) {
        std::fprintf(stderr, "the log says: OpenCase failed.\n");
        ++failures;
    }
    if (!running) {
        std::fprintf(stderr, "%s ended on its own\n", argv[1]);
        ++failures;
    } else {
        ::kill(program, SIGTERM);
        int status = 0;
        ::waitpid(program, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
            std::fprintf(stderr, "%s did not end by SIGTERM (status %d)\n", argv[1], status);
            ++failures;
        }
    }
    if (failures)
        for (const std::string& line : log)
            std::fprintf(stderr, "  log: %s\n", line.c_str());
    return failures ? 1 : 0;
}
