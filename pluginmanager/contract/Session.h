#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/IDisposable.h"
#include "pluginmanager/contract/Status.h"

#include <atomic>
#include <cstdint>

namespace PluginManager {

class IPluginModule;
class PluginInfo;

// The base of a plug-in's session: one run of the plug-in for the host. The host raises its abort
// counter, and reads and overwrites its outcome; the plug-in checks the counter and records the outcome.
class VKR_CONTRACT_API ASession : public IDisposable {
public:
    static constexpr int HostVersionParts = 4;

    // Takes ownership of the module and tells it that a session began.
    ASession(const int32_t hostVersion[HostVersionParts], IPluginModule* module);
    // Tells the module that the session ended (whatever it throws is dropped), then deletes it.
    ~ASession() override;

    // Asks the plug-in to stop; the new value of the abort counter. Safe from any thread.
    int32_t Abort();
    // Throws AbortException once a stop was asked for.
    void CheckAbort() const;

    Status GetStatus() const;
    void SetStatus(const Status& status);

    // The module fills info; "<GetPluginInfo> [ERROR]: module doen't initialized" without a module.
    PluginInfo* GetPluginInfo(PluginInfo* info) const;
    void GetHostVersion(int32_t version[HostVersionParts]) const;
    int32_t GetModuleToken() const;

private:
    int32_t hostVersion_[HostVersionParts];
    IPluginModule* module_;
    int32_t moduleToken_;
    Status status_;
    std::atomic<int32_t> abortCounter_ { 0 };
};

// The session class of the plug-ins; the host accepts an acquisition session only of this type.
class VKR_CONTRACT_API Session : public ASession {
public:
    using ASession::ASession;
    ~Session() override;
};

} // namespace PluginManager
