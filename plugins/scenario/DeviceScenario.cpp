/*
 * Loads the scenario file that the connection's device path names; a path that is no existing
 * .json file gives null, while a scenario for another plug-in throws.
 */
#include "plugins/scenario/DeviceScenario.h"

#include "pluginmanager/contract/ConnectionInfo.h"
#include "plugins/scenario/ScenarioParser.h"

#include <QFileInfo>

namespace Scenario {

std::unique_ptr<Scenario> ReadDeviceScenario(const PluginManager::ConnectionInfo& connection, int32_t pluginId)
{
    const QString path = QString::fromStdU16String(connection.devicePath);
    // The suffix comparison is case-sensitive, so "a.JSON" gives null too.
    if (!path.endsWith(QLatin1String(".json")) || !QFileInfo(path).isFile())
        return nullptr;
    auto scenario = std::make_unique<Scenario>(LoadFile(path));
    if (scenario->pluginId != pluginId)
        throw FormatError(path.toStdString() + ": the scenario is for plug-in " + std::to_string(scenario->pluginId));
    return scenario;
}

} // namespace Scenario
