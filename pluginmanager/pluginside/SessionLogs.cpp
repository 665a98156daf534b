// The parts of the session base class that a plug-in runs against its own static copy of the platform
// library: its logs reach the plug-in's tracer, its resources come from the plug-in library.

#include "platform/tracing/Tracer.h"
#include "platform/utils/TextConversion.h"
#include "platform/win/Resources.h"
#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInfo.h"
#include "pluginmanager/contract/Session.h"

#include <stdexcept>

namespace PluginManager {

void ASession::SetupLogs(const char* logName, int level)
{
    if (IsSerialLogs())
        Tracer::Initialize(logName, level, Tracer::DumpLog);
    else
        Tracer::Uninitialize(Tracer::DumpLog);

    if (!IsPluginLogs()) {
        Tracer::Uninitialize(Tracer::TextLog);
        return;
    }
    Tracer::Initialize(logName, level, Tracer::TextLog);
    PluginInfo info;
    GetPluginInfo(&info);
    const std::string name = Utilities::Common::NarrowString(info.GetName());
    Tracer::WriteHeader(name.c_str(), info.GetVersionMajor(), info.GetVersionMinor(), info.GetPath(), hostVersion_);
}

void ASession::CloseLogs()
{
    Tracer::Uninitialize(Tracer::DumpLog);
    Tracer::Uninitialize(Tracer::TextLog);
}

void ASession::LoadResource(int32_t id, const std::u16string& type, std::vector<uint8_t>& data) const
{
    if (!module_)
        throw std::runtime_error("<LoadResource> [ERROR]: module doen't initialized");
    Platform::LoadResourceData(static_cast<uint32_t>(id), type, module_->GetLibraryHandle(), data);
}

} // namespace PluginManager
