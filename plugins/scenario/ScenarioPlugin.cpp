/*
 * Presents a scenario as an acquisition plug-in: the constructor builds the features and questions
 * from the starting scenario, and their steps play through ScenarioRunner against one shared host.
 * Connect may put a device scenario in place, which Connect, Disconnect, the properties and
 * FeatureOf then prefer. Feature objects hold no steps but look them up when acquired, so Connect
 * has to come before Acquire for the device's steps to play.
 */
#include "plugins/scenario/ScenarioPlugin.h"

#include "plugins/scenario/ScenarioRunner.h"

namespace Scenario {

ScenarioFeature::ScenarioFeature(
    std::u16string name, int32_t contentType, std::function<const Feature*()> played, IScenarioHost& host)
    : name_(std::move(name))
    , contentType_(contentType)
    , played_(std::move(played))
    , host_(host)
{
}

void ScenarioFeature::Acquire(PluginManager::ASession*)
{
    // The runner gets the content type of the feature found now, not contentType_, so a device
    // scenario may file under another type than GetContentType reports.
    if (const Feature* feature = played_())
        ScenarioRunner(host_, feature->contentType).Run(feature->steps);
}

// Writes the device's properties.
class ScenarioPlugin::PropertiesFeature : public PluginManager::IFeature {
public:
    explicit PropertiesFeature(ScenarioPlugin& plugin)
        : plugin_(plugin)
    {
    }

    void Acquire(PluginManager::ASession*) override
    {
        const Scenario& played = plugin_.deviceScenario_ ? *plugin_.deviceScenario_ : plugin_.scenario_;
        plugin_.host_->WriteDeviceProperties(played.deviceName, played.properties);
    }
    const std::u16string& GetName() const override
    {
        static const std::u16string name = u"Properties";
        return name;
    }
    int32_t GetContentType() const override { return NoContentType; }

private:
    ScenarioPlugin& plugin_;
};

ScenarioPlugin::ScenarioPlugin(Scenario scenario, std::unique_ptr<IScenarioHost> host, DeviceScenarioReader readDevice)
    : scenario_(std::move(scenario))
    , host_(std::move(host))
    , readDevice_(std::move(readDevice))
    , propertiesFeature_(std::make_unique<PropertiesFeature>(*this))
{
    // Each callback keeps a copy of the name, not a pointer to the feature, which would go on
    // playing scenario_ after Connect has read a device.
    for (const Feature& feature : scenario_.features)
        features_.push_back(std::make_unique<ScenarioFeature>(
            feature.name, feature.contentType, [this, name = feature.name] { return FeatureOf(name); }, *host_));
    if (!scenario_.preAcquisition)
        return;
    options_.title = scenario_.preAcquisition->title;
    options_.shortDescription = scenario_.preAcquisition->shortDescription;
    for (const Option& option : scenario_.preAcquisition->options) {
        PluginManager::IFeature* feature = nullptr;
        if (option.feature) {
            // Kept apart from features_, so GetFeatures does not list them; the question holds a
            // raw pointer that optionFeatures_ owns.
            optionFeatures_.push_back(std::make_unique<ScenarioFeature>(
                option.feature->name, option.feature->contentType,
                [this, name = option.feature->name] { return FeatureOf(name); }, *host_));
            feature = optionFeatures_.back().get();
        }
        options_.questions.push_back({ option.key.c_str(),
            option.optional ? PluginManager::QuestionOptional : PluginManager::QuestionRequired, 0, feature });
    }
}

ScenarioPlugin::~ScenarioPlugin() = default;

// Top-level features are searched first, so one with the same name hides an option's feature. The
// pointer refers into the played scenario and dies when Connect replaces deviceScenario_.
const Feature* ScenarioPlugin::FeatureOf(const std::u16string& featureName) const
{
    const Scenario& played = deviceScenario_ ? *deviceScenario_ : scenario_;
    for (const Feature& feature : played.features)
        if (feature.name == featureName)
            return &feature;
    if (played.preAcquisition)
        for (const Option& option : played.preAcquisition->options)
            if (option.feature && option.feature->name == featureName)
                return option.feature.get();
    return nullptr;
}

std::vector<PluginManager::IFeature*> ScenarioPlugin::GetFeatures(PluginManager::ASession*)
{
    std::vector<PluginManager::IFeature*> features;
    for (const auto& feature : features_)
        features.push_back(feature.get());
    return features;
}

PluginManager::PreAcquisitionOptions* ScenarioPlugin::GetPreAcquisitionOptions(PluginManager::ASession*)
{
    return scenario_.preAcquisition ? &options_ : nullptr;
}

PluginManager::IFeature* ScenarioPlugin::GetPropertiesFeature()
{
    return propertiesFeature_.get();
}

void ScenarioPlugin::Connect(PluginManager::ASession*, PluginManager::ConnectionInfo* connection)
{
    // A null answer drops an earlier device's scenario and brings scenario_ back; a throw keeps
    // the earlier one and plays no connect steps.
    if (readDevice_ && connection)
        deviceScenario_ = readDevice_(*connection);
    ScenarioRunner(*host_).Run(deviceScenario_ ? deviceScenario_->connect : scenario_.connect);
}

void ScenarioPlugin::Disconnect(PluginManager::ASession*)
{
    // deviceScenario_ is kept, so features acquired afterwards still play from it.
    ScenarioRunner(*host_).Run(deviceScenario_ ? deviceScenario_->disconnect : scenario_.disconnect);
}

} // namespace Scenario
