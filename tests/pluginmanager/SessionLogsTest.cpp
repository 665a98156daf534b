// A plug-in's session opens and closes its own logs while the program keeps writing its own.

#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using RunLoggingSessionFunction = void (*)(const char*, int32_t, int32_t, const char*);

// The plug-in's log files of one test, removed with it.
class PluginLogFiles {
public:
    explicit PluginLogFiles(const std::string& stem)
        : name_(UniqueName(stem))
    {
    }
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
            lines.push_back(text.substr(std::min(text.size(), text.find_first_not_of(' '))));
        }
        return lines;
    }

private:
    std::string name_;
};

bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SessionLogsTest : public ::testing::Test {
protected:
    // The module stays loaded, as a plug-in does while the program runs: its tracer keeps its state in
    // objects that are never destroyed, which unloading would leave unreachable.
    void SetUp() override
    {
        static void* module = dlopen(LOGGING_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        run_ = reinterpret_cast<RunLoggingSessionFunction>(dlsym(module, "RunLoggingSession"));
        ASSERT_NE(run_, nullptr);
    }

    RunLoggingSessionFunction run_ = nullptr;
};

} // namespace

TEST_F(SessionLogsTest, PluginLogsGetAHeaderAndLeaveTheProgramsLogAlone)
{
    TestLog programLog("session-logs-program");
    PluginLogFiles pluginLog("session-logs-plugin");
    Tracer::PrintLevel1("program before");
    run_(pluginLog.Name().c_str(), 1, 0, "plug-in line");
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
    EXPECT_FALSE(Holds(lines, "program before"));
    EXPECT_FALSE(std::filesystem::exists(pluginLog.DumpPath()));
}

TEST_F(SessionLogsTest, SerialLogsAloneOpenOnlyTheDumpLog)
{
    PluginLogFiles pluginLog("session-logs-serial");
    run_(pluginLog.Name().c_str(), 0, 1, "plug-in line");
    EXPECT_TRUE(std::filesystem::exists(pluginLog.DumpPath()));
    EXPECT_FALSE(std::filesystem::exists(pluginLog.TextPath()));
}
