#pragma once

#include "plugins/scenario/Scenario.h"

#include <memory>

namespace PluginManager {
struct ConnectionInfo;
}

namespace Scenario {

// The scenario of a simulated device: the connection's device path names its scenario file. Null for a device
// that is not a scenario file; throws FormatError for a scenario file that cannot be read or that names
// another plug-in.
std::unique_ptr<Scenario> ReadDeviceScenario(const PluginManager::ConnectionInfo& connection, int32_t pluginId);

} // namespace Scenario
