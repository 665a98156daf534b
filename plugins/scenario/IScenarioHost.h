#pragma once

#include "plugins/scenario/Scenario.h"

#include <cstdint>
#include <string>

namespace Scenario {

class IContentSource;

// What a scenario does to the world outside the plug-in: the evidence tree below the current folder,
// the examiner's questions and the progress display. Every operation may throw the contract's
// exceptions, which then end the running step list.
class IScenarioHost {
public:
    IScenarioHost() = default;
    IScenarioHost(const IScenarioHost&) = delete;
    IScenarioHost& operator=(const IScenarioHost&) = delete;
    virtual ~IScenarioHost();

    // Folders nest: a folder opened becomes the current one until it is closed. CloseFolder must not throw:
    // it also runs while a failure unwinds. A node type, when given, is set once the node is written (for a
    // binary after its content is stored, where the host's detection sets a type of its own). A grid's is given
    // apart from its step, which the runner may have left without one.
    virtual void OpenFolder(const std::u16string& name, const Properties& properties, const NodeType& nodeType) = 0;
    virtual void CloseFolder() noexcept = 0;
    virtual void WriteGrid(const GridStep& grid, const NodeType& nodeType) = 0;
    virtual void WriteBinary(
        const std::u16string& name, const Properties& properties, const NodeType& nodeType, IContentSource& content)
        = 0;
    // The device's own item, named for the device, with its properties.
    virtual void WriteDeviceProperties(const std::u16string& deviceName, const Properties& properties) = 0;

    virtual void Progress(int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details)
        = 0;
    virtual void TotalProgress(int32_t value) = 0;
    virtual void EnableCancel(bool enabled) = 0;

    // The examiner's answers; false when the examiner cancelled the question.
    virtual bool RequestPin(int32_t triesLeft, std::u16string& pin) = 0;
    virtual bool RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk) = 0;
    virtual bool RequestPassword(const std::u16string& info, uint32_t length, std::u16string& password) = 0;
    virtual void ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait) = 0;
    // Throws when the case's disk lacks the room.
    virtual void CheckFreeSpace(int64_t bytes) = 0;
    // Throws PluginManager::AbortException once the examiner asked to stop.
    virtual void CheckAbort() = 0;
};

// A folder open for the life of the scope: closed at its end, also when a failure unwinds.
class FolderScope {
public:
    FolderScope(IScenarioHost& host, const std::u16string& name, const Properties& properties, const NodeType& nodeType = {})
        : host_(host)
    {
        host_.OpenFolder(name, properties, nodeType);
    }
    ~FolderScope() { host_.CloseFolder(); }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    IScenarioHost& host_;
};

} // namespace Scenario
