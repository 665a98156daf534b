/*
 * Gives a plug-in its side of a running session: calls go out through the host's entry table, and
 * failures come back as exceptions. Construction opens the session with the module and keeps the
 * token, which destruction returns before deleting the module. Abort only raises a counter; work
 * stops when CheckAbort next runs, directly or through a connection progress report.
 */
#include "pluginmanager/contract/Session.h"

#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/FolderManager.h"
#include "pluginmanager/contract/IPluginModule.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace PluginManager {

namespace {

    // The entry, or failureText thrown when the host does not serve it.
    template <typename Entry> Entry Require(Entry entry, const char* failureText)
    {
        if (!entry)
            throw std::runtime_error(failureText);
        return entry;
    }

    // The entry's result; failureText thrown when it answers 0 or is missing.
    template <typename Entry, typename... Args> int32_t CallChecked(Entry entry, const char* failureText, Args... args)
    {
        // The entry is checked before it is called, and a missing entry and a 0 answer throw the
        // same text, so the message does not tell them apart.
        const int32_t result = Require(entry, failureText)(args...);
        if (result == 0)
            throw std::runtime_error(failureText);
        return result;
    }

} // namespace

ASession::ASession(const int32_t hostVersion[HostVersionParts], IPluginModule* module, const SessionEntries* entries)
    : entries_ {}
    , module_(module)
    , moduleToken_(0)
{
    // Without a table the entries stay null: the log queries then answer false, and the other host
    // calls throw when used.
    if (entries)
        entries_ = *entries;
    std::copy(hostVersion, hostVersion + HostVersionParts, hostVersion_);
    // The session takes over the module, and its destructor deletes it.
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
    // The session's hold on the folder manager goes before the module does; a caller still holding
    // the shared pointer keeps the manager alive.
    folderManager_.reset();
    delete module_;
}

int32_t ASession::CheckFreeSpace(int64_t requiredBytes)
{
    const int32_t answer = Require(entries_.OnCheckFreeSpace, "Can't check free space")(requiredBytes);
    // A 0 answer becomes an IOException, whereas a missing entry throws std::runtime_error.
    if (answer == 0)
        throw IOException("Plugin.Advice.CheckFreeSpace");
    return answer;
}

int32_t ASession::Abort()
{
    // Returns the number of requests so far, 1 for the first; repeated requests are harmless
    // because CheckAbort tests only for non-zero.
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

int32_t ASession::SetProgress(
    int32_t progress, const char16_t* progressText, const char16_t* topicText, const char16_t* detailsText)
{
    return CallChecked(entries_.OnProgressChanged, "Can't set progress state", progress, progressText, topicText, detailsText);
}

int32_t ASession::SetTotalProgress(double total)
{
    return CallChecked(entries_.OnTotalProgressChanged, "Can't set total progress state", total);
}

int32_t ASession::EnableCancel(bool enable)
{
    // The 1 or 0 passed is the wanted state; a 0 coming back means failure, even when disabling.
    return CallChecked(entries_.OnEnableCancel, "Can't set cancel state", enable ? 1 : 0);
}

bool ASession::IsPluginLogs() const
{
    // A session without the entry has nobody to ask: no logs.
    return entries_.IsPluginLogs && entries_.IsPluginLogs() == 1;
}

bool ASession::IsSerialLogs() const
{
    return entries_.IsSerialLogs && entries_.IsSerialLogs() == 1;
}

ASession::ConnectProgressCallback ASession::GetConnectProgressCallback()
{
    // The callback captures this session by pointer, so it must not be called after the session is
    // destroyed.
    return [this](const std::u16string& text, double percent) { return ReportConnectProgress(text, percent); };
}

int32_t ASession::ReportConnectProgress(const std::u16string& text, double percent)
{
    // Checked first, so an abort leaves the connecting code as an AbortException and no further
    // progress is shown.
    CheckAbort();
    // The fraction is dropped, not rounded: 99.9 is reported as 99.
    return SetProgress(static_cast<int32_t>(std::trunc(percent)), text.c_str(), u"Connecting to device...", nullptr);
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

std::shared_ptr<FolderManager> ASession::GetFolderManager()
{
    // Created on first request; later calls share that manager, so folders remembered by one
    // feature are found by the next.
    if (!folderManager_)
        folderManager_ = std::make_shared<FolderManager>();
    return folderManager_;
}

Session::~Session() = default;

} // namespace PluginManager
