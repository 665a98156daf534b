// A stand-in device plug-in: it plays its default scenario, or the scenario file of the simulated device it
// connects to. The build makes one library of this file per device plug-in identifier, each with its own
// default scenario.

#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/PluginEntry.h"
#include "plugins/scenario/DeviceScenario.h"
#include "plugins/scenario/ScenarioParser.h"
#include "plugins/scenario/ScenarioPlugin.h"
#include "plugins/scenario/SessionHost.h"
#include "plugins/scenario/StandinModule.h"

#include <QByteArray>

#include <exception>

// Made by the build from the default scenario file.
extern const unsigned char StandinDefaultScenario[];
extern const int StandinDefaultScenarioSize;

namespace {

using DeviceSession = Scenario::StandinSession<PluginManager::SessionCallbacks>;

constexpr int32_t PluginId = VKR_STANDIN_PLUGIN_ID;

Scenario::StandinModule* NewModule()
{
    return new Scenario::StandinModule(PluginId, VKR_STANDIN_PLUGIN_NAME);
}

Scenario::Scenario DefaultScenario()
{
    return Scenario::Parse(
        QByteArray::fromRawData(reinterpret_cast<const char*>(StandinDefaultScenario), StandinDefaultScenarioSize));
}

} // namespace

PluginManager::IPluginModule* PluginManager::PluginEntry::NewPluginModule()
{
    return NewModule();
}

namespace PluginManager::PluginExports {

ASession* VkrCreateSession(const int32_t hostVersion[4], SessionCallbacks* callbacks)
{
    return new DeviceSession(hostVersion, NewModule(), callbacks);
}

ASession* VkrCreateImportSession(const int32_t*, ImportCallbacks*)
{
    return nullptr;
}

ASession* VkrCreateExportSession(const int32_t*, ExportCallbacks*)
{
    return nullptr;
}

IPlugin* VkrCreatePlugin(ASession* session)
{
    auto* own = dynamic_cast<DeviceSession*>(session);
    if (!own)
        return nullptr;
    try {
        auto host = std::make_unique<Scenario::SessionHost>(*own, Scenario::SessionHost::TopFolder::BelowRoot, own->GetTable());
        return new Scenario::ScenarioPlugin(DefaultScenario(), std::move(host),
            [](const ConnectionInfo& connection) { return Scenario::ReadDeviceScenario(connection, PluginId); });
    } catch (const std::exception& error) {
        Tracer::PrintError("The stand-in plug-in %d was not made: %s", PluginId, error.what());
        return nullptr;
    }
}

} // namespace PluginManager::PluginExports
