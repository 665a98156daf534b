// The plug-in exports of the loader: initialisation, sessions, plug-in instances, features and
// pre-acquisition options. What a plug-in throws while serving a session reaches the caller.

#include "oblin/CipherKey.h"
#include "oblin/LoaderLog.h"
#include "oblin/PluginRegistry.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderExports.h"
#include "pluginmanager/contract/PluginInterfaces.h"

namespace Loader::Exports {

namespace {

    using Oblin::PluginRegistry;

    // Constructing a string from a null pointer is undefined, so null becomes empty text here.
    std::u16string TextOf(const char16_t* text)
    {
        return text ? std::u16string(text) : std::u16string();
    }

    // The cast gives null both for a null plug-in and for one of another kind, so callers need
    // only one test.
    PluginManager::AcquisitionPlugin* AsAcquisitionPlugin(PluginManager::IPlugin* plugin)
    {
        return dynamic_cast<PluginManager::AcquisitionPlugin*>(plugin);
    }

} // namespace

// The log is opened first so that the later steps can write to it. Any exception, including one
// thrown by the callback, becomes the same -1 as an unreadable plug-in folder. The unnamed integer
// is ignored.
int InitializeLoader(unsigned major, unsigned minor, unsigned build, unsigned revision, const char16_t* pluginsFolder, int,
    PluginInfoCallback callback)
{
    try {
        Oblin::OpenLoaderLog();
        TRACE_METHOD("Oblin::InitializeLoader");
        // Replaces the cached key, so a setting changed since the last initialisation takes effect
        // before any plug-in is opened.
        Oblin::ReloadCipherKey();
        const int32_t hostVersion[4] = { static_cast<int32_t>(major), static_cast<int32_t>(minor), static_cast<int32_t>(build),
            static_cast<int32_t>(revision) };
        return PluginRegistry::Instance().Initialize(Platform::Utf16ToUtf8(TextOf(pluginsFolder)), hostVersion, callback);
    } catch (...) {
        return -1;
    }
}

// The registry is emptied before the log closes, so libraries unloaded here go while the log is
// still open. Live sessions survive this call and still have to be given to FreeInstance.
int DeinitializeLoader()
{
    PluginRegistry::Instance().Deinitialize();
    Oblin::CloseLoaderLog();
    return 0;
}

// pluginPath must be the path in the PluginInfo that InitializeLoader passed to its callback. An
// unknown path, or a plug-in without this kind of session, gives null.
PluginManager::ASession* CreateSessionInstance(const char16_t* pluginPath, PluginManager::SessionCallbacks* callbacks)
{
    return PluginRegistry::Instance().CreateSession(TextOf(pluginPath), callbacks);
}

PluginManager::ASession* CreateImportSessionInstance(const char16_t* pluginPath, PluginManager::ImportCallbacks* callbacks)
{
    return PluginRegistry::Instance().CreateImportSession(TextOf(pluginPath), callbacks);
}

PluginManager::ASession* CreateExportSessionInstance(const char16_t* pluginPath, PluginManager::ExportCallbacks* callbacks)
{
    return PluginRegistry::Instance().CreateExportSession(TextOf(pluginPath), callbacks);
}

// The instance belongs to the session: the caller must not delete it, nor use it after
// FreeInstance.
PluginManager::IPlugin* GetPluginInstance(PluginManager::ASession* session)
{
    return PluginRegistry::Instance().GetPluginInstance(session);
}

// Both the session pointer and its plug-in pointer are invalid afterwards. Null matches no session
// and does nothing.
void FreeInstance(PluginManager::ASession* session)
{
    PluginRegistry::Instance().FreeInstance(session);
}

// Calls back once for each feature before returning; a plug-in of another kind or a null callback
// ends the call without asking for features.
void GetFeatures(PluginManager::IPlugin* plugin, PluginManager::ASession* session, FeatureCallback callback)
{
    auto* acquisition = AsAcquisitionPlugin(plugin);
    if (!acquisition || !callback)
        return;
    for (PluginManager::IFeature* feature : acquisition->GetFeatures(session))
        callback(feature);
}

void GetPreAcquisitionOptions(PluginManager::IPlugin* plugin, PluginManager::ASession* session, PreAcquisitionCallback callback)
{
    auto* acquisition = AsAcquisitionPlugin(plugin);
    if (!acquisition || !callback)
        return;
    PluginManager::PreAcquisitionOptions* options = acquisition->GetPreAcquisitionOptions(session);
    // Null options and an empty question list both mean no callback. Otherwise it is called once,
    // with pointers straight into the options rather than copies.
    if (options && !options->questions.empty())
        callback(options->title.c_str(), options->shortDescription.c_str(), options->questions.data(),
            static_cast<unsigned>(options->questions.size()));
}

} // namespace Loader::Exports
