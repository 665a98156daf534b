#include "pluginmanager/contract/Session.h"

#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/IPluginModule.h"

#include <algorithm>
#include <stdexcept>

namespace PluginManager {

ASession::ASession(const int32_t hostVersion[HostVersionParts], IPluginModule* module)
    : module_(module)
    , moduleToken_(0)
{
    std::copy(hostVersion, hostVersion + HostVersionParts, hostVersion_);
    if (module_)
        moduleToken_ = module_->OnSessionCreated();
}

ASession::~ASession()
{
    if (!module_)
        return;
    try {
        module_->OnSessionDestroyed(moduleToken_);
    } catch (...) {
        // A destructor cannot report it, and the module is deleted anyway.
    }
    delete module_;
}

int32_t ASession::Abort()
{
    return ++abortCounter_;
}

void ASession::CheckAbort() const
{
    if (abortCounter_.load() != 0)
        throw AbortException();
}

Status ASession::GetStatus() const
{
    return status_;
}

void ASession::SetStatus(const Status& status)
{
    status_ = status;
}

PluginInfo* ASession::GetPluginInfo(PluginInfo* info) const
{
    if (!module_)
        throw std::runtime_error("<GetPluginInfo> [ERROR]: module doen't initialized");
    return module_->GetPluginInfo(info);
}

void ASession::GetHostVersion(int32_t version[HostVersionParts]) const
{
    std::copy(hostVersion_, hostVersion_ + HostVersionParts, version);
}

int32_t ASession::GetModuleToken() const
{
    return moduleToken_;
}

Session::~Session() = default;

} // namespace PluginManager
