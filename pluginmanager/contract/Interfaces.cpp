// The interfaces' destructors live here, so that their type information has one home for every module.

#include "pluginmanager/contract/IDisposable.h"
#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInterfaces.h"

namespace PluginManager {

IDisposable::~IDisposable() = default;
IPluginModule::~IPluginModule() = default;
IFeature::~IFeature() = default;
IPlugin::~IPlugin() = default;
AcquisitionPlugin::~AcquisitionPlugin() = default;
IImportPlugin::~IImportPlugin() = default;
IExportPlugin::~IExportPlugin() = default;

} // namespace PluginManager
