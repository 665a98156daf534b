#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"
#include "pluginmanager/pluginside/Folder.h"
#include "plugins/scenario/IScenarioHost.h"

#include <memory>
#include <thread>
#include <vector>

namespace PluginManager {
class ASession;
class SessionQuestions;
} // namespace PluginManager

namespace Scenario {

// A scenario's world as a plug-in sees it inside the program: the evidence tree of the open case through the
// plug-in side node classes, progress, cancel, free space and the abort request through the session, and the
// examiner's questions through the acquisition table the session was made with.
class SessionHost : public IScenarioHost {
public:
    // Where the first folder a scenario opens goes: below the device's item, or in its place as the case's
    // root item (an import, which has no device).
    enum class TopFolder { BelowRoot, IsRoot };

    // questions is null for a session that asks nothing (an import): each question then fails.
    SessionHost(PluginManager::ASession& session, TopFolder top, const PluginManager::SessionCallbacks* questions);
    // Waits until every message shown without wait has been closed: no thread of this session calls the host
    // once the session has gone.
    ~SessionHost() override;

    void OpenFolder(const std::u16string& name, const Properties& properties, const NodeType& nodeType) override;
    void CloseFolder() noexcept override;
    void WriteGrid(const GridStep& grid, const NodeType& nodeType) override;
    void WriteBinary(
        const std::u16string& name, const Properties& properties, const NodeType& nodeType, IContentSource& content) override;
    void WriteDeviceProperties(const std::u16string& deviceName, const Properties& properties) override;

    void Progress(int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details) override;
    void TotalProgress(int32_t value) override;
    void EnableCancel(bool enabled) override;

    // A cancelled question stops the session and throws AbortException. A message without wait is shown from a
    // thread of its own, so that the run goes on while the examiner reads it; the session waits for that thread
    // when it ends.
    bool RequestPin(int32_t triesLeft, std::u16string& pin) override;
    bool RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk) override;
    bool RequestPassword(const std::u16string& info, uint32_t length, std::u16string& password) override;
    void ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait) override;
    void CheckFreeSpace(int64_t bytes) override;
    void CheckAbort() override;

private:
    // The folder that new nodes go into: the innermost open one, else the case's root item.
    PluginManager::Folder CurrentFolder();
    PluginManager::SessionQuestions& Questions();

    PluginManager::ASession& session_;
    TopFolder top_;
    // The host's message entry, which returns only once the examiner has closed the message.
    PluginManager::OnShowMessageEntry showMessage_ = nullptr;
    std::unique_ptr<PluginManager::SessionQuestions> questions_;
    std::vector<PluginManager::Folder> open_;
    // The threads of the messages shown without wait.
    std::vector<std::thread> messages_;
};

} // namespace Scenario
