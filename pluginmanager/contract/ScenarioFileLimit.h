#pragma once

#include <cstdint>

// Scenario files of simulated devices are read whole twice: by device detection, which lists the device, and by the
// stand-in plug-in, which plays it. One limit serves both, so that every device listed can be acquired.
namespace PluginManager {

inline constexpr int64_t MaxScenarioFileBytes = 1024 * 1024;
// Why a larger file is refused, in the log of either.
inline constexpr char ScenarioFileTooLarge[] = "larger than 1 MiB";
static_assert(MaxScenarioFileBytes == 1024 * 1024, "the refusal's text names the limit");

} // namespace PluginManager
