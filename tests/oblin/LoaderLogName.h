#pragma once

#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Gives the loader's own log a name of this test (processes of parallel tests would share "Oblin"),
// and removes the log afterwards.
class LoaderLogName {
public:
    LoaderLogName()
        : name_(UniqueName("Oblin"))
    {
        setenv("OBLIN_LOG_NAME", name_.c_str(), 1);
    }
    ~LoaderLogName() { std::remove(Tracer::GetLogFilePath(name_ + ".log").c_str()); }
    LoaderLogName(const LoaderLogName&) = delete;
    LoaderLogName& operator=(const LoaderLogName&) = delete;

    std::vector<std::string> Lines() const { return SplitLines(ReadDescrambledLog(Tracer::GetLogFilePath(name_ + ".log"))); }

private:
    std::string name_;
};
