// A plug-in's session opens and closes its own logs while the program keeps writing its own.

#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using RunLoggingSessionFunction = void (*)(const char*, int32_t, int32_t, const char*, int32_t);

// The plug-in's log files of one test, removed with it.
class PluginLogFiles {
public:
    // The name is made unique from the stem, so that files of different tests do not meet.
    explicit PluginLogFiles(const std::string& stem)
        : name_(UniqueName(stem))
    {
    }
    // Tries both files whichever logs the run opened; a failed removal of one that was never made
    // is ignored.
    ~PluginLogFiles()
    {
        std::remove(TextPath().c_str());
        std::remove(DumpPath().c_str());
    }
    const std::string& Name() const { return name_; }
    std::string TextPath() const { return Tracer::GetLogFilePath(name_ + ".log"); }
    std::string DumpPath() const { return Tracer::GetLogFilePath(name_ + ".dump"); }
    std::vector<std::string> TextLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : SplitLines(ReadDescrambledLog(TextPath()))) {
            const std::string text = WithoutElapsedTime(line);
            // On a line of blanks find_first_not_of gives npos, for which substr would throw.
            // Capping it at the size yields an empty text instead.
            lines.push_back(text.substr(std::min(text.size(), text.find_first_not_of(' '))));
        }
        return lines;
    }

private:
    std::string name_;
};

// Compares whole lines, so a line with anything added to it does not count.
bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Loaded for each test and unloaded after it, as the loader does with a plug-in.
class SessionLogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = dlopen(LOGGING_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp keeps the test body from running, so the tests can call run_
        // without checking it.
        ASSERT_NE(module_, nullptr) << dlerror();
        // dlsym knows nothing of types, so the function type above has to be kept in step with the
        // plug-in's function by hand.
        run_ = reinterpret_cast<RunLoggingSessionFunction>(dlsym(module_, "RunLoggingSession"));
        ASSERT_NE(run_, nullptr);
    }
    void TearDown() override { Unload(); }

    void Unload()
    {
        if (module_)
            dlclose(module_);
        // Reset so that TearDown does not close the module again after a test has unloaded it
        // itself.
        module_ = nullptr;
    }

    void* module_ = nullptr;
    RunLoggingSessionFunction run_ = nullptr;
};

// The name also ends up in the test's name and in its log file's name, so it should hold letters
// and digits alone.
struct UnloadedRun {
    const char* name;
    int32_t pluginLogs;
    int32_t serialLogs;
    int32_t threads;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnloadedRun. Without it a failing parameter is shown as raw bytes.
void PrintTo(const UnloadedRun& run, std::ostream* out)
{
    *out << run.name;
}

class UnloadedSessionLogsTest : public SessionLogsTest, public ::testing::WithParamInterface<UnloadedRun> { };

} // namespace

TEST_F(SessionLogsTest, PluginLogsGetAHeaderAndLeaveTheProgramsLogAlone)
{
    TestLog programLog("session-logs-program");
    PluginLogFiles pluginLog("session-logs-plugin");
    // One line before and one after the plug-in's run show that its opening and closing of logs
    // does not cut off the program's.
    Tracer::PrintLevel1("program before");
    run_(pluginLog.Name().c_str(), 1, 0, "plug-in line", 0);
    Tracer::PrintLevel1("program after");

    EXPECT_EQ(programLog.Count("program before"), 1u);
    EXPECT_EQ(programLog.Count("program after"), 1u);
    EXPECT_EQ(programLog.CountLinesWith("plug-in line"), 0u);
    EXPECT_EQ(programLog.CountLinesWith("Logger"), 0u);

    const auto lines = pluginLog.TextLines();
    EXPECT_TRUE(Holds(lines, "Logger"));
    EXPECT_TRUE(Holds(lines, "Plugin version:\t2.3.0.0"));
    EXPECT_TRUE(Holds(lines, "Quenfel Pro GUI version: 1.0.0.7"));
    EXPECT_TRUE(Holds(lines, "Plugin path: /plugins/logger.so"));
    EXPECT_TRUE(Holds(lines, "plug-in line"));
    // The separation holds the other way too: the program's lines stay out of the plug-in's file.
    EXPECT_FALSE(Holds(lines, "program before"));
    EXPECT_FALSE(std::filesystem::exists(pluginLog.DumpPath()));
}

TEST_F(SessionLogsTest, SerialLogsAloneOpenOnlyTheDumpLog)
{
    PluginLogFiles pluginLog("session-logs-serial");
    run_(pluginLog.Name().c_str(), 0, 1, "plug-in line", 0);
    EXPECT_TRUE(std::filesystem::exists(pluginLog.DumpPath()));
    // With text logs off the file must not be created at all, not even empty.
    EXPECT_FALSE(std::filesystem::exists(pluginLog.TextPath()));
}

// What a plug-in's copy of the tracing library kept lives in the plug-in's own storage or was freed with its logs:
// once the plug-in is unloaded, no block of it is left that nothing points to.
TEST_P(UnloadedSessionLogsTest, LeavesNothingBehind)
{
    const UnloadedRun& run = GetParam();
    PluginLogFiles pluginLog(std::string("session-logs-unloaded-") + run.name);
    run_(pluginLog.Name().c_str(), run.pluginLogs, run.serialLogs, "plug-in line", run.threads);
    // Has to come before the leak check: while the module is loaded, its static storage still
    // counts as pointing to the blocks, and they would not be reported.
    Unload();
    // RTLD_NOLOAD gives a handle only if the library is still resident, so null proves that the
    // unload really took place.
    ASSERT_EQ(dlopen(LOGGING_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
#if defined(__SANITIZE_ADDRESS__)
    // This variant reports leaks through its result and lets the process go on, so the test can
    // fail in the usual way.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "only a build with the leak checker can look for blocks left behind";
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, UnloadedSessionLogsTest,
    ::testing::Values(UnloadedRun { "NoLogs", 0, 0, 0 }, UnloadedRun { "TextLog", 1, 0, 0 }, UnloadedRun { "BothLogs", 1, 1, 0 },
        UnloadedRun { "TextLogFromThreads", 1, 0, 3 }),
    [](const ::testing::TestParamInfo<UnloadedRun>& info) { return std::string(info.param.name); });
