#pragma once

// Whole acquisitions and imports in one test process: the scripted loader library makes sessions and
// plug-ins of this process, the plug-ins play a scenario, and their questions reach the manager the way the
// session callback tables pass them on.

#include "acquisition/AcquisitionManager.h"
#include "plugins/scenario/Scenario.h"
#include "tests/plugins/RecordingHost.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Harness {

// Makes the run case, then makes the loader wrapper use the scripted loader library; once per process.
void InstallScriptedLoader();

// What the plug-ins of the next run do.
struct Script {
    Scenario::Scenario scenario;
    bool makeSession = true;
    // A session of the base kind, which an acquisition does not accept.
    bool makeBaseSession = false;
    bool makePlugin = true;
    // The import plug-in's results and behaviour.
    int32_t importContentType = 1;
    int32_t initializeResult = 0;
    int32_t importResult = 0;
    int32_t deinitializeResult = 0;
    bool recordImportFailure = false;
    bool reportCaseIsEmpty = false;
};

// Replaces the script and forgets what earlier runs recorded.
void SetScript(const Script& script);

// What the last run did: the tree writes and questions of its scenario host, the import plug-in's calls,
// and the sessions made and freed.
struct Record {
    std::vector<std::string> hostCalls;
    std::vector<std::string> importCalls;
    int sessionsMade = 0;
    int sessionsFreed = 0;
};
Record LastRecord();

// A device of a plug-in identifier, as detection reports it.
Autodetect::DeviceInfo Device(int32_t pluginId);

// An open case without a root item, shared by the runs of the process: their plug-ins record their tree
// writes instead of storing them, so the case is only asked for its root item.
Model::DatabaseModel* RunCase();

// Runs the event loop until the manager reports a completion, at most timeoutMs; false on timeout.
bool WaitForCompletion(Acquisition::AcquisitionManager& manager, PluginManager::Status* status = nullptr,
    QString* duration = nullptr, int timeoutMs = 20000);

Scenario::Scenario ParseScenario(const std::string& json);

} // namespace Harness
