#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/IDisposable.h"
#include "pluginmanager/contract/SessionCallbacks.h"
#include "pluginmanager/contract/Status.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PluginManager {

class Folder;
class FolderManager;
class IPluginModule;
class PluginInfo;

// The base of a plug-in's session: one run of the plug-in for the host. The host raises its abort
// counter, and reads and overwrites its outcome; the plug-in checks the counter, records the outcome and
// reaches the host through the session entries it was created with, each wrapped so that a failure
// throws. A session made without entries (an export session) refuses every wrapped entry.
class VKR_CONTRACT_API ASession : public IDisposable {
public:
    static constexpr int HostVersionParts = 4;

    using ConnectProgressCallback = std::function<int32_t(const std::u16string& text, double percent)>;

    // Takes ownership of the module and tells it that a session began; copies the entries (may be null).
    ASession(const int32_t hostVersion[HostVersionParts], IPluginModule* module, const SessionEntries* entries);
    // Tells the module that the session ended (whatever it throws is dropped), then deletes it.
    ~ASession() override;

    // Throws IOException "Plugin.Advice.CheckFreeSpace" when the host finds too little room.
    virtual int32_t CheckFreeSpace(int64_t requiredBytes);

    // Asks the plug-in to stop; the new value of the abort counter. Safe from any thread.
    int32_t Abort();
    // Throws AbortException once a stop was asked for.
    void CheckAbort() const;

    Status GetStatus() const;
    void SetStatus(const Status& status);

    // The case's root folder; "Can't get root node" / "Can't create root node" when the host gives none.
    Folder GetRootNode();
    Folder CreateRootNode(const std::u16string& name);
    // Each text may be null. "Can't set progress state" when the host refuses.
    int32_t SetProgress(int32_t progress, const char16_t* progressText, const char16_t* topicText, const char16_t* detailsText);
    int32_t SetTotalProgress(double total);
    int32_t EnableCancel(bool enable);
    bool IsPluginLogs() const;
    bool IsSerialLogs() const;
    // Reports the progress of connecting to the device, after checking for a stop request.
    ConnectProgressCallback GetConnectProgressCallback();
    int32_t ReportConnectProgress(const std::u16string& text, double percent);

    // Opens or ends the plug-in's own text and device-exchange logs by the examiner's switches.
    void SetupLogs(const char* logName, int level);
    void CloseLogs();

    // The module fills info; "<GetPluginInfo> [ERROR]: module doen't initialized" without a module.
    PluginInfo* GetPluginInfo(PluginInfo* info) const;
    // A resource of the plug-in library, as the platform's resource loader reads it.
    void LoadResource(int32_t id, const std::u16string& type, std::vector<uint8_t>& data) const;
    void GetHostVersion(int32_t version[HostVersionParts]) const;
    int32_t GetModuleToken() const;
    // Made on the first call; the same one afterwards.
    std::shared_ptr<FolderManager> GetFolderManager();

private:
    SessionEntries entries_;
    int32_t hostVersion_[HostVersionParts];
    IPluginModule* module_;
    int32_t moduleToken_;
    Status status_;
    std::atomic<int32_t> abortCounter_ { 0 };
    std::shared_ptr<FolderManager> folderManager_;
};

// The session class of the plug-ins; the host accepts an acquisition session only of this type.
class VKR_CONTRACT_API Session : public ASession {
public:
    using ASession::ASession;
    ~Session() override;
};

} // namespace PluginManager
