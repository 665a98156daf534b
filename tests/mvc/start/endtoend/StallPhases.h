#pragma once

#include "bench/StallProbe.h"

#include <functional>
#include <string>
#include <vector>

// The GUI thread's longest stall in each measured phase of a run: the probe ticks from construction on, and each
// phase ends with the line "RESULT e2e-<phase> ratio=<longest stall / 50 ms>" on the standard output. The figures
// are printed, not asserted: a sanitizer build stalls longer than a release build. Make it on the GUI thread once
// the application object exists.
class StallPhases {
public:
    // Runs the phase's body with the stall forgotten at its start, then prints the phase's line, also when the body
    // has returned early on a failed assertion.
    void Measure(const std::string& phase, const std::function<void()>& body);
    // The lines printed so far, in order.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    StallProbe probe_;
    std::vector<std::string> lines_;
};
