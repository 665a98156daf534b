#pragma once

#include "autodetect/DeviceInfo.h"
#include "autodetect/ICollector.h"
#include "autodetect/IEnumerator.h"
#include "pluginmanager/contract/ScenarioFileLimit.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Autodetect::Connection {

// The folder "devices" beside the executable, whose scenario files stand for connected devices.
std::string SimulatedDevicesFolder();

// Whether a file of the folder is a scenario: a ".json" file that is not hidden (editors write hidden
// temporary files beside the one they save).
bool IsScenarioFile(const std::string& path);

// Whether the file's name can be decoded (it is UTF-8), so that the device's path leads back to the file. The
// start-up scan, the scan on resuming and the event thread all ask here; a file that arrives with a name that cannot
// be decoded is refused with a log line (logRefusal), one that goes is no change.
bool HasDecodableName(const std::string& path, bool logRefusal);

// Whether the device stands for a scenario file of the simulated devices' folder (the folder compared by
// identity, so that any path to it counts).
bool IsSimulatedDevice(const DeviceInfo& device);

// The device a scenario file stands for: the plug-in identifier and display name it names, keyed by the
// file's path (the connection record keeps the path in its own case for the plug-in to open). Only a
// regular file (or a link to one) of at most PluginManager::MaxScenarioFileBytes, the plug-ins' own limit, is
// read (whole, on the event thread), and a FIFO never blocks the reader. None, logged with the file's path, when
// the file is refused, cannot be read or names no plug-in identifier.
std::optional<DeviceInfo> ReadSimulatedDevice(const std::string& path);

// Simulated devices: the start-up scan reports every scenario file of the folder; the event thread hands on
// each file written, linked or moved into it, which replaces the device the file stood for, and each file
// removed, which loses it. Device keys ignore case, so of two files whose names differ only in case the
// second is refused (logged) while the first stands for a device. Thread-safe.
class SimulatedDeviceEnumerator : public IEnumerator {
public:
    SimulatedDeviceEnumerator(ICollector* collector, std::string folder);

    void Collect(const DeviceInfo& device) override;
    void OnScenarioArrival(const std::string& path);
    void OnScenarioRemoval(const std::string& path);

private:
    // Whether another file holds the path's device key; logs the refusal.
    bool IsCaseTwin(const std::u16string& key, const std::string& path) const;
    void Report(const std::string& path);

    ICollector* collector_;
    std::string folder_;
    std::mutex mutex_;
    // The file, in its own case, that each reported device key stands for.
    std::map<std::u16string, std::string> reportedFiles_;
};

} // namespace Autodetect::Connection
