#pragma once

#include "autodetect/DeviceInfo.h"
#include "autodetect/ICollector.h"
#include "autodetect/IEnumerator.h"

#include <optional>
#include <string>

namespace Autodetect::Connection {

// The folder "devices" beside the executable, whose scenario files stand for connected devices.
std::string SimulatedDevicesFolder();

// Whether a file of the folder is a scenario: a ".json" file that is not hidden (editors write hidden
// temporary files beside the one they save).
bool IsScenarioFile(const std::string& path);

// The device a scenario file stands for: the plug-in identifier and display name it names, keyed by the
// file's path (the connection record keeps the path in its own case for the plug-in to open). None, logged,
// when the file cannot be read or names no plug-in identifier.
std::optional<DeviceInfo> ReadSimulatedDevice(const std::string& path);

// Simulated devices: the start-up scan reports every scenario file of the folder; the event thread hands on
// each file written or moved into it, which replaces the device the file stood for. A removed file is lost
// through the watcher directly, by its path.
class SimulatedDeviceEnumerator : public IEnumerator {
public:
    SimulatedDeviceEnumerator(ICollector* collector, std::string folder);

    void Collect(const DeviceInfo& device) override;
    void OnScenarioArrival(const std::string& path);

private:
    void Report(const std::string& path);

    ICollector* collector_;
    std::string folder_;
};

} // namespace Autodetect::Connection
