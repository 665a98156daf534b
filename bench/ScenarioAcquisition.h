#pragma once

#include <QString>

#include <cstdint>

namespace Bench {

// How long each part of making a case took, in seconds.
struct AcquiredCase {
    double createSeconds = 0;
    double acquireSeconds = 0;
    // 0 when the case was not sealed.
    double sealSeconds = 0;
};

// Acquires the scenario file into a new case at casePath through the stand-in plug-in of that identifier, loaded
// from plugins/ beside the program, as the program acquires a simulated device (all data, no questions answered),
// then seals it when asked, as the program does once an acquisition has ended, and closes it. Throws
// std::runtime_error when the case cannot be made, the acquisition fails or the seal cannot be stored.
AcquiredCase AcquireScenario(const QString& casePath, const QString& scenario, int32_t pluginId, bool seal = false);

} // namespace Bench
