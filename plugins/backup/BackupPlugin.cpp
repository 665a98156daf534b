// The phone-backup import plug-in: it mirrors the chosen backup folder into the case, or reports an empty case
// when the folder holds no file.

#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/PluginEntry.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/pluginside/SessionQuestions.h"
#include "plugins/backup/BackupFolderMirror.h"
#include "plugins/scenario/SessionHost.h"
#include "plugins/scenario/StandinModule.h"

#include <exception>

namespace {

using ImportSession = Scenario::StandinSession<PluginManager::ImportCallbacks>;

constexpr int32_t PluginId = 8198;
// The mirrored folder holds files of every kind, so the import names no single kind of content.
constexpr int32_t ContentType = 0;

Scenario::StandinModule* NewModule()
{
    return new Scenario::StandinModule(PluginId, u"Phone backup folder");
}

class BackupImportPlugin : public PluginManager::IImportPlugin {
public:
    explicit BackupImportPlugin(const PluginManager::ImportCallbacks* table)
        : table_(table)
    {
    }

    int32_t Initialize(PluginManager::ASession*) override { return 0; }
    int32_t Deinitialize(PluginManager::ASession*) override { return 0; }
    int32_t GetContentType() const override { return ContentType; }

    // 0 once the folder is in the case or reported empty; 1 on failure, with the session's record set when the
    // failure has a status of its own.
    int32_t Import(PluginManager::ASession* session) override
    {
        try {
            PluginManager::ImportSource source(table_, *session);
            const QString folder = Backup::BackupFolderMirror::SourceFolder(QString::fromStdU16String(source.GetSource().path));
            Scenario::SessionHost host(*session, Scenario::SessionHost::TopFolder::IsRoot, nullptr);
            if (!Backup::BackupFolderMirror(host).Mirror(folder))
                source.ReportCaseIsEmpty();
            return 0;
        } catch (const PluginManager::Exception& error) {
            Tracer::PrintError("The backup import failed: %s", error.what());
            session->SetStatus(error.GetStatus());
        } catch (const std::exception& error) {
            Tracer::PrintError("The backup import failed: %s", error.what());
        }
        return 1;
    }

private:
    const PluginManager::ImportCallbacks* table_;
};

} // namespace

PluginManager::IPluginModule* PluginManager::PluginEntry::NewPluginModule()
{
    return NewModule();
}

namespace PluginManager::PluginExports {

ASession* VkrCreateSession(const int32_t*, SessionCallbacks*)
{
    return nullptr;
}

ASession* VkrCreateImportSession(const int32_t hostVersion[4], ImportCallbacks* callbacks)
{
    return new ImportSession(hostVersion, NewModule(), callbacks);
}

ASession* VkrCreateExportSession(const int32_t*, ExportCallbacks*)
{
    return nullptr;
}

IPlugin* VkrCreatePlugin(ASession* session)
{
    auto* own = dynamic_cast<ImportSession*>(session);
    return own ? new BackupImportPlugin(own->GetTable()) : nullptr;
}

} // namespace PluginManager::PluginExports
