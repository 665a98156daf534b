#pragma once

#include <string>

namespace Autodetect {

// What the event thread watches besides its stop event.
struct EventSources {
    // The libudev monitor of block devices and USB interfaces.
    bool deviceMonitor = true;
    // The mount table, read at start as the baseline and again whenever the kernel marks it changed;
    // empty: none.
    std::string mountTable = "/proc/self/mountinfo";
    // Present when a udev daemon runs: the monitor then listens to it instead of to the kernel.
    std::string udevControl = "/run/udev/control";
    // The folder of simulated devices, whose scenario files are watched; empty: none.
    std::string simulatedDevices;

    static EventSources System() { return EventSources(); }
    // Nothing but the stop event: for watchers whose changes come from elsewhere.
    static EventSources None() { return EventSources { false, std::string(), std::string(), std::string() }; }
};

} // namespace Autodetect
