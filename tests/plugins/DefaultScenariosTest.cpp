/*
 * Loads each default scenario file, checks its head data and plays it against a RecordingHost from
 * connecting to disconnecting. Along the way the column types of the feature grids are gathered in
 * one set, which at the end must hold all nine value types, so a type may be missing from one file
 * as long as another has it.
 */
#include "plugins/scenario/ScenarioParser.h"
#include "plugins/scenario/ScenarioRunner.h"
#include "tests/plugins/RecordingHost.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The build must define the macro as a string literal, because QStringLiteral accepts nothing
// else.
const QString Folder = QStringLiteral(VKR_STANDIN_SCENARIOS);

struct DefaultScenario {
    const char* file;
    int32_t pluginId;
};
const DefaultScenario Defaults[]
    = { { "SimCardReader.json", 3 }, { "WindowsMobile.json", 20 }, { "GarminGps.json", 28 }, { "IPhoneUsb.json", 37 } };

// Descends into folder steps, so grids at any depth count. The declared column types are taken,
// whether or not the grid has rows.
void CollectValueTypes(const Scenario::Steps& steps, std::set<int32_t>& types)
{
    for (const Scenario::Step& step : steps) {
        if (const auto* grid = std::get_if<Scenario::GridStep>(&step.action))
            for (const auto& column : grid->columns)
                types.insert(column.type);
        if (const auto* folder = std::get_if<Scenario::FolderStep>(&step.action))
            CollectValueTypes(folder->steps, types);
    }
}

// Every default scenario plays from connecting to disconnecting when the examiner answers as it expects.
TEST(DefaultScenariosTest, EachPlaysThroughForItsPlugin)
{
    std::set<int32_t> valueTypes;
    for (const DefaultScenario& entry : Defaults) {
        const Scenario::Scenario scenario = Scenario::LoadFile(Folder + "/" + entry.file);
        EXPECT_EQ(scenario.pluginId, entry.pluginId) << entry.file;
        EXPECT_FALSE(scenario.deviceName.empty()) << entry.file;
        EXPECT_FALSE(scenario.properties.empty()) << entry.file;
        RecordingHost host;
        // The PIN the host hands out when a scenario asks the examiner for one.
        host.pins = { u"1234" };
        // One runner serves the whole scenario, and connecting comes first, as it would with a
        // device.
        Scenario::ScenarioRunner runner(host);
        runner.Run(scenario.connect);
        for (const Scenario::Feature& feature : scenario.features) {
            runner.Run(feature.steps);
            CollectValueTypes(feature.steps, valueTypes);
        }
        // Both the pre-acquisition part and an option's feature may be absent. The types of these
        // grids are not collected.
        if (scenario.preAcquisition)
            for (const Scenario::Option& option : scenario.preAcquisition->options)
                if (option.feature)
                    runner.Run(option.feature->steps);
        runner.Run(scenario.disconnect);
    }
    // Together they write every kind of cell value.
    EXPECT_EQ(valueTypes,
        (std::set<int32_t> { PluginManager::ValueText, PluginManager::ValueText2, PluginManager::ValueText3,
            PluginManager::ValueBinary, PluginManager::ValuePicture, PluginManager::ValueInt, PluginManager::ValueDouble,
            PluginManager::ValueDateTime, PluginManager::ValueInt64 }));
}

} // namespace
