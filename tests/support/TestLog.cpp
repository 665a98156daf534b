/*
 * Gives one test a log file under a unique name and reads it back. The constructor opens it
 * through the global Tracer and the destructor closes it, then deletes the file. The counting
 * methods build on Lines(), which reads the file afresh on each call.
 */
#include "tests/support/TestLog.h"

#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdio>

TestLog::TestLog(const std::string& stem)
    : name_(UniqueName(stem))
{
    Tracer::Initialize(name_.c_str(), 5, Tracer::TextLog);
}

TestLog::~TestLog()
{
    // Closed first, so that the tracer no longer writes to the file when it is removed.
    Tracer::Uninitialize(Tracer::TextLog);
    std::remove(Tracer::GetLogFilePath(name_ + ".log").c_str());
}

std::vector<std::string> TestLog::Lines() const
{
    return ReadLogMessages(Tracer::GetLogFilePath(name_ + ".log"));
}

size_t TestLog::Count(const std::string& line) const
{
    const auto lines = Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

size_t TestLog::CountLinesWith(const std::string& text) const
{
    const auto lines = Lines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}
