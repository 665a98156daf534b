/*
 * Checks what the date class writes to the text log: each test opens a log under a unique name,
 * makes a date call that logs, closes the log and searches the descrambled file for the expected
 * text.
 */
#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using PluginManager::DateTime;

namespace {

class DateTimeLogTest : public ::testing::Test {
protected:
    void SetUp() override { Tracer::Initialize(name_.c_str(), 5, Tracer::TextLog); }

    // The tests close the log themselves; closing it here as well covers one that ends early by an
    // exception.
    void TearDown() override
    {
        Tracer::Uninitialize(Tracer::TextLog);
        std::remove(Tracer::GetLogFilePath(name_ + ".log").c_str());
    }

    bool LogHasLine(const std::string& text) const
    {
        const auto lines = SplitLines(ReadDescrambledLog(Tracer::GetLogFilePath(name_ + ".log")));
        return std::any_of(
            lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::string name_ = UniqueName("DateTimeLogTest");
};

} // namespace

TEST_F(DateTimeLogTest, RefusedPartIsLogged)
{
    DateTime value(2014, 1, 1);
    EXPECT_THROW(value.SetHour(25), PluginManager::Exception);
    // 1900 is no leap year, so 29 February is refused; the hour in the logged text is 0 because
    // the refused hour 25 was not stored.
    EXPECT_THROW(value.SetDate(1900, 2, 29), PluginManager::Exception);
    Tracer::Uninitialize(Tracer::TextLog);
    EXPECT_TRUE(LogHasLine("ERROR!!! Wrong Hour 25"));
    EXPECT_TRUE(
        LogHasLine("ERROR!!! Wrong DateTime: Year 1900, Month 2, Day 29, Hour 0, Minute 0, Second 0, Millisecond 0, Timezone 0"));
}

TEST_F(DateTimeLogTest, ParsingLogsTextAndFormatInUtf8)
{
    // The result is ignored; the Ä shows that the UTF-16 text is logged as UTF-8.
    DateTime::FromString(u"13.02.2014 Ä", u"%d.%m.%Y");
    Tracer::Uninitialize(Tracer::TextLog);
    EXPECT_TRUE(LogHasLine("PluginManager::DateTime::FromString [BEGIN]"));
    EXPECT_TRUE(LogHasLine("Parsing dataTime: 13.02.2014 Ä"));
    EXPECT_TRUE(LogHasLine("Parsing grammar: %d.%m.%Y"));
}
