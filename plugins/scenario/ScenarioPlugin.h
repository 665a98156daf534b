#pragma once

#include "pluginmanager/contract/PluginInterfaces.h"
#include "plugins/scenario/IScenarioHost.h"
#include "plugins/scenario/Scenario.h"

#include <functional>
#include <memory>
#include <vector>

namespace Scenario {

// A feature that plays the steps of the feature it stands for, filing them under that feature's content type.
class ScenarioFeature : public PluginManager::IFeature {
public:
    // played is asked for at each acquisition, so that the scenario may change until then; null plays nothing.
    ScenarioFeature(std::u16string name, int32_t contentType, std::function<const Feature*()> played, IScenarioHost& host);

    void Acquire(PluginManager::ASession* session) override;
    const std::u16string& GetName() const override { return name_; }
    int32_t GetContentType() const override { return contentType_; }

private:
    std::u16string name_;
    int32_t contentType_;
    std::function<const Feature*()> played_;
    IScenarioHost& host_;
};

// An acquisition plug-in whose device is a scenario. Its features and questions are those of the scenario
// it starts with; when the device it connects to is a scenario file, the steps of that file are played
// from then on, each feature's by its name.
class ScenarioPlugin : public PluginManager::AcquisitionPlugin {
public:
    // Reads a device's scenario file, or answers null when the device is not one; may throw.
    using DeviceScenarioReader = std::function<std::unique_ptr<Scenario>(const PluginManager::ConnectionInfo&)>;

    ScenarioPlugin(Scenario scenario, std::unique_ptr<IScenarioHost> host, DeviceScenarioReader readDevice = {});
    ~ScenarioPlugin() override;

    std::vector<PluginManager::IFeature*> GetFeatures(PluginManager::ASession* session) override;
    PluginManager::PreAcquisitionOptions* GetPreAcquisitionOptions(PluginManager::ASession* session) override;
    PluginManager::IFeature* GetPropertiesFeature() override;
    void Connect(PluginManager::ASession* session, PluginManager::ConnectionInfo* connection) override;
    void Disconnect(PluginManager::ASession* session) override;

    IScenarioHost& GetHost() { return *host_; }

private:
    class PropertiesFeature;

    // The named feature (or option feature) of the scenario being played; null when it has none.
    const Feature* FeatureOf(const std::u16string& featureName) const;

    Scenario scenario_;
    std::unique_ptr<Scenario> deviceScenario_;
    std::unique_ptr<IScenarioHost> host_;
    DeviceScenarioReader readDevice_;
    std::vector<std::unique_ptr<PluginManager::IFeature>> features_;
    std::vector<std::unique_ptr<PluginManager::IFeature>> optionFeatures_;
    std::unique_ptr<PluginManager::IFeature> propertiesFeature_;
    PluginManager::PreAcquisitionOptions options_;
};

} // namespace Scenario
