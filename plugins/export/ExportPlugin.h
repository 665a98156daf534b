#pragma once

#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/contract/SessionCallbacks.h"
#include "pluginmanager/pluginside/SessionQuestions.h"

#include <QString>

namespace WorkbookExport {

// The plug-in library's description of itself.
class ExportModule : public PluginManager::IPluginModule {
public:
    PluginManager::PluginInfo* GetPluginInfo(PluginManager::PluginInfo* info) override;
    void* GetLibraryHandle() override { return nullptr; }
    int32_t OnSessionCreated() override { return 0; }
    void OnSessionDestroyed(int32_t) override { }
};

// The session of an export: it reaches the host through the export table alone.
class ExportSession : public PluginManager::Session {
public:
    ExportSession(const int32_t hostVersion[HostVersionParts], const PluginManager::ExportCallbacks* table);
    ~ExportSession() override;

    // The document's path as the host gives it; "Can't get export destination" when it gives none.
    QString GetDestination() const;
    // "Can't report export progress" when the host refuses.
    void ReportProgress(const QString& text);

private:
    PluginManager::ExportDestination host_;
};

// Exports the whole case to an .xlsx workbook at the host's destination.
class ExportPlugin : public PluginManager::IExportPlugin {
public:
    int32_t Export(
        PluginManager::ASession* session, PluginManager::FolderCallbacks* root, const char16_t* caseInformation) override;
    int32_t Initialize(PluginManager::ASession* session) override;
    int32_t Deinitialize(PluginManager::ASession* session) override;
};

} // namespace WorkbookExport
