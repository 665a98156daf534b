/*
 * Measures phases one after another with a single probe, which is reset before each body and read
 * after it.
 */
#include "tests/mvc/start/endtoend/StallPhases.h"

#include <cstdio>

void StallPhases::Measure(const std::string& phase, const std::function<void()>& body)
{
    probe_.Reset();
    body();
    lines_.push_back(StallResultLine(("e2e-" + phase).c_str(), probe_.LongestStall()));
    std::printf("%s\n", lines_.back().c_str());
    // Flushed so that the line is out even if a later phase crashes.
    std::fflush(stdout);
}
